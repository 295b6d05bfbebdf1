#pragma once

#include <QColor>
#include <QList>

class QPainter;

namespace scene {

struct View;

// The court: 23 straight lines and 27 circle and arc outlines, in twips of
// the board's client area.
struct CourtLine {
    const char *name;
    int x1, y1, x2, y2;
};

struct CourtOutline {
    int x, y;          // centre
    int radius;
    bool arc;          // false: a full circle
    double start, end; // radians, counterclockwise on the screen from +x
};

[[nodiscard]] const QList<CourtLine> &CourtLines();
[[nodiscard]] const QList<CourtOutline> &CourtOutlines();

// Width of the straight lines and of the outlines, in board pixels.
inline constexpr int CourtLineWidth = 3;
inline constexpr int CourtOutlineWidth = 1;

// The outlines, then the lines, in black, aliased, through `view`: drawn at
// the device's resolution with widths that grow with the scale. At scale 1
// on an image these are the pixels the board shows.
void PaintCourtOutlines(QPainter &painter, const View &view);
void PaintCourtLines(QPainter &painter, const View &view);
void PaintCourt(QPainter &painter, const View &view);

// The court of an exported picture: the same lines and outlines, each band
// of three rings drawn once at its middle radius, antialiased, with widths
// in board pixels that grow with the view's scale and turn with it. Thin
// and grey, so that the players' strokes (NotationPainter.h), two and a
// half times as wide and in the teams' colours, stand out over them: on a
// storyboard panel 0.25 mm against 0.6 mm.
inline constexpr double PictureLineWidth = 1;
inline const QColor PictureLineColour{150, 150, 150};
void PaintPictureCourt(QPainter &painter, const View &view);

} // namespace scene
