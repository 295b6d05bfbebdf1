#pragma once

#include "scene/Pose.h"

class ClassFrame;

namespace scene {

// The board at moment t (0..1, clamped) on the way from frame a to frame b,
// for smooth playback. Each marker goes straight from its place in a to its
// place in b, easing in and out; each player turns the shorter way round,
// clockwise when both ways are equal (6 steps). t = 0 and t = 1 give
// PoseOf(a) and PoseOf(b) exactly, and a marker that stands still in both
// frames stands exactly still in between. A player whose facing is outside
// 0..11 in either frame shows no line for 0 < t < 1: there is no way to turn.
[[nodiscard]] Pose Between(const ClassFrame &a, const ClassFrame &b, double t);

// Ease in and out: 0 at 0, 1 at 1, flat at both ends.
[[nodiscard]] double Eased(double t);

} // namespace scene
