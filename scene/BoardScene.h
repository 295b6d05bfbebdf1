#pragma once

#include "scene/Pose.h"
#include "scene/View.h"

#include <QImage>

class QFont;
class QPainter;

// One picture of the board, as the window shows it, for any pose, size and
// paint device: the white ground, the court, the ten players (red 1, black 1,
// red 2, ...), the ball, then the ten number labels above them all, at the
// window's places (a label at its marker's left + 340, top + 280 twips).
// The frame panel is not part of it. Painting is clipped to the view.
namespace scene {

inline const QColor RedTeam{255, 0, 0};
inline const QColor BlackTeam{0, 0, 0};

void PaintBoard(QPainter &painter, const Pose &pose, const View &view, const QFont &labelFont);
// With the application's font, which the window's labels use.
void PaintBoard(QPainter &painter, const Pose &pose, const View &view = {});

// An opaque (RGB32) image from the device origin to the far corner of the
// view, white outside it.
[[nodiscard]] QImage BoardImage(const Pose &pose, const View &view = {});

} // namespace scene
