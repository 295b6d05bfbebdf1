/*
 * Draws tactical marks, ghost markers and legend samples with QPainter. Marks come in twips;
 * MarkLine turns a path into a polyline in board pixels, which travels with its mark as a
 * DrawnMark. Painting a list of marks ends in paintThrough, which sets clip, transform and opacity
 * once and then calls paintMark or paintBar for the marks. Screen bars flagged barOver are left
 * out of the first pass, so the caller paints marks, then discs, then calls PaintScreenBars. A
 * legend sample builds a Mark of its own and goes the same way.
 */
#include "scene/NotationPainter.h"

#include "scene/BoardScene.h"
#include "scene/View.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace scene {

using reading::BallMarker;
using reading::Mark;
using reading::Symbol;

namespace {

// Board pixels: line widths, the head's length and half width, the
// zigzag's amplitude and the length of one zig, the gap of a shot's double
// line and of a hand-off's two bars.
// The attack's strokes are the heaviest on a picture, well over the
// court's lines (CourtDrawing.h); the defence's lighter and thinner, but
// still a clear line on paper (0.4 mm on a storyboard panel).
constexpr double LineWidth = 2.4;
constexpr double PassLineWidth = 2.0;
constexpr double DefenceLineWidth = 1.6;
constexpr double BarWidth = ScreenBarWidth;
constexpr double HeadLength = ArrowHeadLength;
constexpr double HeadHalfWidth = 5;
constexpr double ZigAmplitude = 3;
constexpr double ZigLength = 6;
// This gap and the next are shifts to either side, so a shot's lines lie 2.8 apart, centre to
// centre, and a hand-off's bars 4.
constexpr double ShotGap = 1.4;
constexpr double HandOffGap = 2;
// Points per move along a curve.
constexpr int CurvePoints = 24;
// A mark longer than this (board pixels; the court is 424 x 690) runs far
// off the court to a marker placed there by a hand-made file: drawn plain,
// since zigs and dashes along it would never end.
constexpr double LongestPatterned = 4000;
// How much of the way to white the defence's colours go.
constexpr double DefenceLightening = 0.45;

QPointF pixels(QPointF twips)
{
    return BoardPixels(twips.x(), twips.y());
}

QLineF pixels(const QLineF &twips)
{
    return {pixels(twips.p1()), pixels(twips.p2())};
}

// A zero vector stays zero instead of becoming NaN, so coinciding points simply give no direction.
QPointF unit(QPointF v)
{
    const double l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF();
}

// A polyline with the arc length at each of its points.
struct Line {
    // Runs in parallel with `at`, one length per point; changing it after construction would put
    // the lookups below out of step.
    QPolygonF points;
    std::vector<double> at;   // arc length of points[i]

    explicit Line(const QPolygonF &p) : points(p)
    {
        double s = 0;
        for (int i = 0; i < points.size(); ++i) {
            if (i > 0)
                s += QLineF(points[i - 1], points[i]).length();
            at.push_back(s);
        }
    }
    double length() const { return at.empty() ? 0 : at.back(); }
    // Interpolates in the first segment that reaches s: with lengths 0, 10 and 30, s = 15 lies a
    // quarter of the way along the second. Past the end it gives the last point, and a segment of
    // no length gives its end point, which avoids dividing by zero.
    QPointF point(double s) const
    {
        if (points.isEmpty())
            return {};
        for (size_t i = 1; i < at.size(); ++i)
            if (s <= at[i]) {
                const double span = at[i] - at[i - 1];
                return span > 0 ? points[i - 1] + (points[i] - points[i - 1]) * ((s - at[i - 1]) / span)
                                : points[i];
            }
        return points.last();
    }
    // The part between arc lengths s0 and s1.
    QPolygonF part(double s0, double s1) const
    {
        QPolygonF out({point(s0)});
        // Strict on both sides, because the cut points are added separately and a corner exactly
        // on one would go in twice.
        for (size_t i = 0; i < at.size(); ++i)
            if (at[i] > s0 && at[i] < s1)
                out.append(points[i]);
        out.append(point(s1));
        return out;
    }
    QPointF direction(double s) const
    {
        return unit(point(std::min(s + 0.5, length())) - point(std::max(s - 0.5, 0.0)));
    }
};

// A zigzag across `line` from s0 on to `end`, its zigs counted from the
// line's start so that they stay put while the start moves on; straight for
// the last zig, so that the head sits on the line.
QPolygonF zigzag(const Line &line, double s0, double end)
{
    // Also keeps the division below valid: an end from 6 up to 12 would give 0 zigs.
    if (end < 2 * ZigLength)
        return line.part(s0, end);
    const int zigs = static_cast<int>(std::floor(end / ZigLength)) - 1;
    // One zig's length is kept for the straight end and the rest split evenly: end = 50 gives 7
    // zigs of 44 / 7, about 6.29, and the line is straight from 44 on.
    const double step = (end - ZigLength) / zigs;
    QPolygonF points({line.point(s0)});
    for (int i = 1; i < zigs; ++i) {
        // Corners behind the marker are skipped but still counted, so the parity of i keeps each
        // remaining corner on its side as s0 grows.
        const double s = i * step;
        if (s <= s0)
            continue;
        const QPointF d = line.direction(s);
        points.append(line.point(s) + QPointF(-d.y(), d.x()) * (i % 2 ? ZigAmplitude : -ZigAmplitude));
    }
    // Once the marker is in the straight end, the maximum stops the line from turning back to the
    // last zig.
    points.append(line.point(std::max(s0, zigs * step)));
    points.append(line.point(end));
    return points;
}

// Shifts each point at right angles to the line through its neighbours; an end point has just one
// neighbour and uses itself as the other. On a line running right, a positive `by` goes down,
// since y grows downwards.
QPolygonF offset(const QPolygonF &polyline, double by)
{
    QPolygonF out;
    for (int i = 0; i < polyline.size(); ++i) {
        const QPointF d = unit(polyline[std::min<int>(i + 1, polyline.size() - 1)] - polyline[std::max(i - 1, 0)]);
        out.append(polyline[i] + QPointF(-d.y(), d.x()) * by);
    }
    return out;
}

// The head points along the chord of the line's last 10 pixels, so on a curve it follows the
// average of the bend. A shorter line gets a shorter head of the same width.
void paintHead(QPainter &painter, const Line &line, const QColor &colour)
{
    const QPointF tip = line.point(line.length());
    const QPointF base = line.point(std::max(0.0, line.length() - HeadLength));
    const QPointF d = unit(tip - base);
    const QPointF across(-d.y(), d.x());
    const QPointF back = tip - d * std::min(HeadLength, line.length());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({tip, back + across * HeadHalfWidth, back - across * HeadHalfWidth}));
    painter.setBrush(Qt::NoBrush);
}

// The defence is tested first, so a defender's pass is 1.6 wide too. Flat caps end a stroke
// exactly where its line ends, and miter joins keep the zigzag's corners sharp.
QPen penOf(const Mark &mark)
{
    const double width = mark.defence ? DefenceLineWidth : mark.symbol == Symbol::Pass ? PassLineWidth : LineWidth;
    return QPen(MarkColour(mark), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void paintBar(QPainter &painter, const Mark &mark)
{
    QPen pen = penOf(mark);
    pen.setWidthF(mark.defence ? BarWidth * 0.7 : BarWidth);
    painter.setPen(pen);
    painter.drawLine(pixels(mark.bar));
}

void paintMark(QPainter &painter, const DrawnMark &drawn, double from)
{
    const Mark &mark = drawn.mark;
    const QColor colour = MarkColour(mark);
    QPen pen = penOf(mark);
    const double width = pen.widthF();
    painter.setBrush(Qt::NoBrush);

    // Has to come before the length test below: MarkLine gives a hand-off no points, so it would
    // return there without its bars.
    if (mark.symbol == reading::Symbol::HandOff) {
        const QLineF bar = pixels(mark.bar);
        const QPointF d = unit(bar.p2() - bar.p1());
        const QPointF shift = QPointF(-d.y(), d.x()) * HandOffGap;
        pen.setWidthF(BarWidth * 0.8);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(bar.translated(shift));
        painter.drawLine(bar.translated(-shift));
        return;
    }

    const Line line(drawn.line);
    if (line.length() <= 0)
        return;
    // Where the marker is now along the line: the curve's points are even
    // in time, a straight run eases as the player does, and the ball in
    // flight goes at a constant speed (Moment.h).
    double s0 = 0;
    if (from > 0 && !mark.standing) {
        const QPointF now = pixels(mark.marker == BallMarker && mark.path.straight()
                                       ? mark.path.from + (mark.path.to - mark.path.from) * from
                                       : mark.path.at(from));
        // The distance covered is measured along the path itself; a curve is sampled afresh from 0
        // to `from`, for 0.5 in steps of 1/48.
        const Line travelled(mark.path.straight() ? QPolygonF({pixels(mark.path.from), now})
                                                  : [&] {
                                                        QPolygonF p;
                                                        for (int i = 0; i <= CurvePoints; ++i) {
                                                            const double t = from * i / CurvePoints;
                                                            p.append(pixels(mark.path.at(t)));
                                                        }
                                                        return p;
                                                    }());
        // Capped so that the part still ahead cannot start beyond the end of the drawn line.
        s0 = std::min(travelled.length(), line.length());
    }
    const bool patterned = line.length() <= LongestPatterned;
    const bool headed = drawn.headed();
    // The shaft stops 8 pixels before the tip, 2 inside the head, so that its flat end does not
    // show beside the point and no gap opens: a line of 100 is stroked to 92 and its head starts
    // at 90. When the marker is nearer than that, the maximum gives an empty stroke instead of one
    // running backwards.
    const double end = headed ? std::max(s0, line.length() - HeadLength * 0.8) : line.length();

    switch (mark.symbol) {
    case reading::Symbol::Pass:
        if (patterned) {
            pen.setDashPattern({3, 2});
            // Qt counts dashes and their offset in pen widths. At width 2 a dash is 6 pixels and a
            // gap 4, and s0 = 5 starts 2.5 widths into the pattern, which holds the dashes in
            // place.
            pen.setDashOffset(s0 / width);
        }
        painter.setPen(pen);
        painter.drawPolyline(line.part(s0, end));
        break;
    case reading::Symbol::Dribble:
        painter.setPen(pen);
        painter.drawPolyline(patterned ? zigzag(line, s0, end) : line.part(s0, end));
        break;
    case reading::Symbol::Shot: {
        // At the attack's 2.4 each stroke becomes 1.92 wide, which leaves 0.88 pixels between the
        // two.
        pen.setWidthF(width * 0.8);
        painter.setPen(pen);
        const QPolygonF shaft = line.part(s0, end);
        painter.drawPolyline(offset(shaft, ShotGap));
        painter.drawPolyline(offset(shaft, -ShotGap));
        break;
    }
    default:
        painter.setPen(pen);
        painter.drawPolyline(line.part(s0, end));
        break;
    }
    // A screen ends in its bar instead of a head. Other heads stay whole at the tip until the
    // marker is within half a pixel of it.
    if (mark.symbol == reading::Symbol::Screen) {
        if (!drawn.barOver)
            paintBar(painter, mark);
    } else if (line.length() - s0 > 0.5) {
        paintHead(painter, line, colour);
    }
}

} // namespace

QColor MarkColour(const reading::Mark &mark)
{
    // Tested first, so the ball's marks stay brown even when `defence` is set.
    if (mark.marker == reading::BallMarker)
        return BallBrown;
    const QColor team = mark.marker < 5 ? RedTeam : BlackTeam;
    if (!mark.defence)
        return team;
    // Moves a channel 45 % of the way to 255: 0 becomes 115, and 255 stays.
    const auto lighter = [](int c) { return static_cast<int>(std::lround(c + (255 - c) * DefenceLightening)); };
    return QColor(lighter(team.red()), lighter(team.green()), lighter(team.blue()));
}

QPolygonF MarkLine(const Mark &mark)
{
    if (mark.symbol == Symbol::HandOff)
        return {};
    if (mark.path.straight())
        return QPolygonF({pixels(mark.path.from), pixels(mark.path.to)});
    QPolygonF p;
    for (const QPointF &q : mark.path.points(CurvePoints))
        p.append(pixels(q));
    return p;
}

QList<DrawnMark> Drawn(const QList<Mark> &marks)
{
    QList<DrawnMark> drawn;
    for (const Mark &mark : marks)
        drawn.append({mark, MarkLine(mark)});
    return drawn;
}

void PaintMarks(QPainter &painter, const QList<Mark> &marks, const View &view, double from, double opacity)
{
    PaintDrawnMarks(painter, Drawn(marks), view, from, opacity);
}

namespace {

// The marks through `view`, whole but for the bars drawn over the discs,
// or only those bars.
void paintThrough(QPainter &painter, const QList<DrawnMark> &marks, const View &view, double from, double opacity,
                  bool barsOver)
{
    if (marks.isEmpty())
        return;
    painter.save();
    // The clip is in device pixels, so it has to be set before the view's transform goes on. Clip,
    // transform and opacity all combine with the caller's: 0.5 on the painter and 0.45 here give
    // 0.225.
    painter.setClipRect(view.deviceRect(), Qt::IntersectClip);
    painter.setTransform(view.transform(), true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * opacity);
    for (const DrawnMark &mark : marks)
        if (!barsOver)
            paintMark(painter, mark, std::clamp(from, 0.0, 1.0));
        else if (mark.barOver && mark.mark.symbol == Symbol::Screen)
            paintBar(painter, mark.mark);
    painter.restore();
}

} // namespace

void PaintDrawnMarks(QPainter &painter, const QList<DrawnMark> &marks, const View &view, double from, double opacity)
{
    paintThrough(painter, marks, view, from, opacity, false);
}

void PaintScreenBars(QPainter &painter, const QList<DrawnMark> &marks, const View &view, double opacity)
{
    paintThrough(painter, marks, view, 0, opacity, true);
}

std::function<void(QPainter &, const View &)> WayAhead(QList<reading::Mark> marks, double t)
{
    // Owns its marks and t, so it can be called again and again after the caller's list is gone.
    return [marks = std::move(marks), t](QPainter &painter, const View &view) {
        PaintMarks(painter, marks, view, t, AheadOpacity);
    };
}

void PaintGhost(QPainter &painter, const Pose &pose, const View &view)
{
    constexpr double GhostOpacity = 0.3;
    constexpr double Radius = reading::PlayerCentre / TwipsPerPixel - 0.5;
    constexpr double BallRadius = reading::BallCentre / TwipsPerPixel - 3;
    painter.save();
    painter.setClipRect(view.deviceRect(), Qt::IntersectClip);
    painter.setTransform(view.transform(), true);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * GhostOpacity);
    const auto player = [&](const PlayerPose &p, const QColor &team) {
        const QPointF centre = BoardPixels(p.x + reading::PlayerCentre, p.y + reading::PlayerCentre);
        painter.setPen(Qt::NoPen);
        painter.setBrush(team);
        painter.drawEllipse(centre, Radius, Radius);
        if (p.angle) {
            const double a = *p.angle * M_PI / 180;
            painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
            // 0 degrees points up and 90 right; the cosine is negated because y grows downwards.
            painter.drawLine(centre, centre + QPointF(std::sin(a), -std::cos(a)) * (Radius - 1));
        }
    };
    // The ball comes last and as an open ring, so that a disc under it still shows.
    for (int i = 0; i < 5; ++i) {
        player(pose.red[i], RedTeam);
        player(pose.black[i], BlackTeam);
    }
    painter.setPen(QPen(BallBrown, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(BoardPixels(pose.ball.x + reading::BallCentre, pose.ball.y + reading::BallCentre), BallRadius, BallRadius);
    painter.restore();
}

QList<reading::Symbol> SymbolsUsed(const QList<reading::Mark> &marks)
{
    QList<reading::Symbol> used;
    // This list sets the order of the result; a symbol missing from it would never be reported.
    for (reading::Symbol symbol : {reading::Symbol::Run, reading::Symbol::Dribble, reading::Symbol::Pass, reading::Symbol::Screen, reading::Symbol::HandOff, reading::Symbol::Shot})
        if (std::any_of(marks.begin(), marks.end(), [&](const reading::Mark &m) { return m.symbol == symbol; }))
            used.append(symbol);
    return used;
}

QString SymbolName(reading::Symbol symbol)
{
    switch (symbol) {
    case reading::Symbol::Run: return QStringLiteral("カット（ボールなしの動き）");
    case reading::Symbol::Dribble: return QStringLiteral("ドリブル");
    case reading::Symbol::Pass: return QStringLiteral("パス");
    case reading::Symbol::Screen: return QStringLiteral("スクリーン");
    case reading::Symbol::HandOff: return QStringLiteral("手渡し");
    case reading::Symbol::Shot: return QStringLiteral("シュート");
    }
    return {};
}

// A box 120 wide at scale 2 gives a board of 60 by 30 pixels. The board is at least 40 wide, so
// that a narrow box still has room for a shaft before the head, and the lower limit on `scale`
// avoids dividing by zero.
void PaintSymbolSample(QPainter &painter, Symbol symbol, const QRectF &box, bool defence, double scale)
{
    // A little board as wide as the box at the diagrams' scale, its height
    // three times a head's width, fitted into the box.
    const double wide = std::max(box.width() / std::max(scale, 1e-6), 4 * HeadLength);
    const double high = 6 * HeadHalfWidth;
    const View view = FitInto(QRectF(0, 0, wide, high), box);
    const auto twips = [](double x, double y) { return QPointF(x * TwipsPerPixel, y * TwipsPerPixel); };
    const double left = 2;
    const double right = wide - 2;
    Mark mark;
    mark.marker = symbol == Symbol::Pass || symbol == Symbol::Shot || symbol == Symbol::HandOff ? BallMarker : 0;
    mark.symbol = symbol;
    mark.defence = defence;
    mark.path = {twips(left, high / 2), twips(symbol == Symbol::Screen ? right - 4 : right, high / 2), {}, {}};
    if (symbol == Symbol::Screen)
        mark.bar = QLineF(twips(right - 4, high / 2 - 2 * HeadHalfWidth), twips(right - 4, high / 2 + 2 * HeadHalfWidth));
    if (symbol == Symbol::HandOff)
        mark.bar = QLineF(twips(wide / 2, high / 2 - 2 * HeadHalfWidth), twips(wide / 2, high / 2 + 2 * HeadHalfWidth));
    // Has to follow the choice of marker above: 5 is a black player and replaces the ball too, so
    // a defender's pass is shown in lightened black, not brown.
    if (defence)
        mark.marker = 5;
    PaintMarks(painter, {mark}, view);
}

} // namespace scene
