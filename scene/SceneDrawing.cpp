#include "scene/SceneDrawing.h"

#include "scene/Caption.h"
#include "scene/CourtDrawing.h"
#include "scene/NotationPainter.h"
#include "scene/PictureMarkers.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace scene {

using reading::BallMarker;
using reading::Mark;
using reading::PlayerCount;
using reading::Symbol;

namespace {

// The names' letters in board pixels, a little smaller than the numbers,
// the gap between a name and its disc, and the white halo around it.
constexpr double NameSize = 11;
constexpr double NameGap = 1.5;
constexpr double HaloWidth = 3;
// Board pixels kept between an arrow's tip and a disc it ends at.
constexpr double TipGap = 1.5;

const PlayerPose &playerOf(const Pose &pose, int m)
{
    return m < 5 ? pose.red[m] : pose.black[m - 5];
}

QColor colourOf(int m)
{
    return m == BallMarker ? PictureBrown : m < 5 ? PictureRed : PictureBlack;
}

double discRadius(int m)
{
    return (m == BallMarker ? BallRadius : PlayerRadius) + OutlineWidth;
}


bool inDisc(QPointF p, const DrawnMarker &disc, double gap)
{
    return QLineF(p, disc.centre).length() < disc.radius + gap;
}

// The polyline without its last `cut` of length.
QPolygonF cutEnd(const QPolygonF &line, double cut)
{
    QPolygonF out = line;
    while (out.size() >= 2 && cut > 0) {
        const QLineF last(out[out.size() - 2], out.last());
        if (last.length() > cut) {
            out.last() = last.pointAt(1 - cut / last.length());
            return out;
        }
        cut -= last.length();
        out.removeLast();
    }
    return out;
}

// The tip, the middle of the base and the corners of a head at the end of
// `line` (board pixels).
QList<QPointF> headPoints(const QPolygonF &line)
{
    const QPointF tip = line.last();
    QLineF back(tip, line[line.size() - 2]);
    if (back.length() <= 0)
        return {tip};
    back.setLength(ArrowHeadLength);
    const QPointF base = back.p2();
    const QPointF d = (tip - base) / ArrowHeadLength;
    const QPointF across = QPointF(-d.y(), d.x()) * (ArrowHeadLength / 2);
    return {tip, (tip + base) / 2, base, base + across, base - across};
}

// The line drawn back from its end until its head stands clear of every
// disc but the mover's own (device pixels for the discs, board pixels for
// the line), keeping at least a head's length of it; none when no such end
// is left.
std::optional<QPolygonF> clearOfDiscs(const QPolygonF &line, int mover, const QList<DrawnMarker> &discs, const View &view)
{
    double length = 0;
    for (int i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    const double step = 0.5;
    for (double cut = 0; cut + 1.5 * ArrowHeadLength <= length; cut += step) {
        const QPolygonF tried = cutEnd(line, cut);
        const QList<QPointF> head = headPoints(tried);
        if (std::none_of(discs.begin(), discs.end(), [&](const DrawnMarker &d) {
                return d.marker != mover && !d.away && std::any_of(head.begin(), head.end(), [&](QPointF p) {
                           return inDisc(view.toDevice(p), d, TipGap * view.scale);
                       });
            }))
            return tried;
    }
    return std::nullopt;
}

// A ball beside `holder` (board pixels) turned round the holder's disc, a
// twelfth of a turn at a time either way, to the nearest place where it
// covers no other player's disc; where it is when there is none.
QPointF clearOfOthers(QPointF ball, int holder, const Pose &pose, const MarkerSet &leftOut)
{
    const QPointF centre = MarkerCentre(pose, holder);
    const auto free = [&](QPointF at) {
        for (int m = 0; m < PlayerCount; ++m)
            if (m != holder && !leftOut[m]
                && QLineF(at, MarkerCentre(pose, m)).length() < PlayerRadius + BallRadius + OutlineWidth)
                return false;
        return true;
    };
    if (free(ball))
        return ball;
    const QLineF spoke(centre, ball);
    for (int step = 1; step <= 6; ++step)
        for (const int side : {1, -1}) {
            QLineF turned = spoke;
            turned.setAngle(spoke.angle() + side * step * 30);
            if (free(turned.p2()))
                return turned.p2();
        }
    return ball;
}

// Whether a disc among `discs` covers any of the screen bar `bar` (board
// pixels) as the painter draws it.
bool barCovered(const QLineF &bar, const QList<DrawnMarker> &discs, const View &view)
{
    const double halfWidth = ScreenBarWidth / 2 * view.scale;
    constexpr int Steps = 8;
    for (int i = 0; i <= Steps; ++i) {
        const QPointF p = view.toDevice(bar.pointAt(double(i) / Steps));
        for (const DrawnMarker &d : discs)
            if (!d.away && inDisc(p, d, halfWidth))
                return true;
    }
    return false;
}

QLineF boardPixels(const QLineF &twips)
{
    return {BoardPixels(twips.x1(), twips.y1()), BoardPixels(twips.x2(), twips.y2())};
}

QPointF twipsOf(QPointF pixels)
{
    return pixels * TwipsPerPixel;
}

bool overlaps(const QRectF &box, const DrawnMarker &disc)
{
    const QPointF nearest(std::clamp(disc.centre.x(), box.left(), box.right()),
                          std::clamp(disc.centre.y(), box.top(), box.bottom()));
    return QLineF(nearest, disc.centre).length() < disc.radius;
}

} // namespace

PlacedMarker PlaceAt(const View &view, QPointF board, int m)
{
    if (view.region.contains(board))
        return {view.toDevice(board), false};
    const double r = discRadius(m);
    const QRectF inside = view.region.adjusted(r, r, -r, -r);
    const QPointF edge(std::clamp(board.x(), inside.left(), std::max(inside.left(), inside.right())),
                       std::clamp(board.y(), inside.top(), std::max(inside.top(), inside.bottom())));
    return {view.toDevice(edge), true};
}

bool DrawnMark::headed() const
{
    return mark.symbol != Symbol::Screen && mark.symbol != Symbol::HandOff;
}

QPointF BallBeside(QPointF ball, QPointF holder)
{
    const double touching = PlayerRadius + BallRadius + OutlineWidth;
    const QPointF d = ball - holder;
    const double l = std::hypot(d.x(), d.y());
    if (l >= touching)
        return ball;
    const QPointF way = l > 0.5 ? d / l : QPointF(M_SQRT1_2, M_SQRT1_2);
    return holder + way * touching;
}

SceneDrawing DrawScene(const View &view, const SceneContent &content)
{
    SceneDrawing drawing;
    drawing.view = view;
    drawing.marksFrom = content.marksFrom;
    drawing.marksOpacity = content.marksOpacity;
    const Pose &pose = content.pose;

    // The defence first, then the attack, then whoever has the ball (and
    // whoever gets it), so that no defender hides the ball handler.
    const auto defends = [&](int m) { return reading::TeamOf(m) != content.attack; };
    QList<int> order;
    for (const bool defence : {true, false})
        for (int i = 0; i < 5; ++i)
            for (const int m : {i, i + 5})
                if (defends(m) == defence && m != content.holder && m != content.receiver)
                    order.append(m);
    const qsizetype others = order.size();
    for (const std::optional<int> &m : {content.receiver, content.holder})
        if (m && *m >= 0 && *m < PlayerCount && !order.contains(*m))
            order.append(*m);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const int m = order[i];
        if (i == others)
            drawing.barsAt = drawing.markers.size();
        if (content.leftOut[m])
            continue;
        const PlacedMarker at = PlaceAt(view, MarkerCentre(pose, m), m);
        const PlayerPose &who = playerOf(pose, m);
        drawing.markers.append({m, at.centre, discRadius(m) * view.scale, at.away,
                                content.defence == DefenceStyle::Outlined && defends(m),
                                who.angle ? std::optional(view.shownAngle(*who.angle)) : std::nullopt});
    }
    if (others == order.size())
        drawing.barsAt = drawing.markers.size();
    if (!content.leftOut[BallMarker]) {
        QPointF ball = MarkerCentre(pose, BallMarker);
        for (const std::optional<int> &m : {content.holder, content.receiver})
            if (m && *m >= 0 && *m < PlayerCount && !content.leftOut[*m])
                ball = clearOfOthers(BallBeside(ball, MarkerCentre(pose, *m)), *m, pose, content.leftOut);
        const PlacedMarker at = PlaceAt(view, ball, BallMarker);
        drawing.markers.append({BallMarker, at.centre, discRadius(BallMarker) * view.scale, at.away, false, {}});
    }

    for (const Mark &mark : content.marks) {
        DrawnMark drawn{mark, MarkLine(mark)};
        if (drawn.headed() && drawn.line.size() >= 2) {
            if (const std::optional<QPolygonF> clear = clearOfDiscs(drawn.line, mark.marker, drawing.markers, view))
                drawn.line = *clear;
            else
                drawn.over = true;   // a shot from under the rim: its head is seen over the discs
        }
        if (mark.symbol == Symbol::Screen && barCovered(boardPixels(mark.bar), drawing.markers, view)) {
            drawn.barOver = true;
            if (mark.standing && drawn.line.size() >= 2) {
                const QLineF stroke(drawn.line.first(), drawn.line.last());
                QLineF edge = stroke;
                edge.setLength(PlayerRadius + OutlineWidth + ScreenBarWidth / 2);
                drawn.mark.bar.translate(twipsOf(edge.p2() - stroke.p2()));
                drawn.line.clear();
            }
        }
        drawing.marks.append(drawn);
    }

    // Each name on the free side of its disc: below, above, right or left,
    // the first that covers no other disc and no name placed before.
    drawing.nameSize = std::max(1.0, NameSize * view.scale);
    const QFontMetricsF metrics(caption::JapaneseFont(drawing.nameSize));
    const QRectF area = view.deviceRect();
    const double halo = HaloWidth * view.scale / 2;
    for (const DrawnMarker &marker : drawing.markers) {
        const QString &text = content.names[marker.marker];
        if (text.isEmpty())
            continue;
        const double width = metrics.horizontalAdvance(text);
        const double gap = NameGap * view.scale;
        const QPointF c = marker.centre;
        const double r = marker.radius;
        // Baselines (the text's left end) of the four sides.
        const QList<QPointF> sides{
            {c.x() - width / 2, c.y() + r + gap + metrics.ascent()},
            {c.x() - width / 2, c.y() - r - gap - metrics.descent()},
            {c.x() + r + gap, c.y() + (metrics.ascent() - metrics.descent()) / 2},
            {c.x() - r - gap - width, c.y() + (metrics.ascent() - metrics.descent()) / 2},
        };
        const auto boxAt = [&](QPointF baseline) {
            return QRectF(baseline.x(), baseline.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent())
                .adjusted(-halo, -halo, halo, halo);
        };
        const auto cost = [&](QPointF baseline) {
            const QRectF box = boxAt(baseline);
            int covered = 0;
            for (const DrawnMarker &other : drawing.markers)
                covered += other.marker != marker.marker && overlaps(box, other);
            for (const DrawnName &name : drawing.names)
                covered += box.intersects(name.box);
            return covered * 4 + (area.contains(box) ? 0 : 2);
        };
        QPointF best = sides.front();
        int bestCost = cost(best);
        for (const QPointF &side : sides.mid(1))
            if (const int c_ = cost(side); c_ < bestCost) {
                best = side;
                bestCost = c_;
            }
        // Kept inside the view across, as before.
        best.setX(std::clamp(best.x(), area.left(), std::max(area.left(), area.right() - width)));
        drawing.names.append({marker.marker, text, best, boxAt(best)});
    }
    return drawing;
}

void PaintSceneDrawing(QPainter &painter, const SceneDrawing &drawing, const Overlays &overlays)
{
    const View &view = drawing.view;
    painter.save();
    painter.setClipRect(view.deviceRect(), Qt::IntersectClip);
    PaintPictureCourt(painter, view);
    const auto marks = [&](bool over) {
        QList<DrawnMark> these;
        for (const DrawnMark &mark : drawing.marks)
            if (mark.over == over)
                these.append(mark);
        PaintDrawnMarks(painter, these, view, drawing.marksFrom, drawing.marksOpacity);
    };
    marks(false);
    if (overlays.underMarkers)
        overlays.underMarkers(painter, view);
    // Each number with its disc, so that a disc drawn later over another
    // covers that one's number too.
    for (qsizetype i = 0; i < drawing.markers.size(); ++i) {
        if (i == drawing.barsAt)
            PaintScreenBars(painter, drawing.marks, view, drawing.marksOpacity);
        const DrawnMarker &m = drawing.markers[i];
        if (m.marker == BallMarker) {
            PaintBallMark(painter, m.centre, view.scale, m.away, view.turn);
            // A loose ball on a disc never hides whose disc it is.
            for (const DrawnMarker &under : drawing.markers)
                if (under.marker != BallMarker && QLineF(under.centre, m.centre).length() < under.radius + m.radius
                    && QLineF(under.centre, m.centre).length() < under.radius)
                    PaintPlayerNumber(painter, under.centre, view.scale, colourOf(under.marker),
                                      QString::number(under.marker % 5 + 1), under.away || under.outlined);
            continue;
        }
        const QColor team = colourOf(m.marker);
        const QString number = QString::number(m.marker % 5 + 1);
        if (m.outlined && !m.away) {
            PaintDefenderMark(painter, m.centre, view.scale, team, m.angle);
            PaintPlayerNumber(painter, m.centre, view.scale, team, number, true);
        } else {
            PaintPlayerMark(painter, m.centre, view.scale, team, m.angle, m.away);
            PaintPlayerNumber(painter, m.centre, view.scale, team, number, m.away);
        }
    }
    if (drawing.barsAt >= drawing.markers.size())
        PaintScreenBars(painter, drawing.marks, view, drawing.marksOpacity);
    marks(true);
    if (!drawing.names.isEmpty()) {
        const QFont font = caption::JapaneseFont(drawing.nameSize);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const DrawnName &name : drawing.names) {
            QPainterPath path;
            path.addText(name.baseline, font, name.text);
            painter.strokePath(path, QPen(CourtWhite, HaloWidth * view.scale, Qt::SolidLine, Qt::RoundCap,
                                          Qt::RoundJoin));
            // As text, so that a PDF's reader finds the name.
            painter.setFont(font);
            painter.setPen(colourOf(name.marker));
            painter.drawText(name.baseline, name.text);
        }
    }
    if (overlays.overMarkers)
        overlays.overMarkers(painter, view);
    painter.restore();
}

} // namespace scene
