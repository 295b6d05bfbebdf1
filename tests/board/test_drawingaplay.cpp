#include "BoardFixture.h"
#include "board/FrameStrip.h"
#include "reading/Notation.h"
#include "reading/PlayReading.h"

// A coach draws a four-frame pick and roll from a fresh board through real
// events, with the ball carried by its holder, the strip's "+" for each new
// frame and one group drag a frame for the help defence, and counts the
// actions: each drag, click and band is one.
class TestDrawingAPlay : public QObject {
    Q_OBJECT
private slots:
    void pickAndRoll_fromAFreshBoard_readsAsOne();
};

namespace {

struct Coach {
    BoardFixture &b;
    int actions = 0;

    // Drags `marker` so that its left and top land on (left, top) twips.
    void dragTo(QWidget *marker, int left, int top)
    {
        const QPoint from = b.at(marker, QPoint(12, 12));
        const QPoint to = b.client(QPoint(left / 15 + 12, top / 15 + 12));
        QTest::mousePress(b.window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(b.window(), (from + to) / 2);
        QTest::mouseMove(b.window(), to);
        QTest::mouseRelease(b.window(), Qt::LeftButton, {}, to);
        ++actions;
    }
    void dragBy(QWidget *marker, QPoint by)
    {
        const QPoint from = b.at(marker, QPoint(12, 12));
        QTest::mousePress(b.window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(b.window(), from + by);
        QTest::mouseRelease(b.window(), Qt::LeftButton, {}, from + by);
        ++actions;
    }
    // The ball's centre dropped onto the player's.
    void ballOnto(QWidget *player)
    {
        const QPoint from = b.at(b.ball(), QPoint(12, 12));
        const QPoint to = b.at(player, QPoint(14, 14));
        QTest::mousePress(b.window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(b.window(), to);
        QTest::mouseRelease(b.window(), Qt::LeftButton, {}, to);
        ++actions;
    }
    void band(QPoint from, QPoint to)
    {
        QTest::mousePress(b.window(), Qt::LeftButton, {}, b.client(from));
        QTest::mouseMove(b.window(), b.client((from + to) / 2));
        QTest::mouseMove(b.window(), b.client(to));
        QTest::mouseRelease(b.window(), Qt::LeftButton, {}, b.client(to));
        ++actions;
    }
    void plus()
    {
        auto *strip = b.find<FrameStrip>(QStringLiteral("FrameStrip"));
        const StripLayout &layout = strip->Layout();
        QTest::mouseClick(b.window(), Qt::LeftButton, {},
                          b.at(strip, QPoint(layout.TileLeft(layout.Tiles()) + layout.tileWidth / 2, 60)));
        ++actions;
    }
};

bool has(const QList<reading::Mark> &marks, int marker, reading::Symbol symbol)
{
    return std::any_of(marks.begin(), marks.end(),
                       [&](const reading::Mark &m) { return m.marker == marker && m.symbol == symbol; });
}

} // namespace

void TestDrawingAPlay::pickAndRoll_fromAFreshBoard_readsAsOne()
{
    BoardFixture b;
    b.action("BallWithHolder")->setChecked(true);
    Coach coach{b};

    // Frame 1: the attack round the top of the key, each defender on his man.
    coach.dragTo(b.red(1), 2820, 3270);
    coach.dragTo(b.red(2), 585, 645);
    coach.dragTo(b.red(3), 5055, 645);
    coach.dragTo(b.red(4), 975, 2370);
    coach.dragTo(b.red(5), 2820, 2325);
    coach.dragTo(b.black(1), 2820, 2850);
    coach.dragTo(b.black(2), 1140, 600);
    coach.dragTo(b.black(3), 4500, 600);
    coach.dragTo(b.black(4), 1365, 1965);
    coach.dragTo(b.black(5), 2820, 1755);
    coach.ballOnto(b.red(1));
    QCOMPARE(coach.actions, 11);

    // Frame 2: 5 comes up to screen for 1; X5 steps up, the help sags.
    coach.plus();
    coach.dragTo(b.red(5), 2475, 3075);
    coach.dragTo(b.black(5), 2595, 2595);
    coach.band({60, 30}, {130, 150});   // X2 and X4 on the left; X3 added below
    QTest::mouseClick(b.window(), Qt::LeftButton, Qt::ControlModifier, b.at(b.black(3), QPoint(12, 12)));
    ++coach.actions;
    QCOMPARE(b.form.Selected(), FormMAIN::Selection((1 << 6) | (1 << 7) | (1 << 8)));
    coach.dragBy(b.black(2), {-10, 20});

    // Frame 3: 1 dribbles off the screen, the ball with him; X1 fights over.
    coach.plus();
    coach.dragTo(b.red(1), 1815, 2775);
    coach.dragTo(b.black(1), 2100, 2505);
    coach.dragBy(b.black(3), {-10, 10});

    // Frame 4: 5 rolls to the basket and gets the pass; X5 recovers.
    coach.plus();
    coach.dragTo(b.red(5), 2520, 1470);
    coach.ballOnto(b.red(5));
    coach.dragTo(b.black(5), 2700, 1905);
    coach.dragBy(b.black(4), {10, -10});

    QCOMPARE(b.store.CurrentFrame, 4);
    const reading::PlayReading reading(b.store, 1, 4);
    QCOMPARE(reading.PossessionOf(1).holder, std::optional<int>(0));
    QCOMPARE(reading.PossessionOf(3).holder, std::optional<int>(0));
    QCOMPARE(reading.PossessionOf(4).holder, std::optional<int>(4));
    QVERIFY(has(reading.MarksFrom(2), 0, reading::Symbol::Dribble));
    QVERIFY(has(reading.MarksFrom(2), 4, reading::Symbol::Screen));
    QVERIFY(has(reading.MarksFrom(3), reading::BallMarker, reading::Symbol::Pass));
    QVERIFY(has(reading.MarksFrom(3), 4, reading::Symbol::Run));
    // The help defence moved together in every frame.
    for (int n = 2; n <= 4; ++n)
        QVERIFY(b.store.Frames(n).GetBLK_x(2) != b.store.Frames(n - 1).GetBLK_x(2));
    // 26 actions. With one marker a drag and → and Ctrl+P for each new
    // frame the same play takes 34: 28 drags (the ball and each helper on
    // its own), 3 clicks and 3 keys.
    QCOMPARE(coach.actions, 26);
}

QTEST_MAIN(TestDrawingAPlay)
#include "test_drawingaplay.moc"
