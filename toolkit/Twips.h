#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <cmath>

// The board is laid out in twips (1/1440 inch); the screen has 15 twips to
// a pixel. All conversion between the two happens here.
namespace Twips {

inline constexpr int PerPixel = 15;

// Far beyond any screen; a place read from a damaged file stops there.
inline constexpr int MaxPixels = 1'000'000;

// The pixel that a place in twips falls on, exact halves going up, so
// that a position and its label keep their distance on the screen.
inline int ToPixels(double twips)
{
    const double pixels = std::floor(twips / PerPixel + 0.5);
    if (!(pixels > -MaxPixels))
        return -MaxPixels;
    return pixels < MaxPixels ? static_cast<int>(pixels) : MaxPixels;
}

inline QPoint ToPixels(double left, double top)
{
    return {ToPixels(left), ToPixels(top)};
}

inline QRect ToPixels(double left, double top, double width, double height)
{
    return {ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height)};
}

// A pointer position, in pixels, as twips.
inline float FromPixels(double pixels)
{
    return static_cast<float>(pixels * PerPixel);
}

// A point between pixels, for drawing: twips / 15 without rounding.
inline QPointF ToPixelsF(double x, double y)
{
    return {x / PerPixel, y / PerPixel};
}

} // namespace Twips
