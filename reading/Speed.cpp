/*
 * Samples the speed along each moving player's path and turns the highest into a time factor.
 */
#include "reading/Speed.h"

#include <algorithm>
#include <cmath>

namespace reading {

double PeakSpeed(const Move &move)
{
    constexpr int Samples = 32;
    double fastest = 0;
    for (int m = 0; m < PlayerCount; ++m) {
        if (!Moves(*move.a, *move.b, m))
            continue;
        const Curve path = PathOf(move, m);
        for (int i = 0; i <= Samples; ++i) {
            const QPointF v = path.velocityAt(double(i) / Samples);
            fastest = std::max(fastest, std::hypot(v.x(), v.y()));
        }
    }
    return fastest;
}

double GlideStretch(const Move &move)
{
    // A peak of 4080 against 8 * 340 = 2720 gives 1.5; 6800 would give 2.5 and is held to 2. With
    // nobody moving it is 1.
    return std::clamp(PeakSpeed(move) / (FastestRun * TwipsPerMetre), 1.0, LongestStretch);
}

} // namespace reading
