/*
 * Passes a pose to the shared scene drawing: DrawScene lays out the pose, the left-out markers and
 * a filled defence, and PaintSceneDrawing paints the result with the overlays.
 */
#include "scene/PictureScene.h"

namespace scene {

PlacedMarker PlaceMarker(const View &view, const Pose &pose, int m)
{
    return PlaceAt(view, MarkerCentre(pose, m), m);
}

void PaintPictureScene(QPainter &painter, const View &view, const Pose &pose, const MarkerSet &leftOut,
                       const Overlays &overlays)
{
    SceneContent content;
    content.pose = pose;
    content.leftOut = leftOut;
    content.defence = DefenceStyle::Filled;
    PaintSceneDrawing(painter, DrawScene(view, content), overlays);
}

} // namespace scene
