#include "resources/ImageArt.h"

#include <QPainter>
#include <QPolygon>

#include <array>
#include <cmath>

namespace {

constexpr int kMarkerSize = 24;
constexpr double kDiscRadius = 12.0;
// The line ends a pixel inside the rim, so straight up it covers rows 1..11
// and the outline stays closed; it is 2 pixels wide, half a width of 1.
constexpr double kLineLength = 11.0;
constexpr double kLineHalfWidth = 1.0;

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBrown = qRgb(128, 64, 0);

// Exact sines of the twelve facings, so that mirrored facings give mirrored
// pixels (std::sin(pi) is not 0).
constexpr double kHalfRoot3 = 0.86602540378443864676;
constexpr std::array<double, 12> kSin = {
    0, 0.5, kHalfRoot3, 1, kHalfRoot3, 0.5, 0, -0.5, -kHalfRoot3, -1, -kHalfRoot3, -0.5};

double cosOfFacing(int facing) { return kSin[(facing + 3) % 12]; }

QImage whiteImage(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

} // namespace

// Pixels are tested at their centres against the disc and the line's band,
// with the centre of the disc on the pixel corner (12, 12). No centre lies on
// a boundary for any facing, so the result is symmetric without rounding.
QImage DrawFacingDisc(QRgb colour, int facing)
{
    const bool hasLine = facing >= 0 && facing < 12;
    const double dirX = hasLine ? kSin[facing] : 0;
    const double dirY = hasLine ? -cosOfFacing(facing) : 0;  // y grows downwards
    QImage image = whiteImage(kMarkerSize);
    for (int y = 0; y < kMarkerSize; ++y) {
        for (int x = 0; x < kMarkerSize; ++x) {
            const double dx = x + 0.5 - kDiscRadius;
            const double dy = y + 0.5 - kDiscRadius;
            if (dx * dx + dy * dy > kDiscRadius * kDiscRadius)
                continue;
            const double along = dx * dirX + dy * dirY;
            const double across = std::abs(dx * dirY - dy * dirX);
            const bool onLine = hasLine && along >= 0 && along < kLineLength
                && across < kLineHalfWidth;
            image.setPixel(x, y, onLine ? kWhite : colour);
        }
    }
    return image;
}

// A ring with the two side wedges filled; the seams are the diagonals, so
// the top and bottom wedges stay white.
QImage DrawBall()
{
    constexpr double centre = 10.0;
    constexpr double outer = 10.0;
    constexpr double inner = 8.5;
    QImage image = whiteImage(kMarkerSize);
    for (int y = 0; y < kMarkerSize; ++y) {
        for (int x = 0; x < kMarkerSize; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double r2 = dx * dx + dy * dy;
            if (r2 > outer * outer)
                continue;
            if (r2 >= inner * inner || std::abs(dx) > std::abs(dy))
                image.setPixel(x, y, kBrown);
        }
    }
    return image;
}

namespace {

// Colours of the classic 16-colour palette.
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kSilver = qRgb(192, 192, 192);
constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kCyan = qRgb(0, 255, 255);

struct GemColours {
    QRgb light;
    QRgb dark;
};

void fillOutlined(QPainter &p, const QPolygon &shape, QRgb fill)
{
    p.setPen(QColor(kBlack));
    p.setBrush(QColor(fill));
    p.drawPolygon(shape);
}

// A cut stone seen from the side, drawn pixel by pixel because at this size
// a polygon's rounding spoils the point: crown over girdle over pavilion,
// the right-hand facets in shadow and a white glint on the crown.
// K black, L light, D dark, W white, '.' left as it is.
constexpr std::array<const char *, 9> kGem = {
    "..KKKKKKK..",
    ".KWWLLLLDK.",
    "KWLLLLLLDDK",
    "KKKKKKKKKKK",
    ".KLLLLLDDK.",
    "..KLLLLDK..",
    "...KLLDK...",
    "....KLK....",
    ".....K.....",
};

void drawGem(QImage &image, int left, int top, GemColours c)
{
    for (int row = 0; row < int(kGem.size()); ++row) {
        for (int col = 0; kGem[row][col] != '\0'; ++col) {
            QRgb colour;
            switch (kGem[row][col]) {
            case 'K': colour = kBlack; break;
            case 'L': colour = c.light; break;
            case 'D': colour = c.dark; break;
            case 'W': colour = kWhite; break;
            default: continue;
            }
            image.setPixel(left + col, top + row, colour);
        }
    }
}

} // namespace

// The background is the dialog face colour of the same palette: the icon has
// no transparency, and a white box would vanish on white.
QImage DrawAboutIcon()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(kSilver);

    // The box: front face, a shallow top going back to the right, and the
    // shaded side.
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        fillOutlined(p, QPolygon({QPoint(2, 17), QPoint(20, 17), QPoint(20, 29), QPoint(2, 29)}),
                     kWhite);
        fillOutlined(p, QPolygon({QPoint(2, 17), QPoint(6, 14), QPoint(24, 14), QPoint(20, 17)}),
                     kCyan);
        fillOutlined(p, QPolygon({QPoint(20, 17), QPoint(24, 14), QPoint(24, 26), QPoint(20, 29)}),
                     kGrey);
    }

    drawGem(image, 10, 2, {qRgb(0, 255, 0), qRgb(0, 128, 0)});
    drawGem(image, 3, 19, {qRgb(255, 255, 0), qRgb(128, 128, 0)});
    drawGem(image, 17, 21, {qRgb(255, 0, 255), qRgb(128, 0, 128)});
    return image;
}
