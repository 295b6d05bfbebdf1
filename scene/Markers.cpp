#include "scene/Markers.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <array>
#include <cmath>
#include <numbers>

namespace scene {

namespace {

// The player's disc and line, in board pixels from the marker's top-left.
constexpr double DiscCentre = 12;
constexpr double DiscRadius = 12;
// The line ends a pixel inside the rim, so straight up it covers rows 1..11
// and the outline stays closed; it is 2 pixels wide.
constexpr double LineLength = 11;
constexpr double LineHalfWidth = 1;

// The ball: a ring whose seams are the diagonals.
constexpr double BallCentre = 10;
constexpr double BallOuter = 10;
constexpr double BallInner = 8.5;
const QColor Brown(128, 64, 0);

struct Direction {
    double x;
    double y;   // y grows downwards
};

// Whole facings take exact sines, so that mirrored facings give mirrored
// pixels (std::sin(pi) is not 0).
Direction directionOf(double angle)
{
    constexpr double halfRoot3 = 0.86602540378443864676;
    constexpr std::array<double, 12> sin30 = {0, 0.5, halfRoot3, 1, halfRoot3, 0.5,
                                              0, -0.5, -halfRoot3, -1, -halfRoot3, -0.5};
    double turn = std::fmod(angle, 360.0);
    if (turn < 0)
        turn += 360;
    const double k = turn / 30;
    if (k == std::floor(k)) {
        const int i = static_cast<int>(k) % 12;
        return {sin30[i], -sin30[(i + 3) % 12]};
    }
    const double radians = turn * std::numbers::pi / 180;
    return {std::sin(radians), -std::cos(radians)};
}

// Only there does a painter coordinate name one device pixel, so that the
// shapes can be tested pixel by pixel.
bool pixelExact(const QPainter &painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster
        && painter.deviceTransform().type() <= QTransform::TxTranslate;
}

// Paints the box of `size` board pixels pixel by pixel: `colourAt` gets the
// centre of each device pixel in board pixels from the box's corner.
template <class ColourAt>
void paintPixels(QPainter &painter, QPointF topLeft, double scale, double size, ColourAt colourAt)
{
    // The device pixels whose centres lie inside the box.
    const int n = static_cast<int>(std::ceil(size * scale - 0.5));
    if (n <= 0)
        return;
    QImage image(n, n, QImage::Format_RGB32);
    for (int y = 0; y < n; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < n; ++x)
            line[x] = colourAt((x + 0.5) / scale, (y + 0.5) / scale);
    }
    const QPointF device = painter.deviceTransform().map(topLeft);
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPoint(static_cast<int>(std::floor(device.x() + 0.5)),
                             static_cast<int>(std::floor(device.y() + 0.5))), image);
    painter.restore();
}

QPainterPath disc(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace

void PaintPlayer(QPainter &painter, QPointF topLeft, double scale, const QColor &team, std::optional<double> angle)
{
    const std::optional<Direction> dir = angle ? std::optional(directionOf(*angle)) : std::nullopt;
    if (pixelExact(painter)) {
        const QRgb colour = team.rgb();
        const QRgb white = qRgb(255, 255, 255);
        const bool hasLine = dir.has_value();
        const Direction d = dir.value_or(Direction{});
        paintPixels(painter, topLeft, scale, MarkerBoxSize, [&](double x, double y) {
            const double dx = x - DiscCentre;
            const double dy = y - DiscCentre;
            if (dx * dx + dy * dy > DiscRadius * DiscRadius)
                return white;
            if (!hasLine)
                return colour;
            const double along = dx * d.x + dy * d.y;
            const double across = std::abs(dx * d.y - dy * d.x);
            return along >= 0 && along < LineLength && across < LineHalfWidth ? white : colour;
        });
        return;
    }
    painter.save();
    painter.translate(topLeft);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(0, 0, MarkerBoxSize, MarkerBoxSize), Qt::white);
    painter.setBrush(team);
    painter.drawPath(disc({DiscCentre, DiscCentre}, DiscRadius));
    if (dir) {
        const QPointF c(DiscCentre, DiscCentre);
        const QPointF d(dir->x, dir->y);
        const QPointF side = QPointF(-dir->y, dir->x) * LineHalfWidth;
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({c + side, c + side + d * LineLength, c - side + d * LineLength, c - side}));
    }
    painter.restore();
}

void PaintBall(QPainter &painter, QPointF topLeft, double scale)
{
    if (pixelExact(painter)) {
        const QRgb brown = Brown.rgb();
        const QRgb white = qRgb(255, 255, 255);
        paintPixels(painter, topLeft, scale, MarkerBoxSize, [&](double x, double y) {
            const double dx = x - BallCentre;
            const double dy = y - BallCentre;
            const double r2 = dx * dx + dy * dy;
            if (r2 > BallOuter * BallOuter)
                return white;
            return r2 >= BallInner * BallInner || std::abs(dx) > std::abs(dy) ? brown : white;
        });
        return;
    }
    painter.save();
    painter.translate(topLeft);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(0, 0, MarkerBoxSize, MarkerBoxSize), Qt::white);
    const QPointF c(BallCentre, BallCentre);
    // The white wedges at the top and the bottom, inside the ring.
    const double r = BallOuter;
    QPainterPath hourglass;
    hourglass.addPolygon(QPolygonF({c, c + QPointF(-r, -r), c + QPointF(r, -r), c}));
    hourglass.addPolygon(QPolygonF({c, c + QPointF(-r, r), c + QPointF(r, r), c}));
    const QPainterPath brown = disc(c, BallOuter).subtracted(disc(c, BallInner).intersected(hourglass));
    painter.setBrush(Brown);
    painter.drawPath(brown);
    painter.restore();
}

void PaintNumber(QPainter &painter, QPointF topLeft, double scale, const QString &text, const QColor &colour,
                 const QFont &font)
{
    painter.save();
    if (pixelExact(painter)) {
        // As a label lies on the screen: on a whole pixel.
        const QPointF device = painter.deviceTransform().map(topLeft);
        painter.resetTransform();
        painter.translate(std::floor(device.x() + 0.5), std::floor(device.y() + 0.5));
    } else {
        painter.translate(topLeft);
    }
    painter.scale(scale, scale);
    const QRectF box(0, 0, NumberWidth, NumberHeight);
    painter.fillRect(box, Qt::white);
    painter.setClipRect(box, Qt::IntersectClip);
    // The board's labels size their font for the screen; on a device of
    // another resolution the same font would come out larger or smaller
    // before the scale, so it is brought back to the screen's size.
    QFont shown = font;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen ? screen->logicalDotsPerInchY() : 96;
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    if (shown.pixelSize() <= 0 && deviceDpi > 0 && deviceDpi != screenDpi)
        shown.setPointSizeF(shown.pointSizeF() * screenDpi / deviceDpi);
    painter.setFont(shown);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

} // namespace scene
