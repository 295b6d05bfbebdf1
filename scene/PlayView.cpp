/*
 * Chooses the court view for a range of frames and the markers it leaves out. Bench markers are
 * found first, since they neither rule out a half court nor appear in one. The view is then picked
 * from the poses of the range and widened disc by disc, with the ball measured where it is drawn
 * rather than where it lies.
 */
#include "scene/PlayView.h"

#include "model/FrameStore.h"
#include "scene/PictureMarkers.h"
#include "scene/SceneDrawing.h"

#include <QLineF>

#include <algorithm>

namespace scene {

namespace {

QRectF discOf(QPointF centre, int marker)
{
    const double r = (marker == reading::BallMarker ? BallRadius : PlayerRadius) + OutlineWidth;
    return {centre.x() - r, centre.y() - r, 2 * r, 2 * r};
}

// Where the pictures draw the ball: beside the disc it lies on
// (SceneDrawing.h), the nearest one.
QPointF shownBall(const Pose &pose, const MarkerSet &leftOut)
{
    const QPointF ball = MarkerCentre(pose, reading::BallMarker);
    std::optional<int> on;
    // Starts at the distance where ball and disc just touch, so a player further off never counts;
    // a ball clear of all discs stays put.
    double nearest = PlayerRadius + BallRadius + OutlineWidth;
    for (int m = 0; m < reading::PlayerCount; ++m)
        if (const double d = QLineF(ball, MarkerCentre(pose, m)).length(); !leftOut[m] && d < nearest) {
            on = m;
            nearest = d;
        }
    return on ? BallBeside(ball, MarkerCentre(pose, *on)) : ball;
}

bool sameSpot(QPointF a, QPointF b)
{
    // Half a pixel of slack on each axis absorbs rounding between twips and pixels.
    return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5;
}

} // namespace

QPointF MarkerCentre(const Pose &pose, int marker)
{
    if (marker == reading::BallMarker)
        return BoardPixels(pose.ball.x + reading::BallCentre, pose.ball.y + reading::BallCentre);
    // Marker 7, for example, is black[2].
    const PlayerPose &p = marker < 5 ? pose.red[marker] : pose.black[marker - 5];
    return BoardPixels(p.x + reading::PlayerCentre, p.y + reading::PlayerCentre);
}

MarkerSet BenchMarkers(const FrameStore &store, int first, int last)
{
    const Pose lineUp = PoseOf(store.Frames(0));
    MarkerSet bench{};
    for (int m = 0; m < MarkerCount; ++m)
        bench[m] = !CourtBounds.contains(MarkerCentre(lineUp, m));
    for (int n = first; n <= last; ++n) {
        const Pose pose = PoseOf(store.Frames(n));
        // The flag can only be cleared, so a marker that leaves its spot and later returns is no
        // longer on the bench.
        for (int m = 0; m < MarkerCount; ++m)
            bench[m] = bench[m] && sameSpot(MarkerCentre(pose, m), MarkerCentre(lineUp, m));
    }
    return bench;
}

PlayView ChoosePlayView(const FrameStore &store, int first, int last, Court asked, QSizeF picture)
{
    first = std::clamp(first, int(FrameStore::FirstFrame), int(FrameStore::LastFrame));
    // Clamped from the already clamped first, so at least one frame remains: 5 to 2 becomes 5 to
    // 5.
    last = std::clamp(last, first, int(FrameStore::LastFrame));
    const MarkerSet bench = BenchMarkers(store, first, last);
    std::vector<Pose> poses;
    for (int n = first; n <= last; ++n)
        poses.push_back(PoseOf(store.Frames(n)));

    const auto keeps = [&](const CourtView &view) {
        for (const Pose &pose : poses)
            for (int m = 0; m < MarkerCount; ++m)
                if (!bench[m] && !view.holds(MarkerCentre(pose, m)))
                    return false;
        return true;
    };
    Court court = asked;
    if (court == Court::Auto) {
        // Top is tried first and wins when both halves would hold the play.
        if (keeps(ViewOf(Court::Top)))
            court = Court::Top;
        else if (keeps(ViewOf(Court::Bottom)))
            court = Court::Bottom;
        else
            court = picture.width() > picture.height() ? Court::Landscape : Court::Full;
    }

    PlayView chosen{ViewOf(court), {}};
    const bool half = court == Court::Top || court == Court::Bottom;
    // Must be set before the loop below, which skips left-out markers and lets shownBall ignore
    // their discs.
    if (half)
        chosen.leftOut = bench;
    // Whole discs with their outline are passed, not centres, so a marker near the edge is not
    // cut.
    for (const Pose &pose : poses)
        for (int m = 0; m < MarkerCount; ++m)
            if (!chosen.leftOut[m])
                chosen.view = chosen.view.showing(discOf(m == reading::BallMarker ? shownBall(pose, chosen.leftOut)
                                                                         : MarkerCentre(pose, m),
                                                         m));
    return chosen;
}

} // namespace scene
