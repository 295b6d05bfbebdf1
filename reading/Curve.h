#pragma once

#include <QPointF>
#include <QList>

// A marker's way through one move, as a function of the move's time t
// (0..1): a cubic from `from` to `to` leaving with `startVelocity` and
// arriving with `endVelocity` (twips per move). A marker that starts or
// stops has velocity zero there, which eases it in or out; one that goes
// on through a frame leaves with the velocity it arrived with, so that its
// direction and speed carry on. With both zero the way is straight.
namespace reading {

struct Curve {
    QPointF from;
    QPointF to;
    QPointF startVelocity;
    QPointF endVelocity;

    // Exactly `from` for t <= 0 and `to` for t >= 1; with both velocities
    // zero, from + (to - from) * Eased(t), so that a marker that stands
    // still stays exactly where it is.
    [[nodiscard]] QPointF at(double t) const;
    // d at / dt, which is continuous from one move to the next.
    [[nodiscard]] QPointF velocityAt(double t) const;
    // `count` + 1 points from t = start to t = 1, evenly in t.
    [[nodiscard]] QList<QPointF> points(int count, double start = 0) const;
    [[nodiscard]] bool straight() const;

    friend bool operator==(const Curve &, const Curve &) = default;
};

// Ease in and out: 0 at 0, 1 at 1, flat at both ends.
[[nodiscard]] double Eased(double t);

// The velocity of a marker at `here` that arrives from `previous` and goes
// on to `next`, one move each: the centripetal Catmull-Rom tangent (knots
// spaced by the square root of the distance, which neither overshoots nor
// loops on uneven steps) in moves, capped at twice the shorter step so that
// a short step after a long one does not overshoot its place. Zero when
// either step is zero.
[[nodiscard]] QPointF ThroughVelocity(QPointF previous, QPointF here, QPointF next);

} // namespace reading
