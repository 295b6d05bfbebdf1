/*
 * Builds pairs of frames, asks the movement code which arrow each marker earns between them, and
 * compares the answer with a readable line such as "R1 dribbled, R2 moved". The data rows carry
 * functions that edit a copy of one starting frame, so a row states just what changes. Further
 * tests pin down the arrows' end points and colours, how near a player must be to hold the ball,
 * and the answer for single markers. Markers are plain indices: red from 0, black from 5, then the
 * ball.
 */
#include "export/Movement.h"

#include "model/ClassFrame.h"
#include "scene/BoardScene.h"

#include <QtTest>

#include <functional>

using FrameEdit = std::function<void(ClassFrame &)>;
// Test data columns travel through QVariant, so the function type has to be a known metatype
// before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(FrameEdit)

using movement::MovementKind;

namespace {

// Turns a marker index into the frame's own numbering, which starts at 1 for both teams: marker 2
// writes red 3, marker 6 writes black 2. The ball is tested first, because its index would
// otherwise fall into the black branch.
void place(ClassFrame &f, int marker, float x, float y)
{
    if (marker == movement::BallMarker) {
        f.PutBall_x(x);
        f.PutBall_y(y);
    } else if (marker < 5) {
        f.PutRED_x(marker + 1, x);
        f.PutRED_y(marker + 1, y);
    } else {
        f.PutBLK_x(marker - 4, x);
        f.PutBLK_y(marker - 4, y);
    }
}

// Markers by name.
constexpr int R1 = 0, R2 = 1, R3 = 2, B2 = 6, Ball = movement::BallMarker;

// The ball beside a player at (x, y): its centre 200 twips right of the
// player's, 30 below, well within reach.
void withBall(ClassFrame &f, int player, float x, float y)
{
    place(f, player, x, y);
    // Positions are top left corners, with the centre 180 further on for a player and 150 for the
    // ball. A player at (3000, 4000) has his centre at (3180, 4180); the ball goes to (3230,
    // 4060), centre (3380, 4210), about 202 twips away.
    place(f, Ball, x + 180 + 200 - 150, y + 180 + 30 - 150);
}

// A frame with red 1 holding the ball in midcourt and red 2 on the wing.
ClassFrame start()
{
    ClassFrame f;
    withBall(f, R1, 3000, 4000);
    place(f, R2, 1000, 2500);
    place(f, R3, 4500, 2500);
    return f;
}

// The remainder restarts the count for each team: marker 6 gives 6 % 5 + 1 = 2, so "B2".
QString nameOf(int marker)
{
    if (marker == Ball)
        return QStringLiteral("ball");
    return (marker < 5 ? QStringLiteral("R%1") : QStringLiteral("B%1")).arg(marker % 5 + 1);
}

QString kindOf(MovementKind kind)
{
    switch (kind) {
    case MovementKind::Still: return QStringLiteral("still");
    case MovementKind::Moved: return QStringLiteral("moved");
    case MovementKind::Passed: return QStringLiteral("passed");
    case MovementKind::Dribbled: return QStringLiteral("dribbled");
    }
    // A kind outside the enum gives an empty word, which matches no expected text.
    return {};
}

// Keeps the order of the list, so the comparisons check the order of the arrows as well as their
// kinds.
QString described(const QList<movement::Arrow> &arrows)
{
    QStringList parts;
    for (const movement::Arrow &arrow : arrows)
        parts.append(nameOf(arrow.marker) + ' ' + kindOf(arrow.kind));
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Which arrow each marker gets from one frame to the next.
class TestMovement : public QObject {
    Q_OBJECT
private slots:
    void arrowsBetween_followThePlay_data();
    void arrowsBetween_followThePlay();
    void arrows_runBetweenTheMarkersCentresInTheirColours();
    void holder_isTheNearestPlayerWithinOneMarker_data();
    void holder_isTheNearestPlayerWithinOneMarker();
    void classify_answersForEveryMarker();
};

void TestMovement::arrowsBetween_followThePlay_data()
{
    QTest::addColumn<FrameEdit>("next");
    QTest::addColumn<QString>("arrows");
    QTest::newRow("nothing moves: no arrow") << FrameEdit([](ClassFrame &) {}) << QString();
    QTest::newRow("a player runs: solid") << FrameEdit([](ClassFrame &f) { place(f, R2, 1600, 1800); })
                                          << QStringLiteral("R2 moved");
    // The diagonal step of 10 and 10 is about 14 twips and counts as still, while the 16 of the
    // next row counts as a move.
    QTest::newRow("a few twips is standing still") << FrameEdit([](ClassFrame &f) { place(f, R2, 1010, 2490); })
                                                   << QString();
    QTest::newRow("just over the threshold moves") << FrameEdit([](ClassFrame &f) { place(f, R2, 1016, 2500); })
                                                   << QStringLiteral("R2 moved");
    QTest::newRow("ball passed to a still player: dashed")
        << FrameEdit([](ClassFrame &f) { place(f, Ball, 1200, 2600); }) << QStringLiteral("ball passed");
    QTest::newRow("player with the ball moves: zigzag, no ball arrow")
        << FrameEdit([](ClassFrame &f) { withBall(f, R1, 3500, 2800); }) << QStringLiteral("R1 dribbled");
    // The ball itself shifts by 130 and 60 twips here, but its centre stays about 114 from red
    // 1's, so the holder is unchanged and his standing still decides.
    QTest::newRow("ball still with a player who stands still: no arrow")
        << FrameEdit([](ClassFrame &f) { place(f, Ball, 3000 + 100, 4000 + 120); }) << QString();
    QTest::newRow("pass while the passer cuts")
        << FrameEdit([](ClassFrame &f) {
               place(f, R1, 3800, 3000);
               place(f, Ball, 1200, 2600);
           })
        << QStringLiteral("R1 moved, ball passed");
    QTest::newRow("pass to a player running onto it")
        << FrameEdit([](ClassFrame &f) { withBall(f, R3, 4000, 2000); }) << QStringLiteral("R3 moved, ball passed");
    // Red 1 stays put, yet loses the ball: its centre lands at (3480, 4510), about 446 twips from
    // his and beyond the reach of 375.
    QTest::newRow("defender steals: the ball goes to another team's player")
        << FrameEdit([](ClassFrame &f) { withBall(f, B2, 3100, 4300); }) << QStringLiteral("B2 moved, ball passed");
    QTest::newRow("shot: the ball leaves every player") << FrameEdit([](ClassFrame &f) { place(f, Ball, 3000, 600); })
                                                        << QStringLiteral("ball passed");
    QTest::newRow("everyone moves, the holder dribbles")
        << FrameEdit([](ClassFrame &f) {
               withBall(f, R1, 3000, 5000);
               place(f, R2, 1000, 3500);
               place(f, R3, 4500, 3500);
           })
        << QStringLiteral("R1 dribbled, R2 moved, R3 moved");
}

void TestMovement::arrowsBetween_followThePlay()
{
    QFETCH(FrameEdit, next);
    QFETCH(QString, arrows);
    const ClassFrame a = start();
    // Starting from a copy leaves the markers a row doesn't touch exactly equal, so they can't add
    // arrows to the list.
    ClassFrame b = a;
    next(b);
    QCOMPARE(described(movement::ArrowsBetween(a, b)), arrows);
}

void TestMovement::arrows_runBetweenTheMarkersCentresInTheirColours()
{
    ClassFrame a;
    place(a, R1, 1000, 2000);
    place(a, B2, 4000, 6000);
    place(a, Ball, 2500, 4000);
    ClassFrame b = a;
    place(b, R1, 1300, 2400);
    // Black 2 arrives with the ball but didn't hold it before, so he is expected to have moved,
    // not dribbled. The ball gets its own arrow, ending at 3230 + 150 = 3380 across and 5060 + 150
    // = 5210 down.
    withBall(b, B2, 3000, 5000);
    const QList<movement::Arrow> arrows = movement::ArrowsBetween(a, b);
    QCOMPARE(arrows.size(), 3);
    QCOMPARE(arrows[0], (movement::Arrow{R1, MovementKind::Moved, {1180, 2180}, {1480, 2580}, scene::RedTeam}));
    QCOMPARE(arrows[1], (movement::Arrow{B2, MovementKind::Moved, {4180, 6180}, {3180, 5180}, scene::BlackTeam}));
    QCOMPARE(arrows[2], (movement::Arrow{Ball, MovementKind::Passed, {2650, 4150}, {3380, 5210}, movement::BallBrown}));
    QCOMPARE(movement::BallBrown, QColor(128, 64, 0));
}

void TestMovement::holder_isTheNearestPlayerWithinOneMarker_data()
{
    QTest::addColumn<FrameEdit>("edit");
    QTest::addColumn<int>("holder");   // -1: loose
    QTest::newRow("line-up: the ball is loose") << FrameEdit([](ClassFrame &) {}) << -1;
    QTest::newRow("centres 375 apart: with the player") << FrameEdit([](ClassFrame &f) {
        place(f, R3, 2000, 2000);
        place(f, Ball, 2000 + 180 + 375 - 150, 2000 + 180 - 150);
    }) << R3;
    QTest::newRow("centres 376 apart: loose") << FrameEdit([](ClassFrame &f) {
        place(f, R3, 2000, 2000);
        place(f, Ball, 2000 + 180 + 376 - 150, 2000 + 180 - 150);
    }) << -1;
    // The ball's centre is at x 2380, 200 from red 3 at 2180 and 100 from black 2 at 2480, so the
    // later marker wins by distance.
    QTest::newRow("two within reach: the nearer") << FrameEdit([](ClassFrame &f) {
        place(f, R3, 2000, 2000);
        place(f, B2, 2300, 2000);
        place(f, Ball, 2000 + 180 + 200 - 150, 2000 + 180 - 150);
    }) << B2;
    // With the ball's centre at x 2330 both players are 150 away, and the lower marker index wins.
    QTest::newRow("two at the same distance: the first") << FrameEdit([](ClassFrame &f) {
        place(f, R3, 2000, 2000);
        place(f, B2, 2300, 2000);
        place(f, Ball, 2000 + 180 + 150 - 150, 2000 + 180 - 150);
    }) << R3;
}

void TestMovement::holder_isTheNearestPlayerWithinOneMarker()
{
    QFETCH(FrameEdit, edit);
    QFETCH(int, holder);
    ClassFrame f;
    edit(f);
    // A loose ball comes back as an empty optional; -1 stands for it because no marker has that
    // index.
    QCOMPARE(movement::HolderOf(f).value_or(-1), holder);
}

void TestMovement::classify_answersForEveryMarker()
{
    const ClassFrame a = start();
    ClassFrame b = a;
    withBall(b, R1, 3500, 2800);
    QCOMPARE(movement::Classify(a, b, R1), MovementKind::Dribbled);
    // The ball has changed place, but its move belongs to the dribbler's arrow, so it reports
    // still.
    QCOMPARE(movement::Classify(a, b, Ball), MovementKind::Still);
    for (int marker = 1; marker < Ball; ++marker)
        QCOMPARE(movement::Classify(a, b, marker), MovementKind::Still);
}

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestMovement)
#include "test_movement.moc"
