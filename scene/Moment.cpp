#include "scene/Moment.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

// std::lerp is exact at both ends and gives a when a == b, which keeps a
// still marker still; double keeps the float positions exact at the ends.
float along(float a, float b, double e)
{
    return static_cast<float>(std::lerp(static_cast<double>(a), static_cast<double>(b), e));
}

std::optional<double> turned(const std::optional<double> &a, const std::optional<double> &b, double t, double e)
{
    if (t == 0)
        return a;
    if (t == 1)
        return b;
    if (!a || !b)
        return std::nullopt;
    // Both are whole facings, so the steps are exact.
    double steps = std::fmod(*b - *a, 360.0) / 30;
    if (steps < 0)
        steps += 12;
    if (steps > 6)
        steps -= 12;   // the other way is shorter
    const double angle = std::fmod(*a + steps * 30 * e, 360.0);
    return angle < 0 ? angle + 360 : angle;
}

PlayerPose between(const PlayerPose &a, const PlayerPose &b, double t, double e)
{
    return {along(a.x, b.x, e), along(a.y, b.y, e), turned(a.angle, b.angle, t, e)};
}

} // namespace

double Eased(double t)
{
    return t * t * (3 - 2 * t);
}

Pose Between(const ClassFrame &a, const ClassFrame &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const double e = Eased(t);
    const Pose from = PoseOf(a);
    const Pose to = PoseOf(b);
    Pose pose;
    for (int i = 0; i < 5; ++i) {
        pose.red[i] = between(from.red[i], to.red[i], t, e);
        pose.black[i] = between(from.black[i], to.black[i], t, e);
    }
    pose.ball = {along(from.ball.x, to.ball.x, e), along(from.ball.y, to.ball.y, e)};
    return pose;
}

} // namespace scene
