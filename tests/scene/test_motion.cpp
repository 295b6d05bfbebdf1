/*
 * Checks scene::PoseAt, which places markers along the paths that reading::PlayReading derives
 * from a whole play. A play is built from edit steps, wrapped in a PlayReading and sampled at many
 * moments; a speed is measured as the distance between two close samples. Frames are numbered from
 * 1, and PoseAt(reading, f, t) covers the move from frame f to f + 1. Two demands meet here:
 * running markers pass through frames smoothly and without overshooting, while frame ends and
 * standing markers match the frames bit for bit.
 */
#include "PlayBuilder.h"

#include "reading/PlayReading.h"
#include "scene/Moment.h"

#include <QtTest>

#include <bit>
#include <cstdint>

using namespace playbuilder;

namespace {

// Compares bits, so even the smallest rounding drift fails.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool same(const scene::Pose &a, const scene::Pose &b)
{
    const auto samePlayer = [](const scene::PlayerPose &p, const scene::PlayerPose &q) {
        return same(p.x, q.x) && same(p.y, q.y) && p.angle == q.angle;
    };
    for (int i = 0; i < 5; ++i)
        if (!samePlayer(a.red[i], b.red[i]) || !samePlayer(a.black[i], b.black[i]))
            return false;
    return same(a.ball.x, b.ball.x) && same(a.ball.y, b.ball.y);
}

// Poses hold a marker's corner. Adding PlayerCentre gives its centre, the coordinates in which the
// places are put and the reading's curves run.
QPointF red2(const scene::Pose &pose)
{
    return {pose.red[1].x + reading::PlayerCentre, pose.red[1].y + reading::PlayerCentre};
}

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

// Red 2 runs through `places`, one frame each.
reading::PlayReading running(const QList<QPointF> &places)
{
    QList<Step> steps;
    // The lambda copies p, since the steps run after the loop has ended and a reference would
    // dangle.
    for (QPointF p : places)
        steps.append([p](ClassFrame &f) { put(f, R2, p.x(), p.y()); });
    return reading::PlayReading(play(steps));
}

} // namespace

// Playback's and video's motion: the markers follow the notation's paths,
// on through frames without stopping, easing only where they start and stop.
class TestMotion : public QObject {
    Q_OBJECT
private slots:
    void straightRun_passesTheMiddleFrameWithoutStopping();
    void curvedRun_keepsDirectionAndSpeedThroughAFrame();
    void longStepThenShort_doesNotOvershoot();
    void ends_giveTheFramesExactly();
    void standingMarker_staysBitForBit();
    void dribbledBall_staysWithTheHolderOnTheCurve();
};

void TestMotion::straightRun_passesTheMiddleFrameWithoutStopping()
{
    const reading::PlayReading reading = running({{1180, 5000}, {2180, 5000}, {3180, 5000}});
    // Distance over a hundredth of a move, divided by h, gives a speed per move. A steady run over
    // these 1000-twip steps would give 1000.
    const double h = 0.01;
    // Twips per move just before and just after frame 2's place.
    const double before = distance(red2(scene::PoseAt(reading, 1, 1 - h)), red2(scene::PoseAt(reading, 2, 0))) / h;
    // Starts from frame 2 at t = 0, the same place that frame 1 reaches at t = 1, so the two
    // speeds meet at one point.
    const double after = distance(red2(scene::PoseAt(reading, 2, 0)), red2(scene::PoseAt(reading, 2, h))) / h;
    QVERIFY2(before > 950 && after > 950, qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
    // Stopping is ruled out above; this rules out a jump in speed at the frame.
    QVERIFY(std::abs(before - after) < 20);
    // It starts from rest and comes to rest.
    QVERIFY(distance(red2(scene::PoseAt(reading, 1, 0)), red2(scene::PoseAt(reading, 1, h))) / h < 30);
    QVERIFY(distance(red2(scene::PoseAt(reading, 2, 1 - h)), red2(scene::PoseAt(reading, 2, 1))) / h < 30);
    // Always forwards, never back.
    double x = 1180;
    // Starts at step 1 because the comparison is strict: t = 0 of the second move is the place
    // already reached at t = 1 of the first.
    for (int frame : {1, 2})
        for (int step = 1; step <= 50; ++step) {
            const double now = red2(scene::PoseAt(reading, frame, step / 50.0)).x();
            QVERIFY(now > x);
            x = now;
        }
}

void TestMotion::curvedRun_keepsDirectionAndSpeedThroughAFrame()
{
    const reading::PlayReading reading = running({{1180, 2680}, {1780, 1980}, {2780, 1780}});
    const reading::Curve in = reading::PathOf(reading.MoveFrom(1), R2);
    const reading::Curve out = reading::PathOf(reading.MoveFrom(2), R2);
    // Equal velocity vectors where the curves join mean that neither the direction nor the speed
    // jumps at frame 2.
    QCOMPARE(in.velocityAt(1), out.velocityAt(0));
    // Two zero velocities would also be equal, so the shared one must be a real speed.
    QVERIFY(QLineF(QPointF(), in.velocityAt(1)).length() > 300);
    // Through the frame, not round a corner: the direction lies between the
    // two steps'.
    const QPointF v = in.velocityAt(1);
    // The steps go (600, -700) and (1000, -200). Both head right and up, so a direction between
    // them does too.
    QVERIFY(v.x() > 0 && v.y() < 0);
    // The play has no move before the first or after the second, so the outer ends are at rest.
    QCOMPARE(in.velocityAt(0), QPointF());
    QCOMPARE(out.velocityAt(1), QPointF());
    // The poses follow the path.
    for (double t : {0.2, 0.5, 0.8})
        QVERIFY(distance(red2(scene::PoseAt(reading, 1, t)), in.at(t)) < 0.01);
}

void TestMotion::longStepThenShort_doesNotOvershoot()
{
    // 4000 twips are followed by 100. Carrying the long step's speed through frame 2 would take
    // the marker past 4600 and back again.
    const reading::PlayReading reading = running({{500, 5000}, {4500, 5000}, {4600, 5000}});
    double x = 500;
    for (int frame : {1, 2})
        for (int step = 1; step <= 100; ++step) {
            const double now = red2(scene::PoseAt(reading, frame, step / 100.0)).x();
            // x holds the previous sample, so this demands steady progress as well as the upper
            // limit; 1e-3 absorbs float rounding.
            QVERIFY2(now >= x - 1e-3 && now <= 4600 + 1e-3, qPrintable(QStringLiteral("%1 at %2").arg(now).arg(step)));
            x = now;
        }
}

void TestMotion::ends_giveTheFramesExactly()
{
    const QList<ClassFrame> frames = play({
        [](ClassFrame &f) { with(f, R1, 1000.3, 2000.7); },
        [](ClassFrame &f) {
            with(f, R1, 2000.1, 1500.9);
            put(f, R2, 1234.567, 4321.1);
        },
        [](ClassFrame &f) {
            with(f, R1, 2600.2, 2600.6);
            put(f, R2, 2234.5, 3321.7);
        },
        [](ClassFrame &f) { put(f, R2, 2934.5, 3021.7); },
    });
    const reading::PlayReading reading(frames);
    // Frame numbers start at 1 and the list at 0, so frame f is frames[f - 1]. Each inner frame is
    // reached twice, as the end of one move and the start of the next, and both must give the same
    // bits.
    for (int frame = 1; frame < 4; ++frame) {
        QVERIFY(same(scene::PoseAt(reading, frame, 0), scene::PoseOf(frames[frame - 1])));
        QVERIFY(same(scene::PoseAt(reading, frame, 1), scene::PoseOf(frames[frame])));
    }
    // No move leaves the last frame, so t has no effect there.
    QVERIFY(same(scene::PoseAt(reading, 4, 0.5), scene::PoseOf(frames[3])));   // the last frame stays
}

void TestMotion::standingMarker_staysBitForBit()
{
    // Red 2 runs, stands a move, runs on; red 3 never moves; others run past.
    const QList<ClassFrame> frames = play({
        [](ClassFrame &f) {
            put(f, R2, 1000.1f, 2000.3f);
            put(f, R3, 4321.123f, 987.654f);
        },
        [](ClassFrame &f) {
            put(f, R2, 2000.7f, 2500.9f);
            put(f, R1, 4000, 1000);
        },
        [](ClassFrame &f) { put(f, R1, 3000, 2000); },
        [](ClassFrame &f) {
            // The step before this one does not touch red 2. Each step builds on the previous
            // frame, so red 2 keeps its second place during the move from frame 2 to 3.
            put(f, R2, 3000.2f, 2600.4f);
            put(f, R1, 2000, 2600);
        },
    });
    const reading::PlayReading reading(frames);
    // frames[1] is frame 2, where the stand begins. Red 2 runs both before and after it, so speed
    // carried through either frame would pull the marker off its place during this move.
    const scene::PlayerPose standing = scene::PoseOf(frames[1]).red[1];
    const scene::PlayerPose never = scene::PoseOf(frames[0]).red[2];
    for (int step = 0; step <= 100; ++step) {
        const scene::Pose pose = scene::PoseAt(reading, 2, step / 100.0);
        QVERIFY(same(pose.red[1].x, standing.x) && same(pose.red[1].y, standing.y));
        // Red 3 was put once, in the first step, and is checked over all three moves while others
        // run.
        for (int frame = 1; frame < 4; ++frame) {
            const scene::PlayerPose p = scene::PoseAt(reading, frame, step / 100.0).red[2];
            QVERIFY(same(p.x, never.x) && same(p.y, never.y));
        }
    }
}

void TestMotion::dribbledBall_staysWithTheHolderOnTheCurve()
{
    const QList<ClassFrame> frames = play({
        [](ClassFrame &f) { with(f, R1, 1000, 5000); },
        [](ClassFrame &f) { with(f, R1, 2000, 4000); },
        [](ClassFrame &f) { with(f, R1, 3200, 4400); },
    });
    const reading::PlayReading reading(frames);
    for (int frame : {1, 2})
        for (int step = 0; step <= 20; ++step) {
            const scene::Pose pose = scene::PoseAt(reading, frame, step / 20.0);
            const QPointF holder(pose.red[0].x + reading::PlayerCentre, pose.red[0].y + reading::PlayerCentre);
            const QPointF ball(pose.ball.x + reading::BallCentre, pose.ball.y + reading::BallCentre);
            // The ball sits at an offset of (200, 30) from its holder, about 202.2 twips. Just the
            // length is compared, so the ball may lie in another direction from the holder.
            QVERIFY(std::abs(distance(holder, ball) - distance({}, {200, 30})) < 0.5);
        }
}

QTEST_APPLESS_MAIN(TestMotion)
#include "test_motion.moc"
