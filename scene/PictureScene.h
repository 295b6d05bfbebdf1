#pragma once

#include "scene/PlayView.h"
#include "scene/Pose.h"
#include "scene/SceneDrawing.h"
#include "scene/View.h"

class QPainter;

// The court and the markers of an exported picture through a view: what the
// video, the GIF, the picture, the storyboard and the presenting view draw.
namespace scene {

// The court, the under-overlay, the ten players each with its number (the
// defence under the attack, red the attack, both filled) and the ball as
// PictureMarkers.h draws them, then the over-overlay; all clipped to the
// view: the scene of SceneDrawing.h without notation or names. Markers in
// `leftOut` are not drawn. A marker whose centre lies outside the view's
// region is drawn "away": at the nearest place inside the region's edge, as
// a ring.
void PaintPictureScene(QPainter &painter, const View &view, const Pose &pose, const MarkerSet &leftOut = {},
                       const Overlays &overlays = {});

// Where marker `m` of `pose` is drawn (device pixels) and whether it is
// away, for tests and for overlays that point at markers.
[[nodiscard]] PlacedMarker PlaceMarker(const View &view, const Pose &pose, int m);

} // namespace scene
