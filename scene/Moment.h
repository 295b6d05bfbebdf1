#pragma once

#include "reading/PlayReading.h"
#include "scene/Pose.h"

class ClassFrame;

namespace scene {

using reading::Move;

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

// The board at moment t of the move from `frame` of `play` (clamped into
// its first..last; the last frame itself at any t).
[[nodiscard]] Pose PoseAt(const reading::PlayReading &play, int frame, double t);

} // namespace scene
