#include "scene/PictureScene.h"

#include "scene/PictureMarkers.h"

#include <algorithm>

namespace scene {

PlacedMarker PlaceMarker(const View &view, const Pose &pose, int m)
{
    const QPointF board = MarkerCentre(pose, m);
    if (view.region.contains(board))
        return {view.toDevice(board), false};
    const double r = (m == reading::BallMarker ? BallRadius : PlayerRadius) + OutlineWidth;
    const QRectF inside = view.region.adjusted(r, r, -r, -r);
    const QPointF edge(std::clamp(board.x(), inside.left(), std::max(inside.left(), inside.right())),
                       std::clamp(board.y(), inside.top(), std::max(inside.top(), inside.bottom())));
    return {view.toDevice(edge), true};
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
