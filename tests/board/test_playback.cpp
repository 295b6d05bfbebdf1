#include "BoardFixture.h"

#include "board/Playback.h"
#include "datafile/DataFile.h"
#include "reading/PlayLength.h"
#include "reading/PlayReading.h"
#include "scene/BoardScene.h"
#include "scene/Pose.h"

#include <QAction>
#include <QMenuBar>
#include <QStandardPaths>

#include "settings/Settings.h"

#include <sys/stat.h>

// Playback in the window: markers glide between frames, the panel shows the
// frame being left, and the play stays as it was.
class TestPlayback : public QObject {
    Q_OBJECT
private slots:
    // Comes before the tests build their windows, so that standard paths already lead to Qt's test
    // locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void menu_standsBetweenEditAndHelp();
    void midway_markersStandBetweenTheirPlaces();
    void end_showsTheLastFrameAsTheBoardDoes();
    void escape_stopsAtTheFrameBeingLeft();
    void fromTheLastFrame_startsAtFrame1();
    void anEdit_stopsThePlaybackFirst();
    void playback_changesNothingOfThePlay();
    void settingsPipe_neitherHangsNorIsWritten();
};

namespace {

// Frame 1 the line-up; red 1 moves right and black 2 turns from 0 to 3 in
// frame 2; in frame 3 red 1 moves down, and its comment says so. Nobody
// runs faster than a player runs, so each move takes a second.
void threeFrames(FrameStore &store)
{
    ClassFrame &two = store.Frames(2);
    two.PutRED_x(1, two.GetRED_x(1) - 1500);
    two.PutBLK_rot(2, 3);
    ClassFrame &three = store.Frames(3);
    three = two;
    three.PutRED_y(1, three.GetRED_y(1) + 1500);
    three.PutComment(QStringLiteral("ｺｰﾅｰへ"));
}

struct Clock {
    double now = 0;
};

// A started board on the three-frame play with a clock the test sets.
struct PlayFixture : BoardFixture {
    Clock clock;
    // The base class has already built the form by the time this is initialised, so the search by
    // object name can succeed.
    Playback *playback = form.findChild<Playback *>(QStringLiteral("Playback"));

    PlayFixture()
    {
        threeFrames(store);
        playback->SetClock([this] { return clock.now; });
        // The frames were changed directly in the store, and the tests start from frame 1.
        form.MakeFrameCurrent(1);
    }
    // Sets the absolute clock time, not a step forward. The wait runs the event loop; without it
    // the timer would not fire and the markers would stay where they were.
    void at(double seconds)
    {
        clock.now = seconds;
        QTest::qWait(60);   // a few ticks of the timer
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), k, modifiers);
    }
};

} // namespace

void TestPlayback::menu_standsBetweenEditAndHelp()
{
    BoardFixture b;
    QStringList titles;
    // The order of the actions is the order of the menus on the bar, so the list comparison checks
    // both titles and places.
    for (QAction *menu : b.form.menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles, (QStringList{QStringLiteral("ﾌｧｲﾙ"), QStringLiteral("編集"), QStringLiteral("表示(&V)"), QStringLiteral("再生(&P)"),
                                  QStringLiteral("ﾍﾙﾌﾟ")}));
    QCOMPARE(b.find<QAction>(QStringLiteral("PlayFromHere"))->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(b.find<QAction>(QStringLiteral("PlayFromStart"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    QVERIFY(b.find<QAction>(QStringLiteral("Speed1"))->isChecked());
    QVERIFY(b.find<QAction>(QStringLiteral("Loop"))->isCheckable());
}

void TestPlayback::midway_markersStandBetweenTheirPlaces()
{
    PlayFixture p;
    const float left1 = p.store.Frames(1).GetRED_x(1);
    const float left2 = p.store.Frames(2).GetRED_x(1);
    const QImage facing0 = imageOf(p.black(2));
    p.black(2)->ShowPlayer(scene::BlackTeam, scene::AngleOf(3));
    const QImage facing3 = imageOf(p.black(2));
    p.comments()->setFocus();
    p.key(Qt::Key_F5);   // from the comment box: the window's key wins
    p.at(0.5);
    QVERIFY(p.playback->IsPlaying());
    QVERIFY2(p.red(1)->Left() < left1 && p.red(1)->Left() > left2, qPrintable(QString::number(p.red(1)->Left())));
    // On the play's path: red 1 runs on through frame 2, so halfway in time
    // is past halfway in place.
    const scene::Pose midway = scene::PoseAt(reading::PlayReading(p.store, 1, reading::PlayLength(p.store)), 1, 0.5);
    QCOMPARE(p.red(1)->Left(), midway.red[0].x);
    QCOMPARE(p.redNumber(1)->Left(), p.red(1)->Left() + 340);
    const QImage turning = imageOf(p.black(2));
    QVERIFY(turning != facing0 && turning != facing3);
    // The panel shows the frame being left.
    QCOMPARE(p.scrollBar()->value(), 1);
    QCOMPARE(p.frameNumber()->text(), QStringLiteral("1"));
    p.at(1.5);
    QCOMPARE(p.frameNumber()->text(), QStringLiteral("2"));
    QCOMPARE(p.comments()->toPlainText(), p.store.Frames(2).GetComment());
}

void TestPlayback::end_showsTheLastFrameAsTheBoardDoes()
{
    PlayFixture p;
    p.key(Qt::Key_F5);
    // Well past the end: from frame 1 to frame 3 takes two seconds. The frames after 3 are
    // unchanged and not played.
    p.at(5);
    QVERIFY(!p.playback->IsPlaying());
    QCOMPARE(p.store.CurrentFrame, 3);
    QCOMPARE(p.scrollBar()->value(), 3);
    QCOMPARE(p.frameNumber()->text(), QStringLiteral("3"));
    QCOMPARE(p.comments()->toPlainText(), QStringLiteral("ｺｰﾅｰへ"));
    QCOMPARE(p.red(1)->Left(), p.store.Frames(3).GetRED_x(1));
    QCOMPARE(p.red(1)->Top(), p.store.Frames(3).GetRED_y(1));
    // Black 5, turned to 3 by hand, serves as the reference picture. After playback black 2 must
    // look exactly as the board itself draws that angle.
    QCOMPARE(imageOf(p.black(2)), imageOf([&] {
        p.black(5)->ShowPlayer(scene::BlackTeam, scene::AngleOf(3));
        return p.black(5);
    }()));
}

void TestPlayback::escape_stopsAtTheFrameBeingLeft()
{
    PlayFixture p;
    p.key(Qt::Key_F5);
    // At 1.4 the markers are on their way from frame 2 to frame 3. Escape must put them back on
    // frame 2's stored places and not leave them in between.
    p.at(1.4);
    p.key(Qt::Key_Escape);
    QVERIFY(!p.playback->IsPlaying());
    QCOMPARE(p.store.CurrentFrame, 2);
    QCOMPARE(p.red(1)->Left(), p.store.Frames(2).GetRED_x(1));
    QCOMPARE(p.red(1)->Top(), p.store.Frames(2).GetRED_y(1));
    // F5 again plays on from there; F5 during playback stops it.
    p.clock.now = 0;
    p.key(Qt::Key_F5);
    QVERIFY(p.playback->IsPlaying());
    p.at(0.5);
    // Frame 3 has red 1 lower by 1500, so a Top beyond frame 2's shows that playback went on from
    // frame 2 and not from frame 1.
    QVERIFY(p.red(1)->Top() > p.store.Frames(2).GetRED_y(1));
    p.key(Qt::Key_F5);
    QVERIFY(!p.playback->IsPlaying());
    QCOMPARE(p.store.CurrentFrame, 2);
}

void TestPlayback::fromTheLastFrame_startsAtFrame1()
{
    PlayFixture p;
    p.form.MakeFrameCurrent(3);
    p.key(Qt::Key_F5);
    p.at(0.25);
    QCOMPARE(p.frameNumber()->text(), QStringLiteral("1"));
    p.key(Qt::Key_Escape);
    p.form.MakeFrameCurrent(2);
    p.clock.now = 0;
    // Plain F5 would go on from frame 2; with Shift it starts at frame 1 whichever frame is
    // current.
    p.key(Qt::Key_F5, Qt::ShiftModifier);
    p.at(0.25);
    QCOMPARE(p.frameNumber()->text(), QStringLiteral("1"));
}

void TestPlayback::anEdit_stopsThePlaybackFirst()
{
    PlayFixture p;
    p.key(Qt::Key_F5);
    p.at(1.5);
    p.key(Qt::Key_C, Qt::ControlModifier);   // clears the frame reached
    QVERIFY(!p.playback->IsPlaying());
    QCOMPARE(p.store.CurrentFrame, 2);
    // Frame 0 holds the places a cleared frame gets. Frame 3 keeps its comment, so the clear
    // reached just the frame being left.
    QCOMPARE(p.store.Frames(2).GetRED_x(1), p.store.Frames(0).GetRED_x(1));
    QCOMPARE(p.store.Frames(3).GetComment(), QStringLiteral("ｺｰﾅｰへ"));
    QCOMPARE(p.red(1)->Left(), p.store.Frames(0).GetRED_x(1));

    p.clock.now = 0;
    p.form.MakeFrameCurrent(1);
    p.key(Qt::Key_F5);
    p.at(0.5);
    p.comments()->setFocus();
    QTest::keyClicks(p.comments(), QStringLiteral("x"));
    QVERIFY(!p.playback->IsPlaying());
    // The cursor was not moved to the end, so the letter lands before the old text.
    QCOMPARE(p.store.Frames(1).GetComment(), QStringLiteral("xCOMMENTS 1"));
}

void TestPlayback::playback_changesNothingOfThePlay()
{
    PlayFixture p;
    QByteArray before;
    // An empty result means the encoding succeeded. Comparing the encoded bytes covers whatever
    // the data file stores, not just chosen fields.
    QVERIFY(EncodeDataFile(p.store, before).isEmpty());
    p.find<QAction>(QStringLiteral("Loop"))->trigger();
    p.key(Qt::Key_F5);
    // Runs to nearly seven seconds, far beyond the two the play takes, so the end is passed while
    // the loop is on.
    for (double t = 0; t < 7; t += 0.35)
        p.at(t);
    QVERIFY(p.playback->IsPlaying());   // a loop goes on
    p.key(Qt::Key_Escape);
    // Triggering the checkable item a second time switches the loop off again.
    p.find<QAction>(QStringLiteral("Loop"))->trigger();
    QByteArray after;
    QVERIFY(EncodeDataFile(p.store, after).isEmpty());
    QCOMPARE(after, before);
}

// A pipe in place of the settings file would block its first read for good.
void TestPlayback::settingsPipe_neitherHangsNorIsWritten()
{
    const QString file = Settings::FileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    // mkfifo fails if the path already exists, so a settings file left from before has to go
    // first.
    QFile::remove(file);
    QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    {
        BoardFixture b;
        QVERIFY(b.find<QAction>(QStringLiteral("Speed1"))->isChecked());
        b.find<QAction>(QStringLiteral("Speed2"))->trigger();
        b.find<QAction>(QStringLiteral("Loop"))->trigger();
    }
    // A pipe is not a regular file, so isFile() would turn true if the settings had been written
    // over it. The pipe is then removed so that no later reader meets it.
    QVERIFY(!QFileInfo(file).isFile());
    QFile::remove(file);
}

QTEST_MAIN(TestPlayback)
#include "test_playback.moc"
