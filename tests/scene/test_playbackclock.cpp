/*
 * Checks the pure time arithmetic of playback: PlaybackStart picks the frame to begin at, and
 * PlaybackAt turns elapsed seconds into a frame, a share t of the move that leaves it, and whether
 * playback has ended. No timer is involved; each row passes a time and the expected moment. A run
 * without looping stops at the last frame, while a loop holds that frame for one frame's time and
 * goes back to frame 1.
 */
#include "scene/PlaybackClock.h"

#include <QtTest>

// Where a playback stands at any time: the frame being left and the moment.
class TestPlaybackClock : public QObject {
    Q_OBJECT
private slots:
    void start_isTheCurrentFrameUnlessNothingIsLeft_data();
    void start_isTheCurrentFrameUnlessNothingIsLeft();
    void moments_followTheTime_data();
    void moments_followTheTime();
    void longRun_glidesLonger_data();
    void longRun_glidesLonger();
};

void TestPlaybackClock::start_isTheCurrentFrameUnlessNothingIsLeft_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("start");
    QTest::newRow("frame 1") << 1 << 10 << 1;
    QTest::newRow("midway") << 4 << 10 << 4;
    // At or beyond the last frame no move is left to play, so playback begins again at 1.
    QTest::newRow("at the last frame") << 10 << 10 << 1;
    QTest::newRow("beyond the last frame") << 200 << 10 << 1;
    QTest::newRow("a one-frame play") << 1 << 1 << 1;
}

void TestPlaybackClock::start_isTheCurrentFrameUnlessNothingIsLeft()
{
    QFETCH(int, current);
    QFETCH(int, length);
    QFETCH(int, start);
    QCOMPARE(scene::PlaybackStart(current, length), start);
}

void TestPlaybackClock::moments_followTheTime_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<int>("frame");
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("ended");
    QTest::newRow("at the start") << 1 << 3 << 1.0 << false << 0.0 << 1 << 0.0 << false;
    // Negative time is treated as 0 and does not reach back before the starting frame.
    QTest::newRow("before the start") << 1 << 3 << 1.0 << false << -1.0 << 1 << 0.0 << false;
    QTest::newRow("midway to frame 2") << 1 << 3 << 1.0 << false << 0.5 << 1 << 0.5 << false;
    QTest::newRow("at frame 2") << 1 << 3 << 1.0 << false << 1.0 << 2 << 0.0 << false;
    // Three frames have two moves, so playback ends after 2 seconds, with t = 0 on the last frame.
    QTest::newRow("at the end") << 1 << 3 << 1.0 << false << 2.0 << 3 << 0.0 << true;
    QTest::newRow("long after the end") << 1 << 3 << 1.0 << false << 60.0 << 3 << 0.0 << true;
    QTest::newRow("from frame 5") << 5 << 8 << 1.0 << false << 1.25 << 6 << 0.25 << false;
    QTest::newRow("half speed") << 1 << 3 << 2.0 << false << 1.0 << 1 << 0.5 << false;
    // 0.75 seconds at 0.5 a frame is 1.5 moves: one is done and the second is half way.
    QTest::newRow("double speed") << 1 << 3 << 0.5 << false << 0.75 << 2 << 0.5 << false;
    QTest::newRow("one frame ends at once") << 1 << 1 << 1.0 << false << 0.0 << 1 << 0.0 << true;
    // A loop's round is two moves plus one frame's hold, 3 seconds in all. 2.5 falls into the
    // hold, and at 3.0 the next round begins.
    QTest::newRow("loop holds the last frame") << 1 << 3 << 1.0 << true << 2.5 << 3 << 0.0 << false;
    QTest::newRow("loop starts again at 1") << 1 << 3 << 1.0 << true << 3.0 << 1 << 0.0 << false;
    // 4.5 - 3 leaves 1.5 seconds of the second round: past frame 2 by half a move.
    QTest::newRow("loop, second time midway") << 1 << 3 << 1.0 << true << 4.5 << 2 << 0.5 << false;
    // Starting at frame 2 shortens the first pass to one move: after 1 second the hold begins, and
    // 1.5 is in the middle of it.
    QTest::newRow("loop from frame 2") << 2 << 3 << 1.0 << true << 1.5 << 3 << 0.0 << false;
    // With no moves there is just the hold, so a loop never reports the end, whereas the same play
    // without looping ends at once.
    QTest::newRow("loop of one frame holds it") << 1 << 1 << 1.0 << true << 7.3 << 1 << 0.0 << false;
}

void TestPlaybackClock::moments_followTheTime()
{
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(double, seconds);
    QFETCH(bool, loop);
    QFETCH(double, elapsed);
    QFETCH(int, frame);
    QFETCH(double, t);
    QFETCH(bool, ended);
    // No move lengths are passed here, and each move is then expected to take `seconds`.
    const scene::PlaybackMoment m = scene::PlaybackAt({from, length, seconds, loop}, elapsed);
    QCOMPARE(m.frame, frame);
    // QCOMPARE on doubles is relative to their size, so an expected 0 has to be met exactly.
    QCOMPARE(m.t, t);
    QCOMPARE(m.ended, ended);
}

// The move from frame 1 takes twice a frame's time (a long run), the move
// from frame 2 one, at a second a frame.
void TestPlaybackClock::longRun_glidesLonger_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<int>("frame");
    QTest::addColumn<double>("t");
    QTest::addColumn<bool>("ended");
    QTest::newRow("a quarter through the long move") << false << 0.5 << 1 << 0.25 << false;
    QTest::newRow("midway through it") << false << 1.0 << 1 << 0.5 << false;
    QTest::newRow("then frame 2") << false << 2.0 << 2 << 0.0 << false;
    QTest::newRow("midway to frame 3") << false << 2.5 << 2 << 0.5 << false;
    QTest::newRow("the end") << false << 3.0 << 3 << 0.0 << true;
    // The round is now 2 + 1 seconds of moves plus 1 of hold, 4 in all, and 3.5 lies in the hold.
    QTest::newRow("loop holds the last frame") << true << 3.5 << 3 << 0.0 << false;
    QTest::newRow("loop, the long move again") << true << 5.0 << 1 << 0.5 << false;
    // Two rounds take 8 seconds. Of the 2.5 left, the long move uses 2, which leaves half of the
    // move from frame 2.
    QTest::newRow("loop, third time round") << true << 10.5 << 2 << 0.5 << false;
}

void TestPlaybackClock::longRun_glidesLonger()
{
    QFETCH(bool, loop);
    QFETCH(double, elapsed);
    QFETCH(int, frame);
    QFETCH(double, t);
    QFETCH(bool, ended);
    // The list holds one factor for each move, starting with the one from frame 1, so three frames
    // need two entries. Each is multiplied by the seconds per frame, here 1.0.
    const scene::PlaybackMoment m = scene::PlaybackAt({1, 3, 1.0, loop, {2.0, 1.0}}, elapsed);
    QCOMPARE(m.frame, frame);
    QCOMPARE(m.t, t);
    QCOMPARE(m.ended, ended);
}

// Needs no window system: the macro creates a core application without a GUI.
QTEST_GUILESS_MAIN(TestPlaybackClock)
#include "test_playbackclock.moc"
