#include "export/Timeline.h"

#include <QtTest>

#include <stdexcept>

class TestTimeline : public QObject {
    Q_OBJECT
private slots:
    void count_isHoldsPlusMoves_data();
    void count_isHoldsPlusMoves();
    void holds_showFirstAndLastForOneSecond_data();
    void holds_showFirstAndLastForOneSecond();
    void moves_startAtEachFrameAndNeverReachTheNext_data();
    void moves_startAtEachFrameAndNeverReachTheNext();
    void wholeSecondsPerFrame_stepByOneOverSF();
    void oneFrame_isATwoSecondStill();
    void badArguments_areRefused_data();
    void badArguments_areRefused();
    void indexOutOfRange_isRefused();
};

// Tests fetch columns by name, so those that don't need `count` simply leave it alone.
static void addPlays()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("count");
    // count = 2 s of holds + (last - first) * seconds * fps, rounded once
    // over the whole play.
    QTest::newRow("1..1 still 15") << 1 << 1 << 1.0 << 15 << 30;
    // With one frame there are no moves, so the seconds have no effect: 2 * 30 = 60 pictures.
    QTest::newRow("1..1 still 30") << 1 << 1 << 10.0 << 30 << 60;
    QTest::newRow("1..1 still 60") << 1 << 1 << 0.25 << 60 << 120;
    QTest::newRow("255..255 still 30") << 255 << 255 << 1.0 << 30 << 60;
    // 30 pictures of holds and 0.25 * 15 = 3.75 of move, rounded to 4, make 34. In the next row
    // 7.5 rounds up to 8: 60 + 8 = 68.
    QTest::newRow("1..2 S0.25 15") << 1 << 2 << 0.25 << 15 << 34;
    QTest::newRow("1..2 S0.25 30") << 1 << 2 << 0.25 << 30 << 68;
    QTest::newRow("1..2 S0.25 60") << 1 << 2 << 0.25 << 60 << 135;
    QTest::newRow("1..2 S1 15") << 1 << 2 << 1.0 << 15 << 45;
    QTest::newRow("1..2 S1 30") << 1 << 2 << 1.0 << 30 << 90;
    QTest::newRow("1..2 S1 60") << 1 << 2 << 1.0 << 60 << 180;
    QTest::newRow("1..2 S10 15") << 1 << 2 << 10.0 << 15 << 180;
    QTest::newRow("1..2 S10 30") << 1 << 2 << 10.0 << 30 << 360;
    QTest::newRow("1..2 S10 60") << 1 << 2 << 10.0 << 60 << 720;
    // 19 * 0.25 * 15 = 71.25 gives 71 and with the holds 101. Rounding each move by itself would
    // give 19 * 4 = 76 and so 106.
    QTest::newRow("1..20 S0.25 15") << 1 << 20 << 0.25 << 15 << 101;
    QTest::newRow("1..20 S0.25 30") << 1 << 20 << 0.25 << 30 << 203;
    QTest::newRow("1..20 S0.25 60") << 1 << 20 << 0.25 << 60 << 405;
    QTest::newRow("1..20 S1 15") << 1 << 20 << 1.0 << 15 << 315;
    QTest::newRow("1..20 S1 30") << 1 << 20 << 1.0 << 30 << 630;
    QTest::newRow("1..20 S1 60") << 1 << 20 << 1.0 << 60 << 1260;
    QTest::newRow("1..20 S10 15") << 1 << 20 << 10.0 << 15 << 2880;
    QTest::newRow("1..20 S10 30") << 1 << 20 << 10.0 << 30 << 5760;
    QTest::newRow("1..20 S10 60") << 1 << 20 << 10.0 << 60 << 11520;
    QTest::newRow("5..7 S0.5 30") << 5 << 7 << 0.5 << 30 << 90;
    QTest::newRow("1..255 S0.25 15") << 1 << 255 << 0.25 << 15 << 983;
}

void TestTimeline::count_isHoldsPlusMoves_data()
{
    addPlays();
}

void TestTimeline::count_isHoldsPlusMoves()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(double, seconds);
    QFETCH(int, fps);
    QFETCH(int, count);
    const Timeline tl(first, last, seconds, fps);
    QCOMPARE(tl.count(), count);
    // Rounding to the nearest picture moves the length by half a picture at most, which is the
    // bound below; 1e-9 absorbs floating-point error. For 34 pictures at 15 fps it is 2.267 s
    // against 2.25 s, within 0.033 s.
    QCOMPARE(tl.duration(), double(count) / fps);
    // The play lasts its holds and moves to within one picture.
    QVERIFY(qAbs(tl.duration() - (2 + (last - first) * seconds)) <= 0.5 / fps + 1e-9);
}

void TestTimeline::holds_showFirstAndLastForOneSecond_data()
{
    addPlays();
}

void TestTimeline::holds_showFirstAndLastForOneSecond()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(double, seconds);
    QFETCH(int, fps);
    const Timeline tl(first, last, seconds, fps);
    const int n = tl.count();
    // Walks inwards from both ends: indices 0 to fps - 1 show the first frame, n - fps to n - 1
    // the last.
    for (int i = 0; i < fps; ++i) {
        QCOMPARE(tl.at(i), (Timeline::Moment{first, 0.0}));
        QCOMPARE(tl.at(n - 1 - i), (Timeline::Moment{last, 0.0}));
    }
    if (first != last) {
        // One picture more would lengthen the hold: the moves begin right after.
        QCOMPARE(tl.at(fps), (Timeline::Moment{first, 0.0}));
        // Index fps is the start of the first move and still has t = 0, so the first visible
        // change comes one picture later.
        QVERIFY(tl.at(fps + 1) != (Timeline::Moment{first, 0.0}));
        // The picture just before the closing hold still belongs to the last move, which starts
        // from last - 1.
        QVERIFY(tl.at(n - 1 - fps).frame == last - 1);
    }
}

void TestTimeline::moves_startAtEachFrameAndNeverReachTheNext_data()
{
    addPlays();
}

void TestTimeline::moves_startAtEachFrameAndNeverReachTheNext()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(double, seconds);
    QFETCH(int, fps);
    const Timeline tl(first, last, seconds, fps);
    QList<int> starts; // the frames met with t == 0 during the moves
    // Below any position, as frames start at 1.
    double before = -1;
    // Only the moves, without the holds. For a still the count is 2 * fps, so the loop doesn't run
    // and both lists stay empty.
    for (int i = fps; i < tl.count() - fps; ++i) {
        const Timeline::Moment m = tl.at(i);
        QVERIFY2(m.t >= 0 && m.t < 1, qPrintable(QString::number(i)));
        QVERIFY2(m.frame >= first && m.frame < last, qPrintable(QString::number(i)));
        // Frame and fraction are compared as one position, so the step over a frame boundary, say
        // from 1.97 to 2.0, must go forwards as well.
        QVERIFY2(m.frame + m.t > before, qPrintable(QString::number(i))); // forwards only
        before = m.frame + m.t;
        // Meant exactly. Even where a move is not a whole number of pictures, as with 3.75 at 0.25
        // s and 15 fps, one picture has to land on each frame itself.
        if (m.t == 0)
            starts << m.frame;
    }
    QList<int> expected;
    for (int k = first; k < last; ++k)
        expected << k;
    // Comparing the lists in order rules out a frame that is skipped as well as one that is met
    // twice.
    QCOMPARE(starts, expected);
}

void TestTimeline::wholeSecondsPerFrame_stepByOneOverSF()
{
    // 30 pictures of hold, 3 moves of 30, and 30 of hold. Index 45 is thus halfway through the
    // first move, {3, 0.5}, and 120 is the first picture of the closing hold.
    const Timeline tl(3, 6, 1.0, 30);
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 30; ++i)
            QCOMPARE(tl.at(30 + 30 * m + i), (Timeline::Moment{3 + m, i / 30.0}));
    QCOMPARE(tl.at(120), (Timeline::Moment{6, 0.0}));
}

void TestTimeline::oneFrame_isATwoSecondStill()
{
    const Timeline tl(7, 7, 3.0, 30);
    QCOMPARE(tl.count(), 60);
    QCOMPARE(tl.duration(), 2.0);
    for (int i = 0; i < tl.count(); ++i)
        QCOMPARE(tl.at(i), (Timeline::Moment{7, 0.0}));
}

void TestTimeline::badArguments_areRefused_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("fps");
    QTest::newRow("frame 0") << 0 << 2 << 1.0 << 30;
    QTest::newRow("frame 256") << 1 << 256 << 1.0 << 30;
    QTest::newRow("backwards") << 5 << 4 << 1.0 << 30;
    QTest::newRow("too quick") << 1 << 2 << 0.2 << 30;
    QTest::newRow("too slow") << 1 << 2 << 10.5 << 30;
    QTest::newRow("not a number") << 1 << 2 << qQNaN() << 30;
    QTest::newRow("no fps") << 1 << 2 << 1.0 << 0;
    // Frames 3 and 4 would get no picture of their own.
    QTest::newRow("a quarter second at 1 fps") << 1 << 5 << 0.25 << 1;
    QTest::newRow("a quarter second at 3 fps") << 1 << 5 << 0.25 << 3;
}

void TestTimeline::badArguments_areRefused()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(double, seconds);
    QFETCH(int, fps);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Timeline(first, last, seconds, fps));
}

void TestTimeline::indexOutOfRange_isRefused()
{
    // 15 + 15 + 15 = 45 pictures, so 0 to 44 are valid; the test takes the nearest index on either
    // side.
    const Timeline tl(1, 2, 1.0, 15);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, tl.at(-1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, tl.at(tl.count()));
}

QTEST_APPLESS_MAIN(TestTimeline)
#include "test_timeline.moc"
