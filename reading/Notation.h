#pragma once

#include "reading/Curve.h"

#include <QLineF>
#include <QList>
#include <QPointF>

#include <optional>

class ClassFrame;

// The coach's notation read from the frames: who has the ball, and what
// each marker does from one frame to the next (a run, a dribble, a pass, a
// screen, a hand-off, a shot). Small pure functions of frames; places are
// the markers' centres in twips.
namespace reading {

// Markers in the board's order: red 1..5 are 0..4, black 1..5 are 5..9.
inline constexpr int PlayerCount = 10;
inline constexpr int BallMarker = 10;

// Distances in twips. A player's disc is 24 board pixels (360 twips) across.
inline constexpr double MarkerWidth = 360;
// A marker's centre is this far from its frame position (its image's
// top-left): the players' discs are 24 board pixels across, the ball 20.
inline constexpr double PlayerCentre = 180;
inline constexpr double BallCentre = 150;
// Moving less than this, centre to centre, is standing still.
inline constexpr double StillWithin = 15;
// The ball is within a player's reach when its centre is at most about one
// marker box from the player's (the ball drawn touching the disc is 330).
inline constexpr double BallReach = 375;
// A hand-off: giver and taker within one and a half marker widths.
inline constexpr double HandOffWithin = 1.5 * MarkerWidth;
// A screen: a defender next to the screener (one and a half widths), a
// team-mate's path within two widths, and the screener staying within half
// a width.
inline constexpr double ScreenBesideWithin = 1.5 * MarkerWidth;
inline constexpr double ScreenPastWithin = 2 * MarkerWidth;
inline constexpr double ScreenStaysWithin = 0.5 * MarkerWidth;
// A shot: the ball's centre ends at most this far from a rim's centre (a
// little over a metre on the board) with nobody holding it.
inline constexpr double RimReach = 375;
// Runs, dribbles and a loose ball's moves shorter than a disc are not
// drawn: their arrow would vanish under the marker. A ball that changes
// hands is always drawn.
inline constexpr double ShortestArrow = MarkerWidth;

// The two rims' centres.
inline constexpr QPointF TopRim{3000, 680};
inline constexpr QPointF BottomRim{3000, 9640};

enum class Team { Red, Black };

[[nodiscard]] inline Team TeamOf(int player)
{
    return player < 5 ? Team::Red : Team::Black;
}

// The centre of marker 0..10 in `frame`.
[[nodiscard]] QPointF CentreOf(const ClassFrame &frame, int marker);

// Whether marker 0..10 moves from a to b by more than StillWithin.
[[nodiscard]] bool Moves(const ClassFrame &a, const ClassFrame &b, int marker);

// Who has the ball, and which team is in possession (the last team that
// held it; red before anybody has).
struct Possession {
    std::optional<int> holder;
    Team team = Team::Red;

    friend bool operator==(const Possession &, const Possession &) = default;
};

// The possession in `frame`, the one before being `before`. Possession
// passes only by a pass or a hand-off: the holder keeps the ball while it
// is within reach, even with a defender touching them, unless the ball has
// moved since `previous` (when given) and a team-mate is nearer to it (a
// hand-off): a screener who steps next to a standing holder takes nothing.
// A ball out of the holder's reach goes to
// the nearest player within reach of the team in possession, else to the
// nearest of the other team, else to nobody (in flight). Ties go to the
// first in the board's order.
[[nodiscard]] Possession PossessionIn(const ClassFrame &frame, const Possession &before,
                                      const ClassFrame *previous = nullptr);

// The holder dribbles from a to b: the same player has the ball in both.
[[nodiscard]] bool Carried(const Possession &inA, const Possession &inB);

// The ball changes hands between team-mates whose centres are within
// HandOffWithin of each other in b.
[[nodiscard]] bool IsHandOff(const ClassFrame &b, const Possession &inA, const Possession &inB);

// The rim the ball is shot at: it ends within RimReach of a rim in b and
// nobody holds it.
[[nodiscard]] std::optional<QPointF> ShotAt(const ClassFrame &b, const Possession &inB);

// The team-mate who runs past `screener` from b to c while the screener
// stays beside a defender: the screener moves less than ScreenStaysWithin,
// a player of the other team is within ScreenBesideWithin of them in b or c,
// and the team-mate runs at least a disc with their path coming within
// ScreenPastWithin and both its ends at least half a width farther away
// than that (past the screener, neither up to them nor away from their
// side). The nearest such team-mate; none for the ball.
[[nodiscard]] std::optional<int> ScreenUser(const ClassFrame &b, const ClassFrame &c, int screener);

enum class Symbol {
    Run,        // a solid arrow
    Dribble,    // a zigzag arrow
    Pass,       // a dashed arrow of the ball
    Screen,     // a solid line ending in a bar across it
    HandOff,    // two short bars at the meeting point
    Shot,       // a double arrow of the ball into the basket
};

// One symbol of a move. `path` runs from where the marker is to where it
// goes (for a standing screen a short stroke towards the team-mate's
// path). `bar` is a screen's bar, or the line across which a hand-off's
// mark stands, centred on the meeting point.
struct Mark {
    int marker = 0;
    Symbol symbol = Symbol::Run;
    bool defence = false;   // the team not in possession: lighter, underneath
    bool standing = false;  // a standing screener's stroke, not a way travelled
    Curve path;
    QLineF bar;

    friend bool operator==(const Mark &, const Mark &) = default;
};

// A move from a to b with what is around it: the frame before a and the one
// after b (null at the ends of what is read), and who had the ball in a and
// in b.
struct Move {
    const ClassFrame *before = nullptr;
    const ClassFrame *a = nullptr;
    const ClassFrame *b = nullptr;
    const ClassFrame *after = nullptr;
    Possession inA;
    Possession inB;
};

// The path marker 0..9 takes from a to b: a curve through its places when
// it also moves just before or just after (centripetal Catmull-Rom), a
// straight line when the move stands alone. The same path drives playback.
[[nodiscard]] Curve PathOf(const Move &move, int marker);

// The notation of one move: the defence's marks first, then the attack's in
// the board's order, the ball's last, so that painting in order puts the
// attack over the defence and the ball's path on top.
[[nodiscard]] QList<Mark> ReadMove(const Move &move);

} // namespace reading
