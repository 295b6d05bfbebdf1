#pragma once

#include "reading/Notation.h"

// How fast the players run through a move, against what a player can run.
namespace reading {

// The board's scale: the court's 28 m are drawn 9600 twips long and its
// 15 m 5040 twips wide (343 and 336 twips a metre).
inline constexpr double TwipsPerMetre = 340;
// No player runs faster than this at one second per frame (a sprinter's
// top speed is about 10 m/s; a player with the ball or changing direction,
// well under).
inline constexpr double FastestRun = 8;   // metres a second

// The fastest any player goes in `move` on its path (PathOf), in twips per
// move: a run that starts and stops eases, so a lone straight run peaks at
// 1.5 times its length.
[[nodiscard]] double PeakSpeed(const Move &move);
// A move glides at most this many times a frame's time: a marker that a
// hand-made play moves across the court in one frame is not a run to slow
// down to a player's pace, and the play keeps its rhythm.
inline constexpr double LongestStretch = 2;
// How many times a frame's time the move takes so that nobody runs faster
// than FastestRun at one second per frame: 1, or more for a long run, up to
// LongestStretch.
[[nodiscard]] double GlideStretch(const Move &move);

} // namespace reading
