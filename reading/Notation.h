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
// Who has the ball. A coach puts the ball beside its holder's disc, its
// white box clear of the disc: on the right the discs then touch (centres
// 330 apart), above and to the left the box keeps them 405 apart and up
// and to the left 498. The ball is within a player's reach when its centre
// is at most BallReach from his: the ball's disc at most 180 twips (12
// board pixels, half a player's disc) clear of his.
inline constexpr double BallReach = 510;
// A ball that moves with a player is his even a little farther off: within
// DribbleReach of him (the ball's disc up to about a disc clear of his) in
// both frames, while he moves at least a disc and the ball's displacement
// differs from his by at most DribbleTolerance (half a disc).
inline constexpr double DribbleReach = 2 * MarkerWidth;
inline constexpr double DribbleTolerance = 0.5 * MarkerWidth;
// A hand-off: giver and taker within one and a half marker widths.
inline constexpr double HandOffWithin = 1.5 * MarkerWidth;
// A screen (see ScreenSetBy): the screened defender next to the screener
// (one and a half widths), the user's path within two widths of him, the
// screener staying within half a width, and the screener's disc on the
// defender's straight way to where the user goes (the two discs would
// meet: one width).
inline constexpr double ScreenBesideWithin = 1.5 * MarkerWidth;
inline constexpr double ScreenPastWithin = 2 * MarkerWidth;
inline constexpr double ScreenStaysWithin = 0.5 * MarkerWidth;
inline constexpr double ScreenOnWayWithin = MarkerWidth;
// A shot: the ball's centre ends at most this far from a rim's centre (a
// little over a metre on the board) with nobody holding it. There a player
// holds the ball only when it touches his disc (a catch under the basket)
// or moves with him (a drive): players waiting beside the rim for the
// rebound hold nothing.
inline constexpr double RimReach = 375;
inline constexpr double TouchingReach = PlayerCentre + BallCentre;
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

// Whether the ball goes with `player` from a to b: he moves at least a
// disc, the ball's displacement is his within DribbleTolerance, and the
// ball is within DribbleReach of him in both frames.
[[nodiscard]] bool MovesWith(const ClassFrame &a, const ClassFrame &b, int player);

// Whether the ball in `frame` is within `player`'s reach: at most
// BallReach from him (TouchingReach at a rim), or moving with him from
// `previous` or on to `next` (either may be null).
[[nodiscard]] bool InReach(const ClassFrame &frame, int player, const ClassFrame *previous, const ClassFrame *next);

// The possession in `frame`, the one before being `before`, with the frames
// around it when there are (`previous`, `next`). Possession passes only by
// a pass or a hand-off: the holder keeps the ball while it is within his
// reach, even with a defender touching him, unless the ball has moved since
// `previous` (and not with him) and a team-mate is nearer to it and has it
// within BallReach (a hand-off): a screener who steps next to a standing
// holder takes nothing. A ball out of the holder's reach goes to the
// nearest player who has it within reach of the team in possession, else
// to the nearest of the other team, else to nobody (in flight). Ties go to
// the first in the board's order.
[[nodiscard]] Possession PossessionIn(const ClassFrame &frame, const Possession &before,
                                      const ClassFrame *previous = nullptr, const ClassFrame *next = nullptr);

// The holder dribbles from a to b: the same player has the ball in both.
[[nodiscard]] bool Carried(const Possession &inA, const Possession &inB);

// The ball changes hands between team-mates whose centres are within
// HandOffWithin of each other in b.
[[nodiscard]] bool IsHandOff(const ClassFrame &b, const Possession &inA, const Possession &inB);

// The rim whose centre is within RimReach of the ball in `frame`.
[[nodiscard]] std::optional<QPointF> AtRim(const ClassFrame &frame);

// The rim the ball is shot at: it ends within RimReach of a rim in b and
// nobody holds it.
[[nodiscard]] std::optional<QPointF> ShotAt(const ClassFrame &b, const Possession &inB);

// The defender of `player` in `frame`: the nearest player of the other team
// (the first in the board's order on a tie).
[[nodiscard]] int DefenderOf(const ClassFrame &frame, int player);

// A screen: the team-mate who uses it and the defender it is set on.
struct Screen {
    int user = 0;
    int defender = 0;

    friend bool operator==(const Screen &, const Screen &) = default;
};

// The screen `screener` sets for a team-mate's move from b to c. Only the
// team in possession (`team`) screens. The screener stays (moves less than
// ScreenStaysWithin); the user is a team-mate who runs or dribbles at least
// a disc, his path coming within ScreenPastWithin of the screener and
// ending at least half a width farther away than that (he goes on past or
// away, not up to him); the screened defender is the user's defender
// (DefenderOf) in `guarded`, the frame before the screener came there (b
// when null): in b the screener's own man, trailing him, may stand nearer
// to the user. The defender is within ScreenBesideWithin of the screener in
// b or c, and the screener stands on his straight way from where he is in b
// to where the user ends (within ScreenOnWayWithin of it). The user whose
// path comes nearest.
[[nodiscard]] std::optional<Screen> ScreenSetBy(const ClassFrame &b, const ClassFrame &c, int screener, Team team,
                                                const ClassFrame *guarded = nullptr);

enum class Symbol {
    Run,        // a solid arrow
    Dribble,    // a zigzag arrow
    Pass,       // a dashed arrow of the ball
    Screen,     // a solid line ending in a bar across it
    HandOff,    // two short bars at the meeting point
    Shot,       // a double arrow of the ball into the basket
};

// One symbol of a move. `path` runs from where the marker is to where it
// goes (for a standing screen a short stroke towards the screened
// defender). `bar` is a screen's bar, facing the screened defender's way,
// or the line across which a hand-off's mark stands, centred on the
// meeting point.
struct Mark {
    int marker = 0;
    Symbol symbol = Symbol::Run;
    bool defence = false;   // the team not in possession: lighter, underneath
    bool standing = false;  // a standing screener's stroke, not a way travelled
    Curve path;
    QLineF bar;
    std::optional<Screen> screen = std::nullopt;   // a screen's user and screened defender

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
