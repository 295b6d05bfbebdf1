#pragma once

#include "reading/Notation.h"
#include "scene/CourtView.h"
#include "scene/Pose.h"

#include <QPointF>
#include <QSizeF>

#include <array>

class FrameStore;

// Which view of the court the pictures of frames first..last show, and
// which markers they leave out.
namespace scene {

// Markers in the board's order (Notation.h): red 1..5 are 0..4, black
// 1..5 are 5..9, the ball is BallMarker, 10.
inline constexpr int MarkerCount = reading::BallMarker + 1;
using MarkerSet = std::array<bool, MarkerCount>;

// The centre of a marker's disc in board pixels (a frame holds its image's
// top-left).
[[nodiscard]] QPointF MarkerCentre(const Pose &pose, int marker);

// The markers that stand on their start-up spot (frame 0's) in every frame
// first..last, where that spot is beside the court, outside its lines: the
// bench column, and the ball while nobody has touched it.
[[nodiscard]] MarkerSet BenchMarkers(const FrameStore &store, int first, int last);

struct PlayView {
    CourtView view;
    MarkerSet leftOut{};   // not drawn at all: the bench column of a half view

    friend bool operator==(const PlayView &, const PlayView &) = default;
};

// The view `asked` for, or with Court::Auto the one that suits the play:
// a half court when every marker but the bench column stays on that side
// of the centre line in every frame (the upper half first), otherwise the
// full court, turned landscape when `picture` is wider than tall. A half
// view leaves the bench column out. The region then grows to show every
// marker it keeps whole; one on the other side of a half court's centre
// line is drawn at the view's edge (see PictureScene.h).
[[nodiscard]] PlayView ChoosePlayView(const FrameStore &store, int first, int last, Court asked, QSizeF picture);

} // namespace scene
