#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>

class QFont;
class QPainter;

// The board's markers at any scale. Sizes are board pixels times `scale`;
// `topLeft` is in the painter's coordinates. On an image (a raster painter
// that only translates) every device pixel is tested at its centre against
// the shape, so nothing is blurred and at scale 1 the pixels are exactly
// those of the board's 24 x 24 images; on any other device (PDF, a scaling
// painter) the same shapes are drawn as vectors.
namespace scene {

// A marker stands in a white box of 375 twips, its image in the top-left.
inline constexpr double MarkerBoxSize = 25;
// A number label: a white box of 135 x 180 twips.
inline constexpr double NumberWidth = 9;
inline constexpr double NumberHeight = 12;

// A disc of `team` with a white line from the centre towards `angle`
// (degrees clockwise from straight up); no angle, no line.
void PaintPlayer(QPainter &painter, QPointF topLeft, double scale, const QColor &team,
                 std::optional<double> angle);

// The brown ball: a ring with its left and right wedges filled.
void PaintBall(QPainter &painter, QPointF topLeft, double scale);

// A player's number in the team colour on its white box, in `font` as the
// board shows it at scale 1.
void PaintNumber(QPainter &painter, QPointF topLeft, double scale, const QString &text, const QColor &colour,
                 const QFont &font);

} // namespace scene
