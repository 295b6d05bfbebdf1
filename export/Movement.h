#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

#include <optional>

class ClassFrame;
class QPainter;

namespace scene {
struct View;
}

// Where each marker goes from one frame to the next, as the storyboard's
// arrows show it. Places are the markers' centres in twips.
namespace movement {

// A marker's centre is this far from its frame position (its image's
// top-left): the players' discs are 24 board pixels across, the ball 20.
inline constexpr double PlayerCentre = 180;
inline constexpr double BallCentre = 150;
// Moving less than this (in twips, centre to centre) is standing still.
inline constexpr double StillWithin = 15;
// The ball is with a player whose centre is at most one marker box away.
inline constexpr double WithPlayerWithin = 375;

inline const QColor BallBrown{128, 64, 0};

enum class MovementKind {
    Still,      // no arrow
    Moved,      // a player runs: a solid arrow
    Passed,     // the ball goes from one player to another, or loose: dashed
    Dribbled,   // a player moves with the ball: a zigzag; the ball has none
};

// Markers in the board's order: red 1..5 are 0..4, black 1..5 are 5..9.
inline constexpr int BallMarker = 10;

struct Arrow {
    int marker = 0;
    MovementKind kind = MovementKind::Still;
    QPointF from;   // twips
    QPointF to;
    QColor colour;

    friend bool operator==(const Arrow &, const Arrow &) = default;
};

// The centre of marker 0..10 in `frame`, in twips.
[[nodiscard]] QPointF CentreOf(const ClassFrame &frame, int marker);

// The player (0..9) the ball is with in `frame`: the nearest one within
// WithPlayerWithin, the first in the board's order on a tie; none when the
// ball is loose.
[[nodiscard]] std::optional<int> HolderOf(const ClassFrame &frame);

// How marker 0..10 goes from frame a to frame b.
[[nodiscard]] MovementKind Classify(const ClassFrame &a, const ClassFrame &b, int marker);

// One arrow for each marker that does not stand still, in the board's
// order, the ball last.
[[nodiscard]] QList<Arrow> ArrowsBetween(const ClassFrame &a, const ClassFrame &b);

// `arrow` through `view`, with widths and heads that grow with the scale.
void PaintArrow(QPainter &painter, const Arrow &arrow, const scene::View &view);

} // namespace movement
