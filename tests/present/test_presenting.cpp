#include "PresentFixture.h"

#include "present/PresenterView.h"
#include "scene/Moment.h"
#include "scene/Pose.h"

#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

// Presenting through its windows: started from the Play menu, every key of
// the clicker and the keyboard, the glides, and the play left as it was.
class TestPresenting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void menu_endsThePlayMenuWithF11();
    void enterAndLeave_playUnchangedAndFrameReachedShown();
    void enterAndLeave_stopsAPlaybackAndNeedsNoUndo();
    void keys_data();
    void keys();
    void everyKey_data();
    void everyKey();
    void glide_midwayStandsBetweenTheFrames();
    void glideBack_passesTheForwardPlaces();
    void keyDuringGlide_finishesItAndGoesOn();
    void fastClicker_queuesNothing();
    void play_goesOnToTheLastFrameAndStops();
    void play_againPausesAtTheFrameReached();
    void play_fromTheLastFrameStartsAtFrame1();
    void blank_data();
    void blank();
    void wheel_stepsANotchAtATime();
    void click_stepsOn();
    void escapeDuringGlide_showsTheFrameGlidedTo();
    void closedWindow_endsPresenting();
    void closedBoard_programEndsWithPresenting();
    void oneScreen_onlyThePresentingViewFillsIt();
    void captions_showTheFrameAndItsComment();
    void a_switchesTheNotationOffAndOn();
    void f1_showsTheKeysToThePresenterOnly();
    void f11_fromTheCommentBox_startsPresenting();
    void f11_duringADrag_endsTheDragWhereTheMarkerStands();
};

namespace {

// Where the board's playback puts the markers at moment t after `frame`,
// read off the board's markers: presenting glides the same way.
scene::Pose playbackPose(PresentFixture &p, int frame, double t)
{
    // The board's own markers are set to the moment, so they are read after this call, and the
    // board still stands there when the helper returns.
    p.form.ShowMoment(frame, t);
    scene::Pose pose;
    for (int i = 1; i <= 5; ++i) {
        // Markers count from 1, the arrays from 0. The facing stays empty, so the pose compared
        // with this one must go through placesOf first.
        pose.red[i - 1] = {p.red(i)->Left(), p.red(i)->Top(), {}};
        pose.black[i - 1] = {p.black(i)->Left(), p.black(i)->Top(), {}};
    }
    pose.ball = {p.ball()->Left(), p.ball()->Top()};
    return pose;
}

// The places of `pose`, without the facings.
scene::Pose placesOf(scene::Pose pose)
{
    // The pose came in by value, so clearing the angles leaves the caller's pose whole.
    for (auto *team : {&pose.red, &pose.black})
        for (scene::PlayerPose &player : *team)
            player.angle.reset();
    return pose;
}

} // namespace

void TestPresenting::menu_endsThePlayMenuWithF11()
{
    BoardFixture b;
    QMenu *play = b.form.menuBar()->findChild<QMenu *>(QStringLiteral("Play"));
    QVERIFY(play);
    const QList<QAction *> items = play->actions();
    QVERIFY(items.size() >= 2);
    const QAction *present = items[items.size() - 2];
    QCOMPARE(present->text(), QStringLiteral("プレゼンテーション(&S)"));
    QCOMPARE(present->shortcut(), QKeySequence(Qt::Key_F11));
    // Recording comes after it, on a key no other item takes.
    QCOMPARE(items.last()->text(), QStringLiteral("録音してプレゼンテーション(&R)"));
    QCOMPARE(items.last()->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F11));
}

void TestPresenting::enterAndLeave_playUnchangedAndFrameReachedShown()
{
    PresentFixture p;
    // Both the encoded bytes and the undo index are taken before presenting starts; the bytes show
    // a changed play, the index a command pushed on the way.
    const QByteArray before = savedBytes(p.store);
    const int undoIndex = p.play.UndoHistory().index();
    p.start(2);
    QVERIFY(p.team()->isVisible());
    QVERIFY(p.team()->isFullScreen());
    QCOMPARE(p.session().Frame(), 2);
    p.key(Qt::Key_Right);
    p.settle();
    p.key(Qt::Key_Right);
    p.settle();
    p.key(Qt::Key_C);
    p.key(Qt::Key_Escape);
    QVERIFY(!p.presenting.IsPresenting());
    // Presenting ends at once, but the window may go later, so this waits while events are
    // processed.
    QTRY_VERIFY(p.presenting.TeamView() == nullptr);

    // The board shows frame 4 as the scroll bar would.
    QCOMPARE(p.scrollBar()->value(), 4);
    QCOMPARE(p.store.CurrentFrame, 4);
    QCOMPARE(p.frameNumber()->text(), QStringLiteral("4"));
    QCOMPARE(p.comments()->toPlainText(), QStringLiteral("フレーム4の説明"));
    QCOMPARE(p.red(1)->Left(), 2800);
    QCOMPARE(p.red(1)->Top(), 4400);
    // The play is as it was: the same save, no step to undo.
    QCOMPARE(savedBytes(p.store), before);
    QCOMPARE(p.play.UndoHistory().index(), undoIndex);
    QVERIFY(p.play.UndoHistory().isClean());
}

void TestPresenting::enterAndLeave_stopsAPlaybackAndNeedsNoUndo()
{
    PresentFixture p;
    p.form.MakeFrameCurrent(3);
    p.form.StartPlayback(false);
    // Real time, unlike the glides: the board's playback does not run on the fixture's clock.
    QTest::qWait(50);
    // At the frame the playback was leaving, and the playback stopped.
    p.start(0);
    QCOMPARE(p.session().Frame(), 3);
    p.key(Qt::Key_F11);   // F11 ends presenting as well
    QVERIFY(!p.presenting.IsPresenting());
    QCOMPARE(p.scrollBar()->value(), 3);
    // Nothing left running: the board stays at frame 3.
    QTest::qWait(100);
    QCOMPARE(p.scrollBar()->value(), 3);
}

void TestPresenting::keys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("reached");
    const auto row = [](const char *name, int from, QList<int> keys, int reached) {
        QTest::newRow(name) << from << keys << reached;
    };
    row("right", 2, {Qt::Key_Right}, 3);
    row("down", 2, {Qt::Key_Down}, 3);
    row("page down (a clicker)", 2, {Qt::Key_PageDown}, 3);
    row("space", 2, {Qt::Key_Space}, 3);
    row("return", 2, {Qt::Key_Return}, 3);
    row("keypad enter", 2, {Qt::Key_Enter}, 3);
    row("left", 2, {Qt::Key_Left}, 1);
    row("up", 2, {Qt::Key_Up}, 1);
    row("page up (a clicker)", 2, {Qt::Key_PageUp}, 1);
    row("backspace", 2, {Qt::Key_Backspace}, 1);
    row("home", 3, {Qt::Key_Home}, 1);
    row("end", 1, {Qt::Key_End}, 4);
    row("a digit and enter", 1, {Qt::Key_3, Qt::Key_Return}, 3);
    // Typed numbers may go past the play's last used frame: 120 is reached although the play has
    // 4.
    row("three digits and enter", 1, {Qt::Key_1, Qt::Key_2, Qt::Key_0, Qt::Key_Return}, 120);
    // With a digit typed, Backspace removes it instead of stepping back, so 3, Backspace, 2 leaves
    // 2.
    row("a digit taken back", 1, {Qt::Key_3, Qt::Key_Backspace, Qt::Key_2, Qt::Key_Return}, 2);
    // A number above 255 is refused as a whole, and the presentation stays at frame 2.
    row("no frame 256", 2, {Qt::Key_2, Qt::Key_5, Qt::Key_6, Qt::Key_Return}, 2);
    row("a fourth digit is not typed", 1, {Qt::Key_2, Qt::Key_5, Qt::Key_5, Qt::Key_5, Qt::Key_Return}, 255);
    row("next at the last frame", 4, {Qt::Key_Right}, 4);
    row("previous at frame 1", 1, {Qt::Key_Left}, 1);
    row("a letter does nothing", 2, {Qt::Key_X}, 2);
    // A key pressed during a glide finishes that glide first: the three steps lead to 2, 3 and
    // towards 4, then Left completes 4 and glides back to 3.
    row("three steps on and one back", 1, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}, 3);
}

void TestPresenting::keys()
{
    QFETCH(int, from);
    QFETCH(QList<int>, keys);
    QFETCH(int, reached);
    PresentFixture p;
    p.start(from);
    for (int k : keys)
        p.key(Qt::Key(k));
    // Ends the last glide; until then Frame would still give the frame being left.
    p.settle();
    QCOMPARE(p.session().Frame(), reached);
    QVERIFY(!p.session().GlideTarget());
    p.key(Qt::Key_Escape);
    // Leaving must bring the board to the frame reached, whichever keys led there.
    QCOMPARE(p.scrollBar()->value(), reached);
}

void TestPresenting::everyKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    // From frame 2 of 4, with one stroke of the red pen, the notation on.
    const QString on = QStringLiteral("2→3 red no strokes");
    const QString back = QStringLiteral("2→1 red no strokes");
    const QString still = QStringLiteral("2 red 1 stroke");
    const auto row = [](const char *name, Qt::Key key, const QString &shown) { QTest::newRow(name) << int(key) << shown; };
    row("right", Qt::Key_Right, on);
    row("down", Qt::Key_Down, on);
    row("page down", Qt::Key_PageDown, on);
    row("space", Qt::Key_Space, on);
    row("return", Qt::Key_Return, on);
    row("enter", Qt::Key_Enter, on);
    row("left", Qt::Key_Left, back);
    row("up", Qt::Key_Up, back);
    row("page up", Qt::Key_PageUp, back);
    row("backspace", Qt::Key_Backspace, back);
    row("home", Qt::Key_Home, QStringLiteral("1 red no strokes"));
    row("end", Qt::Key_End, QStringLiteral("4 red no strokes"));
    row("p", Qt::Key_P, on + QStringLiteral(" playing"));
    row("f5", Qt::Key_F5, on + QStringLiteral(" playing"));
    row("b", Qt::Key_B, QStringLiteral("2 black-screen red 1 stroke"));
    row("full stop (a clicker's blank key)", Qt::Key_Period, QStringLiteral("2 black-screen red 1 stroke"));
    row("w", Qt::Key_W, QStringLiteral("2 white-screen red 1 stroke"));
    row("comma", Qt::Key_Comma, QStringLiteral("2 white-screen red 1 stroke"));
    row("c", Qt::Key_C, QStringLiteral("2 red no strokes"));
    row("a", Qt::Key_A, QStringLiteral("2 no-notation red 1 stroke"));
    row("f1", Qt::Key_F1, QStringLiteral("2 keys red 1 stroke"));
    row("h", Qt::Key_H, QStringLiteral("2 keys red 1 stroke"));
    row("s", Qt::Key_S, still + QStringLiteral(" saved"));
    row("1", Qt::Key_1, still + QStringLiteral(" typed 1"));
    row("2", Qt::Key_2, QStringLiteral("2 black 1 stroke typed 2"));
    row("3", Qt::Key_3, QStringLiteral("2 yellow 1 stroke typed 3"));
    row("4", Qt::Key_4, still + QStringLiteral(" typed 4"));
    row("0 (no frame starts with it)", Qt::Key_0, still);
    row("escape", Qt::Key_Escape, QStringLiteral("ended"));
    row("f11", Qt::Key_F11, QStringLiteral("ended"));
    row("x", Qt::Key_X, still);
    row("semicolon", Qt::Key_Semicolon, still);
}

void TestPresenting::everyKey()
{
    QFETCH(int, key);
    QFETCH(QString, shown);
    PresentFixture p;
    p.start(2);
    p.session().BeginStroke({0.2, 0.2});
    p.session().ExtendStroke({0.4, 0.3});
    p.key(Qt::Key(key));
    QCoreApplication::processEvents();
    if (!p.presenting.IsPresenting()) {
        QCOMPARE(QStringLiteral("ended"), shown);
        return;
    }
    const Presentation &s = p.session();
    QStringList parts;
    parts << (s.GlideTarget() ? QStringLiteral("%1→%2").arg(s.Frame()).arg(*s.GlideTarget()) : QString::number(s.Frame()));
    if (s.BlankScreen() != Presentation::Blank::None)
        parts << (s.BlankScreen() == Presentation::Blank::Black ? QStringLiteral("black-screen") : QStringLiteral("white-screen"));
    if (!s.ShowsNotation())
        parts << QStringLiteral("no-notation");
    if (s.ShowsKeys())
        parts << QStringLiteral("keys");
    const QColor pen = s.PenColour();
    parts << (pen == Presentation::Red ? QStringLiteral("red") : pen == Presentation::Black ? QStringLiteral("black") : QStringLiteral("yellow"));
    parts << (s.Strokes().isEmpty() ? QStringLiteral("no strokes") : QStringLiteral("%1 stroke").arg(s.Strokes().size()));
    if (s.IsPlaying())
        parts << QStringLiteral("playing");
    if (!s.TypedNumber().isEmpty())
        parts << QStringLiteral("typed ") + s.TypedNumber();
    if (s.Note().startsWith(QStringLiteral("保存しました")))
        parts << QStringLiteral("saved");
    QCOMPARE(parts.join(u' '), shown);
}

void TestPresenting::glide_midwayStandsBetweenTheFrames()
{
    PresentFixture p;
    p.start(1);
    const QImage atOne = p.picture();
    p.key(Qt::Key_Right);
    QCOMPARE(p.session().GlideTarget(), std::optional(2));
    // Half of one frame's time corresponds to t = 0.5 in the board's playback.
    p.after(0.5 * p.form.SecondsPerFrame());
    QCOMPARE(p.session().Frame(), 1);   // still on the way
    const scene::Pose midway = p.session().CurrentPose();
    QCOMPARE(placesOf(midway), playbackPose(p, 1, 0.5));
    // The midway pose must differ from both ends, or a glide that jumped or stood still could
    // pass.
    QVERIFY(midway != scene::PoseOf(p.store.Frames(1)));
    QVERIFY(midway != scene::PoseOf(p.store.Frames(2)));
    // Grabbed before settle, which would replace the midway picture with frame 2.
    const QImage between = p.picture();
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
    QCOMPARE(p.session().CurrentPose(), scene::PoseOf(p.store.Frames(2)));
    const QImage atTwo = p.picture();
    QVERIFY(between != atOne);
    QVERIFY(between != atTwo);
}

void TestPresenting::glideBack_passesTheForwardPlaces()
{
    PresentFixture p;
    p.start(3);
    // Going back runs the move from frame 2 to 3 in reverse, so its t falls from 1 to 0 as the
    // clock advances.
    p.key(Qt::Key_Left);
    QCOMPARE(p.session().GlideTarget(), std::optional(2));
    p.after(0.25 * p.form.SecondsPerFrame());
    // A quarter of the way back from 3 is three quarters of the way from 2.
    QCOMPARE(placesOf(p.session().CurrentPose()), playbackPose(p, 2, 0.75));
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
}

void TestPresenting::keyDuringGlide_finishesItAndGoesOn()
{
    PresentFixture p;
    p.start(1);
    p.key(Qt::Key_Right);
    // This has to be shorter than SecondsPerFrame for the next key to land during the glide.
    p.after(0.3);
    p.key(Qt::Key_PageDown);
    // The first glide ended at once: frame 2 reached, the next glide starts there.
    QCOMPARE(p.session().Frame(), 2);
    QCOMPARE(p.session().GlideTarget(), std::optional(3));
    QCOMPARE(p.session().CurrentPose(), scene::PoseOf(p.store.Frames(2)));
    // Left does not turn round midway: the glide to 3 is completed first, and the way back to 2
    // starts from there.
    p.key(Qt::Key_Left);
    QCOMPARE(p.session().Frame(), 3);
    QCOMPARE(p.session().GlideTarget(), std::optional(2));
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
}

void TestPresenting::fastClicker_queuesNothing()
{
    PresentFixture p;
    p.start(1);
    // The clock stands still through all three presses, so the frames gained come from the keys
    // alone.
    for (int i = 0; i < 3; ++i)
        p.key(Qt::Key_PageDown);
    // Two glides finished at once, the third under way; nothing waits.
    QCOMPARE(p.session().Frame(), 3);
    QCOMPARE(p.session().GlideTarget(), std::optional(4));
    // A moment too short to end the glide; a step waiting in a queue could otherwise show up here
    // as a further frame.
    p.after(0.01);
    QCOMPARE(p.session().Frame(), 3);
    p.settle();
    QCOMPARE(p.session().Frame(), 4);
    p.settle();
    QCOMPARE(p.session().Frame(), 4);
}

void TestPresenting::play_goesOnToTheLastFrameAndStops()
{
    // Both keys start playing, and each gets a fixture of its own with the clock back at 0.
    for (Qt::Key k : {Qt::Key_P, Qt::Key_F5}) {
        PresentFixture p;
        p.start(1);
        p.key(k);
        QVERIFY(p.session().IsPlaying());
        const double step = p.form.SecondsPerFrame();
        // One tick covers a glide and a half: the first step takes frame 1 to 2, and the remaining
        // half belongs to the glide from 2 to 3.
        p.after(step * 1.5);
        QCOMPARE(p.session().Frame(), 2);
        QVERIFY(p.session().GlideTarget());
        // The next glide began when the first ended, not at the tick.
        QCOMPARE(placesOf(p.session().CurrentPose()), playbackPose(p, 2, 0.5));
        // The clock now reaches 2.5 steps and then 3.5. Frames 1 to 4 need 3, so the second tick
        // passes the end and must stop there.
        p.after(step);
        p.after(step);
        QCOMPARE(p.session().Frame(), 4);
        QVERIFY(!p.session().IsPlaying());
        QVERIFY(!p.session().GlideTarget());
    }
}

void TestPresenting::play_againPausesAtTheFrameReached()
{
    PresentFixture p;
    p.start(1);
    p.key(Qt::Key_P);
    // After 1.2 steps the glide from 2 to 3 is under way. Pausing completes it, so the test
    // expects frame 3 and not 2.
    p.after(p.form.SecondsPerFrame() * 1.2);
    p.key(Qt::Key_P);
    QVERIFY(!p.session().IsPlaying());
    QCOMPARE(p.session().Frame(), 3);
    QVERIFY(!p.session().GlideTarget());
    // Plenty of time for more glides, had the pause left the play running.
    p.settle();
    QCOMPARE(p.session().Frame(), 3);
    // Again: on from there.
    p.key(Qt::Key_F5);
    QCOMPARE(p.session().GlideTarget(), std::optional(4));
}

void TestPresenting::play_fromTheLastFrameStartsAtFrame1()
{
    PresentFixture p;
    p.start(4);
    // There is nothing after frame 4, so playing jumps to frame 1 without a glide and sets off for
    // 2 at once.
    p.key(Qt::Key_P);
    QCOMPARE(p.session().Frame(), 1);
    QCOMPARE(p.session().GlideTarget(), std::optional(2));
}

void TestPresenting::blank_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("B black") << int(Qt::Key_B) << QColor(Qt::black);
    QTest::newRow("W white") << int(Qt::Key_W) << QColor(Qt::white);
    QTest::newRow("a clicker's full stop, black") << int(Qt::Key_Period) << QColor(Qt::black);
}

void TestPresenting::blank()
{
    QFETCH(int, key);
    QFETCH(QColor, colour);
    PresentFixture p;
    p.start(2);
    const QImage shown = p.picture();
    p.key(Qt::Key(key));
    // The same size and format as picture() returns, so the comparison comes down to the pixels.
    QImage blank(shown.size(), QImage::Format_RGB32);
    blank.fill(colour);
    QCOMPARE(p.picture(), blank);
    // The same key again lifts the blank, and the picture must return exactly.
    p.key(Qt::Key(key));
    QCOMPARE(p.picture(), shown);
    // A step on a blank screen only brings the picture back, as slide shows do.
    p.key(Qt::Key(key));
    p.key(Qt::Key_Right);
    QCOMPARE(p.session().BlankScreen(), Presentation::Blank::None);
    QVERIFY(!p.session().GlideTarget());
    QCOMPARE(p.picture(), shown);
}

void TestPresenting::wheel_stepsANotchAtATime()
{
    PresentFixture p;
    p.start(2);
    const QPoint centre = p.team()->rect().center();
    // Qt counts wheel angles in eighths of a degree, and 120 is one notch of a common mouse.
    // sendEvent delivers directly, so the step has been handled when this returns.
    const auto turn = [&](int delta) {
        QWheelEvent wheel(centre, p.team()->mapToGlobal(centre), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.team(), &wheel);
    };
    turn(-120);   // towards the user: on
    p.settle();
    QCOMPARE(p.session().Frame(), 3);
    turn(120);
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
    // A touchpad's small turns add up to one notch.
    turn(-60);
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
    // -60 and -60 make -120, a full notch; the first half alone left the presentation at frame 2.
    turn(-60);
    p.settle();
    QCOMPARE(p.session().Frame(), 3);
}

void TestPresenting::click_stepsOn()
{
    PresentFixture p;
    p.start(1);
    QTest::mouseClick(p.team(), Qt::LeftButton, {}, QPoint(200, 150));
    QCOMPARE(p.session().GlideTarget(), std::optional(2));
    // The right button is not a step.
    QTest::mouseClick(p.team(), Qt::RightButton, {}, QPoint(200, 150));
    // Had the right button stepped, it would have completed the glide to 2 and begun another, and
    // settling would reach frame 3.
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
}

void TestPresenting::escapeDuringGlide_showsTheFrameGlidedTo()
{
    PresentFixture p;
    p.start(2);
    p.key(Qt::Key_Right);
    p.after(0.2);
    p.key(Qt::Key_Escape);
    // Leaving midway counts as arriving: the board takes the glide's target, 3, and not frame 2,
    // which was being left.
    QCOMPARE(p.scrollBar()->value(), 3);
    QCOMPARE(p.red(1)->Top(), 3600);
}

void TestPresenting::closedWindow_endsPresenting()
{
    PresentFixture p;
    p.start(2);
    p.key(Qt::Key_Right);
    // Closes the window itself instead of pressing a key, as a window manager would; the glide's
    // target must still reach the board.
    p.team()->close();
    QTRY_VERIFY(!p.presenting.IsPresenting());
    QCOMPARE(p.scrollBar()->value(), 3);
}

// The board closed while presenting (from the window manager): presenting
// goes on, and the program ends when it does, as after the board's last
// window, rather than running on with no window.
void TestPresenting::closedBoard_programEndsWithPresenting()
{
    PresentFixture p;
    p.start(2);
    QVERIFY(p.form.close());
    QVERIFY(p.presenting.IsPresenting());
    QTimer::singleShot(0, &p.form, [&p] { p.key(Qt::Key_Escape); });
    // Only a guard: the program left running is a failure.
    QTimer::singleShot(20000, &p.form, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!p.presenting.IsPresenting());
}

void TestPresenting::oneScreen_onlyThePresentingViewFillsIt()
{
    PresentFixture p;
    // A precondition of the test: with a second screen attached it stops here, as the checks below
    // hold for one screen.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    p.start(1);
    QVERIFY(!p.presenting.CoachView());
    QCOMPARE(p.team()->screen(), p.form.screen());
    QCOMPARE(p.team()->geometry(), p.form.screen()->geometry());
    QVERIFY(p.form.findChildren<PresenterView *>().isEmpty());
}

void TestPresenting::captions_showTheFrameAndItsComment()
{
    PresentFixture p;
    p.start(1);
    QCOMPARE(p.session().Title(), QStringLiteral("giveandgo"));
    QCOMPARE(p.session().Length(), 4);
    // A frame's comment describes the move out of it: the captions stay
    // with frame 1 through the whole glide to 2, and change when it arrives.
    p.key(Qt::Key_Right);
    for (const double step : {0.1, 0.4, 0.4}) {
        p.after(step * p.form.SecondsPerFrame());
        QCOMPARE(p.session().CaptionFrame(), 1);
    }
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
    QCOMPARE(p.session().CaptionFrame(), 2);
    // Back from 2 is the same move run the other way: frame 1's comment
    // from the start of the glide.
    p.key(Qt::Key_Left);
    p.after(0.1 * p.form.SecondsPerFrame());
    QCOMPARE(p.session().CaptionFrame(), 1);
}

void TestPresenting::a_switchesTheNotationOffAndOn()
{
    PresentFixture p;
    p.start(1);
    QVERIFY(p.session().ShowsNotation());
    const QImage withMoves = p.picture();
    p.key(Qt::Key_A);
    QVERIFY(!p.session().ShowsNotation());
    const QImage bare = p.picture();
    QVERIFY(bare != withMoves);
    // Only the court changes: the moves from frame 1 to 2 are drawn on it.
    const QRect court = p.session().CompositionAt(p.team()->size()).layout().view.deviceRect().toAlignedRect();
    // Works on a copy of the grab. The temporary painter is gone at the end of its statement,
    // before the image is returned.
    const auto outsideCourt = [&court](QImage image) {
        QPainter(&image).fillRect(court, Qt::black);
        return image;
    };
    QCOMPARE(outsideCourt(bare), outsideCourt(withMoves));
    p.key(Qt::Key_A);
    QCOMPARE(p.picture(), withMoves);
    // At the play's last frame there is no move to draw.
    p.key(Qt::Key_End);
    // Only the A key comes between this grab and the next, so any difference would be due to the
    // notation.
    const QImage last = p.picture();
    p.key(Qt::Key_A);
    QCOMPARE(p.picture(), last);
}

void TestPresenting::f1_showsTheKeysToThePresenterOnly()
{
    PresentFixture p;
    p.start(2);
    const QImage shown = p.picture();
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_H}) {
        p.key(k);
        QVERIFY(p.session().ShowsKeys());
        // One screen: the list over the picture, for the coach to read.
        QVERIFY(p.picture() != shown);
        // A saved screen is the team's picture alone.
        const QString saved = p.presenting.SaveScreen();
        // Saved while the key list is up, yet it must equal the picture grabbed before the list
        // was shown.
        QCOMPARE(QImage(saved).convertToFormat(QImage::Format_RGB32), shown);
        p.key(k);
        QVERIFY(!p.session().ShowsKeys());
        p.session().SetNote({});   // the corner's note of the saved picture
        QCOMPARE(p.picture(), shown);
    }
}

void TestPresenting::f11_fromTheCommentBox_startsPresenting()
{
    PresentFixture p;
    p.comments()->setFocus();
    // A widget has focus only in the active window, so this confirms that the key below is pressed
    // with the text box listening.
    QVERIFY(p.comments()->hasFocus());
    QTest::keyClick(p.window(), Qt::Key_F11);
    QVERIFY(p.presenting.IsPresenting());
}

// F11 while a marker is dragged: the drag ends where the marker stands, the
// pointer going on and let go over the presenting view (the board keeps the
// button's events, as the pressed window does) moves nothing, and one undo
// takes the drag back.
void TestPresenting::f11_duringADrag_endsTheDragWhereTheMarkerStands()
{
    PresentFixture p;
    p.form.MakeFrameCurrent(1);
    const auto place = [&p] { return QPointF(p.current().GetRED_x(1), p.current().GetRED_y(1)); };
    const QPointF before = place();
    QTest::mousePress(p.window(), Qt::LeftButton, {}, p.at(p.red(1), QPoint(12, 12)));
    QTest::mouseMove(p.window(), p.at(p.red(1), QPoint(32, 42)));
    const QPointF dragged = place();
    QVERIFY(dragged != before);
    QTest::keyClick(p.window(), Qt::Key_F11);
    QVERIFY(p.presenting.IsPresenting());
    QTest::mouseMove(p.window(), p.client({150, 500}));
    QTest::mouseRelease(p.window(), Qt::LeftButton, {}, p.client({150, 500}));
    QCOMPARE(place(), dragged);
    p.key(Qt::Key_Escape);
    QVERIFY(!p.presenting.IsPresenting());
    QCOMPARE(place(), dragged);
    QTest::keyClick(p.window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(place(), before);
}

// Creates the QApplication that the windows and their events need.
QTEST_MAIN(TestPresenting)
#include "test_presenting.moc"
