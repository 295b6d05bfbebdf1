/*
 * Turns hold and glide times into picture numbers, and picture numbers back into moments of the
 * play. Construction adds the times up in seconds and stores the rounded picture number at which
 * each part starts, with the total last. at() then finds a picture's part by binary search in
 * those edges, so no picture needs the one before it.
 */
#include "export/Timeline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

std::vector<double> holdsAtTheEnds(int first, int last)
{
    // Runs before the delegated constructor checks the range, so a reversed range gives an empty
    // list here and is refused there.
    std::vector<double> holds(static_cast<size_t>(std::max(0, last - first + 1)), 0.0);
    if (!holds.empty())
        holds.front() = holds.back() = 1.0;
    if (holds.size() == 1)
        holds.front() = 2.0;   // one still of both holds
    return holds;
}

} // namespace

Timeline::Timeline(int first, int last, double secondsPerFrame, int fps)
    : Timeline(first, last, fps, holdsAtTheEnds(first, last),
               std::vector<double>(static_cast<size_t>(std::max(0, last - first)), secondsPerFrame))
{
    // With a single frame there are no glides to check, so only this test sees the value; written
    // negated, it refuses NaN too.
    if (!(secondsPerFrame >= MinSecondsPerFrame && secondsPerFrame <= MaxSecondsPerFrame))
        throw std::invalid_argument("Timeline: seconds per frame out of range");
    if (secondsPerFrame * fps < 1)
        throw std::invalid_argument("Timeline: less than one picture per frame");
}

Timeline::Timeline(int first, int last, int fps, const std::vector<double> &holds, const std::vector<double> &glides)
    : m_first(first), m_fps(fps)
{
    if (first < MinFrame || last > MaxFrame || first > last)
        throw std::invalid_argument("Timeline: frames out of range");
    if (fps < 1)
        throw std::invalid_argument("Timeline: fps must be positive");
    if (holds.size() != size_t(last - first + 1) || glides.size() != size_t(last - first))
        throw std::invalid_argument("Timeline: a hold for each frame and a glide for each move");
    const auto finite = [](double s) { return std::isfinite(s) && s < 1e6; };
    if (!std::all_of(holds.begin(), holds.end(), [&](double s) { return finite(s) && s >= 0; })
        || !std::all_of(glides.begin(), glides.end(), [&](double s) { return finite(s) && s > 0; }))
        throw std::invalid_argument("Timeline: times out of range");
    // Fewer pictures than frames would leave frames out of the play.
    if (std::any_of(glides.begin(), glides.end(), [&](double s) { return s * fps < 1; }))
        throw std::invalid_argument("Timeline: less than one picture per frame");
    double seconds = 0;
    // Rounds the running total rather than each part, so rounding errors don't add up.
    const auto edge = [&] { m_edges.push_back(int(std::floor(seconds * fps + 0.5))); };
    for (size_t k = 0; k < holds.size(); ++k) {
        edge();
        seconds += holds[k];
        if (k < glides.size()) {
            edge();
            seconds += glides[k];
        }
    }
    edge();
}

Timeline::Moment Timeline::at(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("Timeline: picture index out of range");
    // The last part that starts at or before the picture.
    const size_t part = size_t(std::upper_bound(m_edges.begin(), m_edges.end(), index) - m_edges.begin()) - 1;
    const int frame = m_first + int(part / 2);
    if (part % 2 == 0)
        return {frame, 0.0};
    // Frames 1 to 3 at 0.5 s and 30 fps give edges 0, 30, 45, 45, 60, 90: picture 50 is in part 3,
    // frame 2, t = 5/15. The search passes over empty holds, so the divisor is never zero.
    return {frame, double(index - m_edges[part]) / (m_edges[part + 1] - m_edges[part])};
}
