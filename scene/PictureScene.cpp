#include "scene/PictureScene.h"

#include "scene/CourtDrawing.h"
#include "scene/PictureMarkers.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>

namespace scene {

namespace {

const PlayerPose &playerOf(const Pose &pose, int m)
{
    return m < 5 ? pose.red[m] : pose.black[m - 5];
}

} // namespace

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
    painter.save();
    painter.setClipRect(view.deviceRect(), Qt::IntersectClip);
    PaintPictureCourt(painter, view);
    if (overlays.underMarkers)
        overlays.underMarkers(painter, view);
    // Each number with its disc, so that a disc drawn later over another
    // covers that one's number too; the ball last, as on the board, and
    // over it again the number of each disc it lies on, so that the ball
    // in a player's hands never hides whose hands they are.
    const auto number = [&](int m, const PlacedMarker &placed) {
        PaintPlayerNumber(painter, placed.centre, view.scale, m < 5 ? PictureRed : PictureBlack,
                          QString::number(m % 5 + 1), placed.away);
    };
    for (int i = 0; i < 5; ++i)
        for (const int m : {i, i + 5}) {
            if (leftOut[m])
                continue;
            const PlacedMarker placed = PlaceMarker(view, pose, m);
            const PlayerPose &who = playerOf(pose, m);
            const std::optional<double> angle = who.angle ? std::optional(view.shownAngle(*who.angle)) : std::nullopt;
            PaintPlayerMark(painter, placed.centre, view.scale, m < 5 ? PictureRed : PictureBlack, angle, placed.away);
            number(m, placed);
        }
    if (!leftOut[reading::BallMarker]) {
        const PlacedMarker ball = PlaceMarker(view, pose, reading::BallMarker);
        PaintBallMark(painter, ball.centre, view.scale, ball.away, view.turn);
        const double touching = (PlayerRadius + BallRadius) * view.scale;
        for (int m = 0; m < reading::BallMarker; ++m)
            if (const PlacedMarker placed = PlaceMarker(view, pose, m);
                !leftOut[m] && QLineF(placed.centre, ball.centre).length() < touching)
                number(m, placed);
    }
    if (overlays.overMarkers)
        overlays.overMarkers(painter, view);
    painter.restore();
}

} // namespace scene
