#pragma once

#include "reading/Notation.h"
#include "scene/Pose.h"
#include "scene/SceneDrawing.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

// The notation drawn over a board: each mark through the board's view, so
// that it turns and scales with any view. Widths are board pixels.
namespace scene {

struct View;

inline const QColor BallBrown{128, 64, 0};
// How faintly a moving picture draws the way still ahead of the markers.
inline constexpr double AheadOpacity = 0.45;

// The colour a mark is drawn in: its team's, lighter for the defence; the
// ball's marks in the ball's brown.
[[nodiscard]] QColor MarkColour(const reading::Mark &mark);

// Paints `marks` in order through `view`. With `from` > 0 only the part of
// each path still ahead of a marker that is `from` of the way through its
// move (the dashes and zigzags stay where they were); the marks at the
// end (a screen's bar, a hand-off's mark, a shot's head) and a standing
// screener's stroke stay whole.
// `opacity` draws them faintly. Clipped to the view.
void PaintMarks(QPainter &painter, const QList<reading::Mark> &marks, const View &view, double from = 0,
                double opacity = 1);

// The same for marks as a scene drew them (SceneDrawing.h).
void PaintDrawnMarks(QPainter &painter, const QList<DrawnMark> &marks, const View &view, double from = 0,
                     double opacity = 1);
// Only the bars of the screens among `marks` whose bars are drawn over the
// discs (DrawnMark::barOver), which PaintDrawnMarks leaves out.
void PaintScreenBars(QPainter &painter, const QList<DrawnMark> &marks, const View &view, double opacity = 1);
// A mark's line in board pixels as it is drawn (none for a hand-off), and
// marks with their lines as they are.
[[nodiscard]] QPolygonF MarkLine(const reading::Mark &mark);
[[nodiscard]] QList<DrawnMark> Drawn(const QList<reading::Mark> &marks);
// How long a head is along its line, in board pixels.
inline constexpr double ArrowHeadLength = 10;
// How thick the attack's screen bar is, in board pixels.
inline constexpr double ScreenBarWidth = 3.5;

// How a moving picture draws the move under way at moment t: `marks`
// ahead of the markers, faintly. For a composition's overlay.
[[nodiscard]] std::function<void(QPainter &, const View &)> WayAhead(QList<reading::Mark> marks, double t);

// The markers of `pose` faintly, without their boxes and numbers: the
// frame before, under the current one.
void PaintGhost(QPainter &painter, const Pose &pose, const View &view);

// The symbols that `marks` use, each once, in Symbol's order; `defence`
// says whether any of them is the defence's.
[[nodiscard]] QList<reading::Symbol> SymbolsUsed(const QList<reading::Mark> &marks);

// A legend's name of the symbol, in Japanese.
[[nodiscard]] QString SymbolName(reading::Symbol symbol);
// A sample of the symbol, left to right across `box` (device pixels), as
// the attack draws it, or lighter as the defence does, at the weight of a
// diagram drawn `scale` device pixels to the board pixel.
void PaintSymbolSample(QPainter &painter, reading::Symbol symbol, const QRectF &box, bool defence, double scale);

} // namespace scene
