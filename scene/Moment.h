#pragma once

#include "scene/Curve.h"
#include "scene/Pose.h"

class ClassFrame;

namespace scene {

struct Move;

// The board at moment t (0..1, clamped) of `move`, for playback and video.
// Each player follows its path (PathOf): straight and eased in and out
// when the move stands alone, on through a frame without stopping when the
// player also moves in the move before or after. The ball goes with its
// holder when the holder keeps it. Each player
// turns the shorter way round, clockwise when both ways are equal (6
// steps). A ball in flight (a pass, a shot) goes straight at a constant
// speed. t = 0 and t = 1 give PoseOf(a) and PoseOf(b) exactly, and a
// marker that stands still in both frames stands exactly still in between.
// A player whose facing is outside 0..11 in either frame shows no line for
// 0 < t < 1: there is no way to turn.
[[nodiscard]] Pose Between(const Move &move, double t);

// A move on its own, with nothing before or after it.
[[nodiscard]] Pose Between(const ClassFrame &a, const ClassFrame &b, double t);

// The board's scale: the court's 28 m are drawn 9600 twips long and its
// 15 m 5040 twips wide (343 and 336 twips a metre).
inline constexpr double TwipsPerMetre = 340;
// No player runs faster than this at one second per frame (a sprinter's
// top speed is about 10 m/s; a player with the ball or changing direction,
// well under).
inline constexpr double FastestRun = 8;   // metres a second

// The fastest any player goes in `move`, in twips per move: a run that
// starts and stops eases, so a lone straight run peaks at 1.5 times its
// length.
[[nodiscard]] double PeakSpeed(const Move &move);
// How many times a frame's time the move takes so that nobody runs faster
// than FastestRun at one second per frame: 1, or more for a long run.
[[nodiscard]] double GlideStretch(const Move &move);

} // namespace scene
