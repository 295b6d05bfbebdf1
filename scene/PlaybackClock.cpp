#include "scene/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace scene {

int PlaybackStart(int current, int length)
{
    return current >= length ? 1 : std::max(current, 1);
}

PlaybackMoment PlaybackAt(const PlaybackPlan &plan, double elapsed)
{
    const double step = plan.secondsPerFrame;
    const int from = std::clamp(plan.from, 1, plan.length);
    double steps = std::max(0.0, elapsed) / step;   // steps since the start
    const int firstRun = plan.length - from;
    if (steps >= firstRun) {
        if (!plan.loop)
            return {plan.length, 0, true};
        // Then cycles of: a held last frame, frames 1 to the last.
        const int cycle = plan.length;   // one held step and length - 1 moving ones
        const double into = std::fmod(steps - firstRun, cycle);
        if (into < 1)
            return {plan.length, 0, false};
        steps = into - 1;
        const int whole = static_cast<int>(std::floor(steps));
        return {1 + whole, steps - whole, false};
    }
    const int whole = static_cast<int>(std::floor(steps));
    return {from + whole, steps - whole, false};
}

} // namespace scene
