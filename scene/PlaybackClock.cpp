#include "scene/PlaybackClock.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace scene {

int PlaybackStart(int current, int length)
{
    return current >= length ? 1 : std::max(current, 1);
}

double PlaybackPlan::secondsOf(int frame) const
{
    const size_t k = static_cast<size_t>(std::max(frame, 1) - 1);
    return secondsPerFrame * (k < stretches.size() ? std::max(1.0, stretches[k]) : 1.0);
}

namespace {

// The moment `elapsed` seconds into the moves from `from` to `to`; none
// when they are over, with `elapsed` less what they took.
std::optional<PlaybackMoment> within(const PlaybackPlan &plan, int from, int to, double &elapsed)
{
    for (int frame = from; frame < to; ++frame) {
        const double seconds = plan.secondsOf(frame);
        if (elapsed < seconds)
            return PlaybackMoment{frame, elapsed / seconds, false};
        elapsed -= seconds;
    }
    return std::nullopt;
}

} // namespace

PlaybackMoment PlaybackAt(const PlaybackPlan &plan, double elapsed)
{
    const int from = std::clamp(plan.from, 1, plan.length);
    elapsed = std::max(0.0, elapsed);
    if (const std::optional<PlaybackMoment> moment = within(plan, from, plan.length, elapsed))
        return *moment;
    if (!plan.loop)
        return {plan.length, 0, true};
    // Then cycles of: a held last frame, frames 1 to the last.
    double cycle = plan.secondsPerFrame;
    for (int frame = 1; frame < plan.length; ++frame)
        cycle += plan.secondsOf(frame);
    elapsed = std::fmod(elapsed, cycle);
    if (elapsed < plan.secondsPerFrame)
        return {plan.length, 0, false};
    elapsed -= plan.secondsPerFrame;
    if (const std::optional<PlaybackMoment> moment = within(plan, 1, plan.length, elapsed))
        return *moment;
    return {plan.length, 0, false};
}

} // namespace scene
