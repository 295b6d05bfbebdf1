#include "reading/Curve.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace reading {

namespace {

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// std::lerp is exact at both ends and gives a when a == b.
QPointF lerped(QPointF a, QPointF b, double e)
{
    return {std::lerp(a.x(), b.x(), e), std::lerp(a.y(), b.y(), e)};
}

} // namespace

double Eased(double t)
{
    return t * t * (3 - 2 * t);
}

bool Curve::straight() const
{
    return startVelocity.isNull() && endVelocity.isNull();
}

QPointF Curve::at(double t) const
{
    if (t <= 0)
        return from;
    if (t >= 1)
        return to;
    if (straight())
        return lerped(from, to, Eased(t));
    // Cubic Hermite: Eased(t) is its weight of `to`.
    const double t2 = t * t;
    const double t3 = t2 * t;
    return from + (to - from) * Eased(t) + startVelocity * (t3 - 2 * t2 + t) + endVelocity * (t3 - t2);
}

QPointF Curve::velocityAt(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    const double t2 = t * t;
    return (to - from) * (6 * t - 6 * t2) + startVelocity * (3 * t2 - 4 * t + 1) + endVelocity * (3 * t2 - 2 * t);
}

QList<QPointF> Curve::points(int count, double start) const
{
    QList<QPointF> polygon;
    count = std::max(count, 1);
    for (int i = 0; i <= count; ++i)
        polygon.append(at(start + (1 - start) * i / count));
    return polygon;
}

QPointF ThroughVelocity(QPointF previous, QPointF here, QPointF next)
{
    const double d0 = length(here - previous);
    const double d1 = length(next - here);
    if (d0 <= 0 || d1 <= 0)
        return {};
    const double k0 = std::sqrt(d0);
    const double k1 = std::sqrt(d1);
    // The tangent per knot unit, then per move: a move spans k0 knot units
    // before `here` and k1 after; their harmonic mean keeps a steady run
    // (equal steps) at exactly its step per move.
    const QPointF tangent = (here - previous) / k0 - (next - previous) / (k0 + k1) + (next - here) / k1;
    QPointF velocity = tangent * (2 * k0 * k1 / (k0 + k1));
    const double cap = 2 * std::min(d0, d1);
    if (const double speed = length(velocity); speed > cap)
        velocity *= cap / speed;
    return velocity;
}

} // namespace reading
