/*
 * Compares two frames marker by marker and turns the differences into arrows, which it can also
 * paint. ArrowsBetween puts markers 0 to 10 through Classify, which weighs how far a centre moved
 * (CentreOf) against who holds the ball in both frames (HolderOf). Places stay in twips until
 * PaintArrow converts them to board pixels and lets the view's transform scale them. No state is
 * kept between calls.
 */
#include "export/Movement.h"

#include "model/ClassFrame.h"
#include "scene/BoardScene.h"
#include "scene/View.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace movement {

namespace {

constexpr int Players = 10;

// Board pixels: the line's width, the head's length and half width, and the
// zigzag's amplitude and the length of one zig.
constexpr double LineWidth = 1.5;
constexpr double HeadLength = 10;
constexpr double HeadHalfWidth = 5;
constexpr double ZigAmplitude = 3;
constexpr double ZigLength = 6;

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

// The comparison is strict, so a marker that shifts by exactly StillWithin still counts as
// standing still.
bool moves(const ClassFrame &a, const ClassFrame &b, int marker)
{
    return distance(CentreOf(a, marker), CentreOf(b, marker)) > StillWithin;
}

QColor colourOf(int marker)
{
    if (marker == BallMarker)
        return BallBrown;
    return marker < 5 ? scene::RedTeam : scene::BlackTeam;
}

// The shaft's points from `from` to `to`: straight, or zigzagging across
// the line and straight again for the last zig so that the head sits on it.
QPolygonF shaft(QPointF from, QPointF to, bool zigzag)
{
    const QLineF line(from, to);
    // Besides sparing short lines, this keeps zigs at 1 or more, so the division for step cannot
    // be by zero.
    if (!zigzag || line.length() < 2 * ZigLength)
        return QPolygonF({from, to});
    const QPointF along = (to - from) / line.length();
    const QPointF across(-along.y(), along.x());
    // One ZigLength is held back for the straight end and the rest is shared evenly. For 20
    // pixels, zigs is 2 and step 7: a corner 7 along and 3 across, back on the line at 14, then
    // straight to 20.
    const int zigs = static_cast<int>(std::floor(line.length() / ZigLength)) - 1;
    const double step = (line.length() - ZigLength) / zigs;
    QPolygonF points({from});
    for (int i = 1; i < zigs; ++i)
        points.append(from + along * (i * step) + across * (i % 2 ? ZigAmplitude : -ZigAmplitude));
    points.append(from + along * (zigs * step));
    points.append(to);
    return points;
}

} // namespace

// Frames number each team from 1, so marker 4 reads red 5, marker 5 reads black 1 and marker 9
// black 5.
QPointF CentreOf(const ClassFrame &frame, int marker)
{
    if (marker == BallMarker)
        return {frame.GetBall_x() + BallCentre, frame.GetBall_y() + BallCentre};
    if (marker < 5)
        return {frame.GetRED_x(marker + 1) + PlayerCentre, frame.GetRED_y(marker + 1) + PlayerCentre};
    return {frame.GetBLK_x(marker - 4) + PlayerCentre, frame.GetBLK_y(marker - 4) + PlayerCentre};
}

std::optional<int> HolderOf(const ClassFrame &frame)
{
    const QPointF ball = CentreOf(frame, BallMarker);
    std::optional<int> holder;
    double nearest = WithPlayerWithin;
    for (int player = 0; player < Players; ++player) {
        const double d = distance(CentreOf(frame, player), ball);
        // The second test admits a first player at exactly the limit; later ties lose. Distances
        // 400, 375, 300, 300 pick player 1, then player 2, and player 3 changes nothing.
        if (d < nearest || (d == nearest && !holder)) {
            holder = player;
            nearest = d;
        }
    }
    return holder;
}

MovementKind Classify(const ClassFrame &a, const ClassFrame &b, int marker)
{
    const std::optional<int> holder = HolderOf(a);
    // Two empty optionals compare equal, so without the first test a ball loose in both frames
    // would count as carried.
    const bool carried = holder && holder == HolderOf(b);
    if (marker == BallMarker) {
        // The ball does move here, but the holder's Dribbled arrow already shows it.
        if (carried)
            return MovementKind::Still;
        return moves(a, b, marker) ? MovementKind::Passed : MovementKind::Still;
    }
    if (!moves(a, b, marker))
        return MovementKind::Still;
    return carried && *holder == marker ? MovementKind::Dribbled : MovementKind::Moved;
}

QList<Arrow> ArrowsBetween(const ClassFrame &a, const ClassFrame &b)
{
    QList<Arrow> arrows;
    for (int marker = 0; marker <= BallMarker; ++marker) {
        const MovementKind kind = Classify(a, b, marker);
        if (kind != MovementKind::Still)
            arrows.append({marker, kind, CentreOf(a, marker), CentreOf(b, marker), colourOf(marker)});
    }
    return arrows;
}

void PaintArrow(QPainter &painter, const Arrow &arrow, const scene::View &view)
{
    const QPointF from = scene::BoardPixels(arrow.from.x(), arrow.from.y());
    const QPointF to = scene::BoardPixels(arrow.to.x(), arrow.to.y());
    const QLineF line(from, to);
    if (line.length() <= 0)
        return;
    const QPointF along = (to - from) / line.length();
    const QPointF across(-along.y(), along.x());
    // The shaft stops where the head begins, so that a dashed or zigzag line
    // does not show through the point.
    const double headLength = std::min(HeadLength, line.length());
    // An arrow shorter than HeadLength is all head: base falls on `from` and the shaft has no
    // length.
    const QPointF base = to - along * headLength;

    painter.save();
    painter.setTransform(view.transform(), true);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dash lengths count in pen widths, so {3, 2} draws 4.5 board pixels and skips 3; flat caps
    // keep the gaps from being filled.
    QPen pen(arrow.colour, LineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (arrow.kind == MovementKind::Passed)
        pen.setDashPattern({3, 2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(shaft(from, base, arrow.kind == MovementKind::Dribbled));
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrow.colour);
    painter.drawPolygon(QPolygonF({to, base + across * HeadHalfWidth, base - across * HeadHalfWidth}));
    painter.restore();
}

} // namespace movement
