/*
 * Checks the two turns of a play, the left-right mirror and the half turn to the other basket,
 * against stores built afresh by `freshPlay`. The data slots supply a turn with a marker or a
 * facing and the expected result; the matching slots write it into a frame, run the turn over the
 * whole store and read the frame back. The rows show one rule: a place is reflected and then held
 * at the board's edges, unless the marker stands on its start-up spot. The last two slots check
 * that a second turn undoes the first, and that names, comments and the line-up survive.
 */
#include "model/FrameStore.h"
#include "model/Reflect.h"

#include <QtTest>

#include <functional>

class TestReflect : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its `_data` slot by name and runs it once per row, so the two
    // names must change together.
    void turn_movesAMarker_data();
    void turn_movesAMarker();
    void facings_data();
    void facings();
    void twice_isTheIdentity_data();
    void twice_isTheIdentity();
    void turn_keepsNamesCommentsAndTheLineUp();
};

using Turn = std::function<void(FrameStore &)>;
// `addColumn<Turn>` and `QFETCH` carry the value through Qt's metatype system, which has to know
// the type.
Q_DECLARE_METATYPE(Turn)

static const Turn Mirror = reflect::MirrorLeftRight;
// Held as a `Turn` object rather than a bare function name, so that `<<` deduces the very type the
// column was declared with. This turn reflects both x and y, where `Mirror` leaves y as it is.
static const Turn OtherHalf = reflect::TurnToOtherHalf;

static FrameStore freshPlay()
{
    // The tests rely on two things here: frame 0 is the line-up, and a frame nobody wrote to has
    // its markers on their start-up spots.
    FrameStore store;
    store.CreateFrames();
    return store;
}

// Each turn's table of places before and after, for a player and for the
// ball: a marker that left its start-up spot along its start-up row or
// column (only one coordinate changed) is turned like any other, and only
// the spot itself stays.
void TestReflect::turn_movesAMarker_data()
{
    // The expected places follow from fixed sums. A player's x becomes 5640 - x and the ball's
    // 5700 - x; the half turn also makes y 9960 - y for a player and 10020 - y for the ball. So
    // black 4 at (1000, 2000) goes to (4640, 2000) when mirrored and to (4640, 7960) in the other
    // half.
    QTest::addColumn<Turn>("turn");
    QTest::addColumn<QString>("marker");   // "red 1", "black 4" or "ball"
    QTest::addColumn<QPointF>("before");   // top-left, twips
    QTest::addColumn<QPointF>("after");

    // The line-up: red 1 at (5760, 1080), black 4 at (5760, 8160), the ball at (5880, 4920).
    QTest::newRow("mirror: left wing to right wing") << Mirror << "black 4" << QPointF(1000, 2000) << QPointF(4640, 2000);
    QTest::newRow("mirror: a centre on the axis stays") << Mirror << "black 4" << QPointF(2820, 4000) << QPointF(2820, 4000);
    // The ball needs its own sum because x is a left edge and the ball is narrower than a player:
    // 5700 - 1000 = 4700, where a player would land on 4640.
    QTest::newRow("mirror: the ball about its own centre") << Mirror << "ball" << QPointF(1000, 2000) << QPointF(4700, 2000);
    // 5640 - 5700 = -60, which is held at 1.
    QTest::newRow("mirror: beyond the left edge is held at 1") << Mirror << "black 4" << QPointF(5700, 3000) << QPointF(1, 3000);
    // 5640 + 600 = 6240, which is held at 6000.
    QTest::newRow("mirror: beyond the right edge is held at 6000") << Mirror << "black 4" << QPointF(-600, 3000)
                                                                 << QPointF(6000, 3000);
    // Quarters and halves have an exact float form, so the trip through the frame's floats loses
    // nothing: 5640 - 1234.5 = 4405.5.
    QTest::newRow("mirror: a fractional place stays exact") << Mirror << "black 4" << QPointF(1234.5f, 2000.25f)
                                                           << QPointF(4405.5f, 2000.25f);
    QTest::newRow("mirror: the ball along its start-up row") << Mirror << "ball" << QPointF(1000, 4920) << QPointF(4700, 4920);
    // Sharing only x with the start-up spot does not exempt the ball: 5700 - 5880 = -180, held at
    // 1.
    QTest::newRow("mirror: the ball along its start-up column") << Mirror << "ball" << QPointF(5880, 2000) << QPointF(1, 2000);
    QTest::newRow("mirror: the ball on its spot stays") << Mirror << "ball" << QPointF(5880, 4920) << QPointF(5880, 4920);
    QTest::newRow("mirror: a player along its start-up row") << Mirror << "red 1" << QPointF(1000, 1080) << QPointF(4640, 1080);
    QTest::newRow("mirror: a player along its start-up column") << Mirror << "black 4" << QPointF(5760, 3000)
                                                               << QPointF(1, 3000);
    // Reflected, red 1 would land on x = 1 (5640 - 5760 = -120), so this row fails if the spot is
    // no longer exempt.
    QTest::newRow("mirror: a player on its spot stays") << Mirror << "red 1" << QPointF(5760, 1080) << QPointF(5760, 1080);

    QTest::newRow("other half: top basket to bottom basket") << OtherHalf << "black 4" << QPointF(2820, 500)
                                                           << QPointF(2820, 9460);
    QTest::newRow("other half: the ball on the rim") << OtherHalf << "ball" << QPointF(2850, 530) << QPointF(2850, 9490);
    QTest::newRow("other half: a wing") << OtherHalf << "black 4" << QPointF(1000, 2000) << QPointF(4640, 7960);
    // The half turn's fixed y is 4980 for a player, so 4860, which is 120 above it, lands 120
    // below it on 5100.
    QTest::newRow("other half: on the centre line, just past it") << OtherHalf << "black 4" << QPointF(2820, 4860)
                                                                << QPointF(2820, 5100);
    // Here y is the coordinate held: 9960 - 10000 = -40 becomes 1, while x turns as usual.
    QTest::newRow("other half: the bottom edge is held at 1") << OtherHalf << "black 4" << QPointF(1000, 10000)
                                                            << QPointF(4640, 1);
    QTest::newRow("other half: the ball along its start-up row") << OtherHalf << "ball" << QPointF(1000, 4920)
                                                               << QPointF(4700, 5100);
    QTest::newRow("other half: the ball along its start-up column") << OtherHalf << "ball" << QPointF(5880, 2000)
                                                                  << QPointF(1, 8020);
    QTest::newRow("other half: the ball on its spot stays") << OtherHalf << "ball" << QPointF(5880, 4920)
                                                          << QPointF(5880, 4920);
    QTest::newRow("other half: a player along its start-up row") << OtherHalf << "red 1" << QPointF(1000, 1080)
                                                               << QPointF(4640, 8880);
    QTest::newRow("other half: a player along its start-up column") << OtherHalf << "black 4" << QPointF(5760, 3000)
                                                                  << QPointF(1, 6960);
    QTest::newRow("other half: a player on its spot stays") << OtherHalf << "black 4" << QPointF(5760, 8160)
                                                          << QPointF(5760, 8160);
}

void TestReflect::turn_movesAMarker()
{
    QFETCH(Turn, turn);
    QFETCH(QString, marker);
    QFETCH(QPointF, before);
    QFETCH(QPointF, after);

    const auto place = [&marker](const ClassFrame &f) {
        if (marker == "ball")
            return QPointF(f.GetBall_x(), f.GetBall_y());
        return marker == "red 1" ? QPointF(f.GetRED_x(1), f.GetRED_y(1)) : QPointF(f.GetBLK_x(4), f.GetBLK_y(4));
    };
    // The first, a middle and the last frame, each in a fresh store, so that a turn which stops
    // short of either end is noticed.
    for (int n : {1, 128, 255}) {
        FrameStore store = freshPlay();
        ClassFrame &f = store.Frames(n);
        const float x = float(before.x()), y = float(before.y());
        if (marker == "ball") {
            f.PutBall_x(x);
            f.PutBall_y(y);
        } else if (marker == "red 1") {
            f.PutRED_x(1, x);
            f.PutRED_y(1, y);
        } else {
            f.PutBLK_x(4, x);
            f.PutBLK_y(4, y);
        }
        // Makes sure the frame took the place unchanged, even one off the board such as x = -600;
        // otherwise a wrong result could come from the Put calls and not from the turn.
        QCOMPARE(place(f), before);
        turn(store);
        QCOMPARE(place(store.Frames(n)), after);
    }
}

void TestReflect::facings_data()
{
    QTest::addColumn<Turn>("turn");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // The mirror's (12 - k) % 12 written out: 0 and 6 keep their facing, 1 and 11 change places.
    const int mirrored[12] = {0, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    for (int k = 0; k < 12; ++k) {
        QTest::addRow("mirror %d", k) << Mirror << k << mirrored[k];
        QTest::addRow("other half %d", k) << OtherHalf << k << (k + 6) % 12;
    }
    // A facing from a damaged file still ends within 0 to 11.
    QTest::newRow("mirror 13") << Mirror << 13 << 11;
    // -1 + 6 = 5.
    QTest::newRow("other half -1") << OtherHalf << -1 << 5;
}

void TestReflect::facings()
{
    QFETCH(Turn, turn);
    QFETCH(int, before);
    QFETCH(int, after);
    FrameStore store = freshPlay();
    ClassFrame &f = store.Frames(3);
    // Takes red 2 off its start-up spot first; a marker still on it keeps its facing, and the row
    // would test nothing.
    f.PutRED_x(2, 1500);
    f.PutRED_rot(2, static_cast<std::int16_t>(before));
    turn(store);
    QCOMPARE(int(store.Frames(3).GetRED_rot(2)), after);
}

void TestReflect::twice_isTheIdentity_data()
{
    QTest::addColumn<Turn>("turn");
    QTest::newRow("mirror") << Mirror;
    QTest::newRow("other half") << OtherHalf;
}

void TestReflect::twice_isTheIdentity()
{
    QFETCH(Turn, turn);
    FrameStore store = freshPlay();
    // A busy play inside the board, with every marker off its spot somewhere
    // and on it elsewhere (the bench stays through both turns).
    for (int n = 1; n <= 255; ++n) {
        ClassFrame &f = store.Frames(n);
        for (int i = 1; i <= 5; ++i) {
            if ((n + i) % 7 == 0)
                continue;
            // The ranges keep both turns clear of the edges, since a held coordinate could not be
            // turned back. Players' x runs from 480 to 5179.5, which mirrors to between 460.5 and
            // 5160.
            f.PutRED_x(i, float(480 + (n * 37 + i * 311) % 4700));
            f.PutRED_y(i, float(360 + (n * 53 + i * 97) % 9200));
            f.PutRED_rot(i, static_cast<std::int16_t>((n + i) % 12));
            f.PutBLK_x(i, float(480 + (n * 41 + i * 173) % 4700) + 0.5f);
            f.PutBLK_y(i, float(360 + (n * 29 + i * 211) % 9200));
            f.PutBLK_rot(i, static_cast<std::int16_t>((n * i) % 12));
        }
        // Each fifth frame leaves the ball on its spot.
        if (n % 5) {
            f.PutBall_x(float(480 + (n * 61) % 4800));
            f.PutBall_y(float(360 + (n * 71) % 9300));
        }
    }
    // A frame-by-frame copy made before the turns, for comparison; frame 0 is included, so a
    // change to the line-up shows as well.
    FrameStore original = freshPlay();
    for (int n = 0; n <= 255; ++n)
        original.Frames(n) = store.Frames(n);

    turn(store);
    // Without this a turn that does nothing would pass. Frame 1 suits the check because none of
    // its markers was skipped above.
    QVERIFY(!(store.Frames(1) == original.Frames(1)));
    turn(store);
    for (int n = 0; n <= 255; ++n)
        QVERIFY2(store.Frames(n) == original.Frames(n), qPrintable(QStringLiteral("frame %1").arg(n)));
}

void TestReflect::turn_keepsNamesCommentsAndTheLineUp()
{
    for (const Turn &turn : {Mirror, OtherHalf}) {
        FrameStore store = freshPlay();
        store.Frames(1).PutRED_name(1, QStringLiteral("山田"));
        store.Frames(4).PutComment(QStringLiteral("ピック"));
        store.Frames(4).PutRED_x(1, 1000);
        // Copies, not references: a reference into the store would see the turn too and be
        // compared with itself.
        const ClassFrame lineUp = store.Frames(0);
        const ClassFrame untouched = store.Frames(9);
        turn(store);
        QCOMPARE(store.Frames(1).GetRED_name(1), QStringLiteral("山田"));
        QCOMPARE(store.Frames(4).GetComment(), QStringLiteral("ピック"));
        QVERIFY(store.Frames(0) == lineUp);
        // A frame at the line-up holds only bench spots: nothing moves.
        QVERIFY(store.Frames(9) == untouched);
        // In frame 4 red 1 moved; the others stay on the bench.
        QCOMPARE(store.Frames(4).GetRED_x(2), lineUp.GetRED_x(2));
        // A turned facing would betray a bench marker that was handled although its place was put
        // back.
        QCOMPARE(store.Frames(4).GetRED_rot(2), lineUp.GetRED_rot(2));
    }
}

// The tests touch only the store, so no application object is created.
QTEST_APPLESS_MAIN(TestReflect)
#include "test_reflect.moc"
