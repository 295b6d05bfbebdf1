#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

// Where the board lands on a paint device. Drawing code works in board
// pixels (the window's pixels, 15 twips each) and maps them through a View;
// nothing else repeats the arithmetic.
namespace scene {

inline constexpr double TwipsPerPixel = 15;

// The part of the window's client area left of the frame panel (the panel
// starts at 6360 twips), in board pixels.
inline constexpr QRectF CourtRegion{0, 0, 424, 690};

// A place in twips as board pixels, without rounding.
inline QPointF BoardPixels(double xTwips, double yTwips)
{
    return {xTwips / TwipsPerPixel, yTwips / TwipsPerPixel};
}

struct View {
    QRectF region = CourtRegion;   // board pixels shown
    double scale = 1;              // device pixels per board pixel
    QPointF origin;                // device point of the region's top-left as shown
    // Degrees clockwise, 0, 90 or 180: the board's up points to the
    // device's right at 90 and down at 180. Turned, not mirrored.
    int turn = 0;

    [[nodiscard]] QPointF toDevice(QPointF board) const;
    [[nodiscard]] QRectF deviceRect() const;
    // The region's size as shown, turned.
    [[nodiscard]] QSizeF shownSize() const;
    // Board pixels to device pixels, for painting vectors through.
    [[nodiscard]] QTransform transform() const;
    // A direction on the board (degrees clockwise from up) as shown.
    [[nodiscard]] double shownAngle(double boardAngle) const;
};

// The largest view of `region`, turned by `turn`, that fits into `target`,
// centred in it.
[[nodiscard]] View FitInto(const QRectF &region, const QRectF &target, int turn = 0);

} // namespace scene
