#include "scene/CourtDrawing.h"

#include "reading/Notation.h"
#include "scene/View.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace scene {

const QList<CourtLine> &CourtLines()
{
    static const QList<CourtLine> lines = {
        {"Line1", 5520, 9960, 5520, 360},  {"Line2", 480, 9960, 5520, 9960},  {"Line3", 480, 360, 5520, 360},
        {"Line4", 480, 360, 480, 9960},    {"Line5", 360, 5040, 5640, 5040},  {"Line6", 2160, 360, 2160, 2280},
        {"Line7", 3840, 360, 3840, 2280},  {"Line8", 2160, 8040, 2160, 9960}, {"Line9", 3840, 8040, 3840, 9960},
        {"Line10", 2160, 2280, 3840, 2280}, {"Line11", 2160, 8040, 3840, 8040}, {"Line12", 960, 360, 960, 1080},
        {"Line13", 5040, 360, 5040, 1080}, {"Line14", 960, 9240, 960, 9960},  {"Line15", 5040, 9240, 5040, 9960},
        {"Line16", 2640, 480, 3360, 480},  {"Line17", 2640, 9840, 3360, 9840}, {"Line18", 3000, 480, 3000, 600},
        {"Line19", 3000, 9840, 3000, 9720}, {"Line20", 3420, 520, 3420, 640}, {"Line21", 2580, 520, 2580, 640},
        {"Line22", 2580, 9600, 2580, 9760}, {"Line23", 3420, 9600, 3420, 9760},
    };
    return lines;
}

// Nine outlines, each drawn with three radii from the smallest up, which
// makes a band about as thick as the straight lines.
const QList<CourtOutline> &CourtOutlines()
{
    // The rims where the notation reads its shots.
    struct Centre {
        int x, y;
    };
    static constexpr Centre TopRim{int(reading::TopRim.x()), int(reading::TopRim.y())};
    static constexpr Centre BottomRim{int(reading::BottomRim.x()), int(reading::BottomRim.y())};
    struct Group {
        int x, y;
        int radii[3];
        bool arc;
        double start, end;
    };
    static const Group groups[] = {
        {3000, 5040, {600, 620, 635}, false, 0, 0},      // centre circle
        {TopRim.x, TopRim.y, {80, 85, 95}, false, 0, 0},             // top rim
        {BottomRim.x, BottomRim.y, {80, 85, 95}, false, 0, 0},       // bottom rim
        {TopRim.x, TopRim.y, {400, 420, 435}, true, 3.14, 0},        // top restricted area
        {BottomRim.x, BottomRim.y, {400, 420, 435}, true, 0, 3.14},  // bottom restricted area
        {3000, 2280, {600, 620, 635}, true, 3.14, 0},    // top free-throw circle
        {3000, 8060, {600, 620, 635}, true, 0, 3.14},    // bottom free-throw circle
        {3000, 1020, {2020, 2035, 2055}, true, 3.14, 0}, // top three-point arc
        {3000, 9300, {2020, 2035, 2055}, true, 0, 3.14}, // bottom three-point arc
    };
    static const QList<CourtOutline> outlines = [] {
        QList<CourtOutline> all;
        for (const Group &g : groups)
            for (int r : g.radii)
                all.append({g.x, g.y, r, g.arc, g.start, g.end});
        return all;
    }();
    return outlines;
}

namespace {

// The painter in board pixels: pens of a fixed width in board pixels grow
// with the view's scale, and Qt rasterises them at the device's resolution.
void enter(QPainter &painter, const View &view)
{
    painter.save();
    painter.setTransform(view.transform(), true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
}

// The square around an outline's circle, in board pixels.
QRectF boxOf(const CourtOutline &outline)
{
    const QPointF centre = BoardPixels(outline.x, outline.y);
    const double r = outline.radius / TwipsPerPixel;
    return {centre.x() - r, centre.y() - r, 2 * r, 2 * r};
}

// The pixel that a place in twips falls on, exact halves going up, as the
// board places its lines.
double boardPixel(int twips)
{
    return std::floor(twips / TwipsPerPixel + 0.5);
}

} // namespace

void PaintCourtOutlines(QPainter &painter, const View &view)
{
    // Each outline is three rings a pixel or so apart; at 1x their pixels
    // touch, and larger they would show white between them, so the pen
    // widens by half to keep the band solid.
    const double deviceScale = view.scale * painter.device()->devicePixelRatioF();
    enter(painter, view);
    painter.setPen(QPen(Qt::black, deviceScale > 1 ? 1.5 * CourtOutlineWidth : CourtOutlineWidth));
    for (const CourtOutline &outline : CourtOutlines()) {
        const QRectF box = boxOf(outline);
        if (!outline.arc) {
            painter.drawEllipse(box);
            continue;
        }
        // Qt also counts angles counterclockwise on the screen from +x, in
        // sixteenths of a degree; an arc runs counterclockwise from start to end.
        double span = outline.end - outline.start;
        if (span <= 0)
            span += 2 * std::numbers::pi;
        const auto sixteenths = [](double radians) { return qRound(radians * 180 / std::numbers::pi * 16); };
        painter.drawArc(box, sixteenths(outline.start), sixteenths(span));
    }
    painter.restore();
}

void PaintCourtLines(QPainter &painter, const View &view)
{
    enter(painter, view);
    painter.setPen(QPen(Qt::black, CourtLineWidth, Qt::SolidLine, Qt::SquareCap));
    // Through the middle of the pixel that each end falls on, so the 3-pixel
    // band is centred on it; scaled, the band covers the same pixels grown.
    const auto centre = [](int x, int y) { return QPointF(boardPixel(x) + 0.5, boardPixel(y) + 0.5); };
    for (const CourtLine &line : CourtLines())
        painter.drawLine(centre(line.x1, line.y1), centre(line.x2, line.y2));
    painter.restore();
}

void PaintPictureCourt(QPainter &painter, const View &view)
{
    painter.save();
    painter.setTransform(view.transform(), true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(PictureLineColour, PictureLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QList<CourtOutline> &outlines = CourtOutlines();
    for (qsizetype i = 1; i < outlines.size(); i += 3) {
        const CourtOutline &outline = outlines[i];   // the middle one of its three
        const QRectF box = boxOf(outline);
        if (!outline.arc) {
            painter.drawEllipse(box);
            continue;
        }
        // Half circles: the ends sit on the lines they meet.
        painter.drawArc(box, outline.start > outline.end ? 180 * 16 : 0, 180 * 16);
    }
    // The outer lines square at the corners.
    painter.setPen(QPen(PictureLineColour, PictureLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const CourtLine &line : CourtLines())
        painter.drawLine(BoardPixels(line.x1, line.y1), BoardPixels(line.x2, line.y2));
    painter.restore();
}

void PaintCourt(QPainter &painter, const View &view)
{
    PaintCourtOutlines(painter, view);
    PaintCourtLines(painter, view);
}

} // namespace scene
