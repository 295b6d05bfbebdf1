#include "scene/Moment.h"

#include "reading/Notation.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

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

// A centre on a path back to the frame's top-left position; double keeps
// the float positions exact where the path gives a frame's place.
std::pair<float, float> topLeft(QPointF centre, double offset)
{
    return {static_cast<float>(centre.x() - offset), static_cast<float>(centre.y() - offset)};
}

} // namespace

Pose Between(const Move &move, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const Pose from = PoseOf(*move.a);
    const Pose to = PoseOf(*move.b);
    if (t == 0)
        return from;
    if (t == 1)
        return to;
    const double e = reading::Eased(t);
    Pose pose;
    for (int i = 0; i < 5; ++i) {
        for (const bool red : {true, false}) {
            const int marker = red ? i : i + 5;
            const PlayerPose &a = (red ? from.red : from.black)[i];
            const PlayerPose &b = (red ? to.red : to.black)[i];
            PlayerPose &now = (red ? pose.red : pose.black)[i];
            if (a.x == b.x && a.y == b.y) {
                now.x = a.x;
                now.y = a.y;
            } else {
                std::tie(now.x, now.y) = topLeft(PathOf(move, marker).at(t), reading::PlayerCentre);
            }
            now.angle = turned(a.angle, b.angle, t, e);
        }
    }
    if (from.ball == to.ball) {
        pose.ball = from.ball;
    } else if (Carried(move.inA, move.inB)) {
        // Beside the holder, the ball's offset from them changing evenly.
        const int holder = *move.inA.holder;
        const QPointF offsetA = reading::CentreOf(*move.a, reading::BallMarker) - reading::CentreOf(*move.a, holder);
        const QPointF offsetB = reading::CentreOf(*move.b, reading::BallMarker) - reading::CentreOf(*move.b, holder);
        const QPointF centre = PathOf(move, holder).at(t) + offsetA + (offsetB - offsetA) * e;
        std::tie(pose.ball.x, pose.ball.y) = topLeft(centre, reading::BallCentre);
    } else {
        // Thrown: a pass leaves the hand at full speed and does not slow.
        pose.ball = {static_cast<float>(std::lerp(double(from.ball.x), double(to.ball.x), t)),
                     static_cast<float>(std::lerp(double(from.ball.y), double(to.ball.y), t))};
    }
    return pose;
}

Pose PoseAt(const reading::PlayReading &play, int frame, double t)
{
    if (play.last() < play.first())
        return {};
    frame = std::clamp(frame, play.first(), play.last());
    const ClassFrame *from = play.FrameAt(frame);
    if (frame == play.last() || t <= 0)
        return PoseOf(*from);
    return Between(play.MoveFrom(frame), t);
}

Pose Between(const ClassFrame &a, const ClassFrame &b, double t)
{
    return Between(Move{nullptr, &a, &b, nullptr, {}, {}}, t);
}

} // namespace scene
