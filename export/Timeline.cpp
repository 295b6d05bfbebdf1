#include "export/Timeline.h"

#include <cmath>
#include <stdexcept>

Timeline::Timeline(int first, int last, double secondsPerFrame, int fps)
    : m_first(first), m_last(last), m_secondsPerFrame(secondsPerFrame), m_fps(fps)
{
    if (first < MinFrame || last > MaxFrame || first > last)
        throw std::invalid_argument("Timeline: frames out of range");
    if (!(secondsPerFrame >= MinSecondsPerFrame && secondsPerFrame <= MaxSecondsPerFrame))
        throw std::invalid_argument("Timeline: seconds per frame out of range");
    if (fps < 1)
        throw std::invalid_argument("Timeline: fps must be positive");
    // Fewer pictures than frames would leave frames out of the play.
    if (secondsPerFrame * fps < 1)
        throw std::invalid_argument("Timeline: less than one picture per frame");
    m_movePictures = moveStart(last - first);
}

int Timeline::moveStart(int m) const
{
    return int(std::floor(m * m_secondsPerFrame * m_fps + 0.5));
}

Timeline::Moment Timeline::at(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("Timeline: picture index out of range");
    if (index < m_fps)
        return {m_first, 0.0};
    const int j = index - m_fps;
    if (j >= m_movePictures)
        return {m_last, 0.0};
    // The estimate is exact but for rounding at a move's edge; step to the
    // move whose pictures hold j.
    int m = int(j / (m_secondsPerFrame * m_fps));
    while (m > 0 && moveStart(m) > j)
        --m;
    while (moveStart(m + 1) <= j)
        ++m;
    const int start = moveStart(m);
    return {m_first + m, double(j - start) / (moveStart(m + 1) - start)};
}
