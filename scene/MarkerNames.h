#pragma once

#include "scene/PlayView.h"
#include "scene/Pose.h"
#include "scene/View.h"

#include <QString>

#include <array>

class FrameStore;
class QPainter;

// The players' and the ball's names as the pictures show them: beside each
// marker that has one of its own (not "No.n" nor "Ball"), on the free side
// of its disc (SceneDrawing.h).
namespace scene {

// Indexed like the markers (PlayView.h): red 1..5 are 0..4, black 5..9,
// the ball 10. An empty name is not drawn.
using MarkerNames = std::array<QString, MarkerCount>;

// The play's own names (frame 1's, the data file's), the start-up ones empty,
// control and direction characters as spaces (datafile/TextRule.h).
[[nodiscard]] MarkerNames NamesOf(const FrameStore &store);
[[nodiscard]] bool AnyName(const MarkerNames &names);

} // namespace scene
