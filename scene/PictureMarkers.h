#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <optional>

class QPainter;
class QPainterPath;

// The markers of an exported picture, drawn as antialiased vectors at the
// device's resolution: a disc in the team's colour with its number inside in
// white and a white line from the centre to the rim for the facing, the ball
// as the board draws it. There is no white box around a marker, so a court
// line passes under it unbroken; a thin outline in the court's white keeps
// overlapping markers apart. (The board's own markers are in Markers.h.)
// Sizes are board pixels; the painter works in device pixels.
namespace scene {

inline constexpr double PlayerRadius = 15;
inline constexpr double BallRadius = 10;
inline constexpr double OutlineWidth = 1.5;
// The number's digits are this part of the disc's diameter tall.
inline constexpr double NumberShare = 0.57;
// The facing line runs from this part of the radius out to the rim, this
// part of the radius wide.
inline constexpr double FacingFrom = 0.62;
inline constexpr double FacingWidth = 0.2;

// Darker than the board's pure red, so that white digits on it have a
// contrast of 5.9 (pure red gives 4.0).
inline const QColor PictureRed{204, 0, 0};
inline const QColor PictureBlack{24, 24, 24};
inline const QColor PictureBrown{128, 64, 0};
inline const QColor CourtWhite{255, 255, 255};

// `angle`: degrees clockwise from the picture's up (the facing turned with
// the court); none, no line. `away`: the marker stands outside the view and
// is shown at its edge: a white disc ringed in the team's colour, the
// number in that colour, no facing.
void PaintPlayerMark(QPainter &painter, QPointF centre, double scale, const QColor &team,
                     std::optional<double> angle, bool away = false);
// A defender of the outlined style: a white disc in a ring of the team's
// colour, the facing a short stroke out of the ring; its number is drawn
// as an away marker's, in the team's colour.
inline constexpr double DefenderRing = 0.2;   // of the radius
void PaintDefenderMark(QPainter &painter, QPointF centre, double scale, const QColor &team,
                       std::optional<double> angle);
// The number on a disc that PaintPlayerMark drew.
void PaintPlayerNumber(QPainter &painter, QPointF centre, double scale, const QColor &team, const QString &number,
                       bool away = false);
// `turn`: the court's turn in degrees clockwise; the seams turn with it.
void PaintBallMark(QPainter &painter, QPointF centre, double scale, bool away = false, int turn = 0);

// The number's digits as drawn: a path centred on (0, 0), `height` tall.
[[nodiscard]] QPainterPath NumberPath(const QString &number, double height);

} // namespace scene
