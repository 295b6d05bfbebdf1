/*
 * Checks scene::Between, which gives the pose at a share t of the way from one ClassFrame to the
 * next. Each test builds two frames, edits a few markers and compares the resulting pose with
 * worked numbers or with scene::PoseOf of the frames. Places are compared bit for bit where the
 * pose must equal a frame, and with a tolerance where arithmetic comes between. The rules covered
 * are exact ends, eased straight movement, turning the shorter way, and no facing line while
 * either end has a facing outside 0..11.
 */
#include "scene/Moment.h"

#include "model/ClassFrame.h"

#include <QtTest>

#include <bit>
#include <cstdint>
#include <functional>

using Edit = std::function<void(ClassFrame &)>;
// QTest can carry a type in a data column once it is known to the meta-type system;
// addColumn<Edit> and QFETCH(Edit, ...) rely on this.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// QCOMPARE on floats is fuzzy; these compare the bits.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Angles are compared as optionals: two empty ones are equal, an empty one and 0 degrees are not.
bool same(const scene::PlayerPose &a, const scene::PlayerPose &b)
{
    return same(a.x, b.x) && same(a.y, b.y) && a.angle == b.angle;
}

// Bitwise equality is stricter than ==: 0.0 and -0.0 count as different places.
bool same(const scene::Pose &a, const scene::Pose &b)
{
    for (int i = 0; i < 5; ++i)
        if (!same(a.red[i], b.red[i]) || !same(a.black[i], b.black[i]))
            return false;
    return same(a.ball.x, b.ball.x) && same(a.ball.y, b.ball.y);
}

// Starts from a default-constructed frame, so two frames built this way differ just in what their
// edits touch.
ClassFrame framed(const Edit &edit)
{
    ClassFrame f;
    edit(f);
    return f;
}

// Frames number players from 1 and poses index them from 0, so the facing set here is read back as
// red[0].
ClassFrame facing(int rot)
{
    ClassFrame f;
    f.PutRED_rot(1, static_cast<std::int16_t>(rot));
    return f;
}

} // namespace

class TestMoment : public QObject {
    Q_OBJECT
private slots:
    void ends_giveTheFramesExactly_data();
    void ends_giveTheFramesExactly();
    void marker_movesOnAnEasedStraightLine_data();
    void marker_movesOnAnEasedStraightLine();
    void easing_isSymmetric_data();
    void easing_isSymmetric();
    void player_turnsTheShorterWay_data();
    void player_turnsTheShorterWay();
    void facingOutsideTheTwelve_showsNoLineBetween_data();
    void facingOutsideTheTwelve_showsNoLineBetween();
    void unmovedMarker_staysExactlyStill_data();
    void unmovedMarker_staysExactlyStill();
};

void TestMoment::ends_giveTheFramesExactly_data()
{
    QTest::addColumn<Edit>("editA");
    QTest::addColumn<Edit>("editB");
    const Edit none = [](ClassFrame &) {};
    QTest::newRow("same frame") << none << none;
    QTest::newRow("ball moved by thirds") << none << Edit([](ClassFrame &f) {
        f.PutBall_x(1.0f / 3);
        f.PutBall_y(9999.7f);
    });
    QTest::newRow("every player moved and turned") << Edit([](ClassFrame &f) {
        for (int i = 1; i <= 5; ++i) {
            f.PutRED_x(i, 0.1f * i);
            f.PutBLK_y(i, 1e7f / i);
        }
    }) << Edit([](ClassFrame &f) {
        for (int i = 1; i <= 5; ++i) {
            f.PutRED_x(i, 5999.9f - i);
            f.PutBLK_y(i, 0.3f);
            f.RotateNextRED(i);
            // Gives 8 to 12, so black 5 ends with a facing outside 0..11 while the other four stay
            // within it.
            f.PutBLK_rot(i, static_cast<std::int16_t>(7 + i));
        }
    });
    QTest::newRow("outside the board") << Edit([](ClassFrame &f) { f.PutRED_x(2, -12345.6f); })
                                       << Edit([](ClassFrame &f) { f.PutRED_x(2, 98765.4f); });
    QTest::newRow("facing outside 0..11") << Edit([](ClassFrame &f) { f.PutRED_rot(1, 40); }) << none;
}

void TestMoment::ends_giveTheFramesExactly()
{
    QFETCH(Edit, editA);
    QFETCH(Edit, editB);
    const ClassFrame a = framed(editA);
    const ClassFrame b = framed(editB);
    // An interpolation such as a + (b - a) * t can miss b by a rounding step at t = 1, and with
    // values like 1e7 / 3 the bit comparison would show it.
    QVERIFY(same(scene::Between(a, b, 0), scene::PoseOf(a)));
    QVERIFY(same(scene::Between(a, b, 1), scene::PoseOf(b)));
    QVERIFY(same(scene::Between(a, b, -0.5), scene::PoseOf(a)));   // clamped
    QVERIFY(same(scene::Between(a, b, 1.5), scene::PoseOf(b)));
}

void TestMoment::marker_movesOnAnEasedStraightLine_data()
{
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<double>("t");
    QTest::addColumn<float>("expected");
    // Smoothstep: 3t^2 - 2t^3.
    QTest::newRow("midway is half way") << 0.0f << 1000.0f << 0.5 << 500.0f;
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625, hence 156.25 of 1000.
    QTest::newRow("a quarter of the time, less than a quarter of the way") << 0.0f << 1000.0f << 0.25 << 156.25f;
    QTest::newRow("three quarters of the time") << 0.0f << 1000.0f << 0.75 << 843.75f;
    QTest::newRow("backwards midway") << 6000.0f << 2000.0f << 0.5 << 4000.0f;
    QTest::newRow("outside the board, left of it") << -3000.0f << -1000.0f << 0.5 << -2000.0f;
    // The same share of a 14000 move: 6000 + 14000 * 0.15625 = 8187.5. Places off the board are
    // neither clamped nor treated apart.
    QTest::newRow("outside the board, far right") << 6000.0f << 20000.0f << 0.25 << 8187.5f;
}

void TestMoment::marker_movesOnAnEasedStraightLine()
{
    QFETCH(float, from);
    QFETCH(float, to);
    QFETCH(double, t);
    QFETCH(float, expected);
    ClassFrame a;
    ClassFrame b;
    // The same move goes to the ball and to black 4, on different axes, so one call shows both the
    // eased and the unheld, constant-speed motion. At t = 0.25 from 0 to 1000 the player is at
    // 156.25 and the ball at 250.
    a.PutBall_x(from);
    b.PutBall_x(to);
    a.PutBLK_y(4, from);
    b.PutBLK_y(4, to);
    const scene::Pose pose = scene::Between(a, b, t);
    QCOMPARE(pose.black[3].y, expected);
    // Nobody holds the ball: it flies at a constant speed.
    QCOMPARE(pose.ball.x, float(from + (to - from) * t));
    // On the straight line: the other coordinate did not change.
    QVERIFY(same(pose.ball.y, a.GetBall_y()));
}

void TestMoment::easing_isSymmetric_data()
{
    QTest::addColumn<double>("t");
    for (double t : {0.05, 0.1, 0.25, 0.4, 0.5, 0.6, 0.9})
        QTest::addRow("t=%g", t) << t;
}

void TestMoment::easing_isSymmetric()
{
    QFETCH(double, t);
    // For t = 0.25 this is 0.15625 + 0.84375 = 1. The comparison is fuzzy since 1 - t and the
    // cubic both round.
    QVERIFY(qFuzzyCompare(reading::Eased(t) + reading::Eased(1 - t), 1.0));
    ClassFrame a;
    ClassFrame b;
    a.PutRED_x(3, 100);
    b.PutRED_x(3, 4100);
    const float there = scene::Between(a, b, t).red[2].x;
    const float back = scene::Between(b, a, 1 - t).red[2].x;
    // The two directions compute from opposite ends and may round differently, so a tiny
    // difference is allowed; the values themselves run from 100 to 4100.
    QVERIFY2(std::abs(there - back) < 1e-3f, qPrintable(QStringLiteral("%1 vs %2").arg(there).arg(back)));
}

void TestMoment::player_turnsTheShorterWay_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("angle");
    // At t = 0.25 the eased share is 0.15625.
    QTest::newRow("one step clockwise, midway") << 0 << 1 << 0.5 << 15.0;
    // 330 + 4.6875 = 334.6875: the turn heads up through 360 and does not run back through eleven
    // steps.
    QTest::newRow("11 to 0 is one step clockwise") << 11 << 0 << 0.25 << 330 + 30 * 0.15625;
    // Expects 355.3125, not -4.6875, so a turn back past up is reported as a positive angle.
    QTest::newRow("0 to 11 is one step counterclockwise") << 0 << 11 << 0.25 << 360 - 30 * 0.15625;
    // 60 to 270 degrees is 150 back or 210 on. Half of the way back is 75, and 60 - 75 = -15 is
    // reported as 345.
    QTest::newRow("five steps back rather than seven on") << 2 << 9 << 0.5 << 345.0;
    // At exactly 180 degrees neither way is shorter. These three rows pin the choice to clockwise
    // from different starting facings.
    QTest::newRow("half turn goes clockwise, from up") << 0 << 6 << 0.5 << 90.0;
    QTest::newRow("half turn goes clockwise, from right") << 3 << 9 << 0.5 << 180.0;
    QTest::newRow("half turn goes clockwise, through up") << 9 << 3 << 0.25 << 270 + 180 * 0.15625;
    QTest::newRow("same facing stays") << 4 << 4 << 0.5 << 120.0;
}

void TestMoment::player_turnsTheShorterWay()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, t);
    QFETCH(double, angle);
    const std::optional<double> turned = scene::Between(facing(from), facing(to), t).red[0].angle;
    // Dereferencing an empty optional is undefined, so a missing angle must stop the test first.
    QVERIFY(turned.has_value());
    QCOMPARE(*turned, angle);
}

void TestMoment::facingOutsideTheTwelve_showsNoLineBetween_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("from 12") << 12 << 3;
    QTest::newRow("to -1") << 3 << -1;
    QTest::newRow("both outside") << 20 << 20;
}

void TestMoment::facingOutsideTheTwelve_showsNoLineBetween()
{
    QFETCH(int, from);
    QFETCH(int, to);
    const ClassFrame a = facing(from);
    const ClassFrame b = facing(to);
    // These moments lie strictly between the ends, with 0.001 and 0.999 close to them: one facing
    // without an angle is enough to drop the line for the whole move.
    for (double t : {0.001, 0.25, 0.5, 0.999})
        QCOMPARE(scene::Between(a, b, t).red[0].angle, std::optional<double>());
    // The frames themselves show what the board shows.
    QCOMPARE(scene::Between(a, b, 0).red[0].angle, scene::AngleOf(from));
    QCOMPARE(scene::Between(a, b, 1).red[0].angle, scene::AngleOf(to));
}

void TestMoment::unmovedMarker_staysExactlyStill_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::newRow("start place") << 5760.0f << 1080.0f;
    QTest::newRow("awkward fractions") << 0.1f << 1234.567f;
    QTest::newRow("negative, outside the board") << -3.3f << -0.7f;
    QTest::newRow("far outside") << 1e9f << 3e-7f;
    // The sign of zero is part of the check: -0.0 + 0.0 * t gives +0.0, so plain interpolation
    // between equal places would change the bits.
    QTest::newRow("zero") << 0.0f << -0.0f;
}

void TestMoment::unmovedMarker_staysExactlyStill()
{
    QFETCH(float, x);
    QFETCH(float, y);
    ClassFrame a;
    ClassFrame b;
    a.PutBLK_x(2, x);
    a.PutBLK_y(2, y);
    b.PutBLK_x(2, x);
    b.PutBLK_y(2, y);
    b.PutBall_x(0);   // something else moves
    // Runs from 0 to 100 inclusive so that both ends are covered as well.
    for (int step = 0; step <= 100; ++step) {
        const scene::PlayerPose p = scene::Between(a, b, step / 100.0).black[1];
        QVERIFY2(same(p.x, x) && same(p.y, y), qPrintable(QStringLiteral("step %1").arg(step)));
    }
}

// Just values are computed here, so no application object is created.
QTEST_APPLESS_MAIN(TestMoment)
#include "test_moment.moc"
