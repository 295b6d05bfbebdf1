/*
 * Measures presenting a play in two ways. RunPresentingFrames drives a session in this process
 * with a clock it sets by hand, so the same moments are drawn however slow the machine is, and
 * times each repaint. RunPresentingOnScreen starts a child process on a real display; there
 * RunPresentingChild plays in real time and PresentedCounter finds how many ticks reached the
 * screen. The child's printed line is the only link between the two, so its fields and their order
 * must agree on both sides. Either way can also run with a recording going on.
 */
#include "PresentBench.h"

#include "app/Program.h"
#include "Child.h"
#include "model/FrameStore.h"
#include "narration/Recorder.h"
#include "Play.h"
#include "present/PresentationMode.h"
#include "Spawn.h"
#include "Stats.h"
#include "Sweep.h"
#include "toolkit/Translation.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

namespace {

// Both the offscreen and the child's play use this length, but the text printed by
// RunPresentingOnScreen has the 11 written out.
constexpr int Length = 11;          // ten moves of a second
constexpr int TicksPerSecond = 60;  // the glide's timer on a 60 Hz screen

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

} // namespace

void RunPresentingFrames(int passes, bool recording)
{
    FrameStore store;
    store.CreateFrames();
    FillDistinctPlay(store, Length);
    double now = 0;
    Presentation session(store, 1, 1);
    // The session reads its time, in seconds, from this variable by reference. now is declared
    // before the session and so outlives it.
    session.SetClock([&now] { return now; });
    // A window of a TV's size: offscreen the screen itself is 800 x 600.
    PresentingView team(session);
    PresentingView *view = &team;
    view->setGeometry(0, 0, 1920, 1080);
    view->show();
    if (!QTest::qWaitForWindowExposed(view) || view->size() != QSize(1920, 1080)) {
        PrintLine(QStringLiteral("presenting frames: no view of 1920x1080 was exposed; skipped"));
        return;
    }

    // Declared before the recorder, so that the recorder is destroyed first and the folder is
    // still there while it shuts down.
    QTemporaryDir folder;
    std::optional<Recorder> recorder;
    if (recording) {
        recorder.emplace(session, folder.filePath(QStringLiteral("recording")));
        if (const QString why = recorder->Start(); !why.isEmpty()) {
            PrintLine(QStringLiteral("presenting frame median while recording: %1; skipped").arg(why));
            return;
        }
        // The microphone heard, or a while without it.
        for (int wait = 0; wait < 50 && recorder->Level() < 0; ++wait)
            QTest::qWait(100);
    }
    // A level still below 0 after the wait of up to 50 x 100 ms means that nothing was heard; the
    // run goes on, but its label says so.
    const QString with = recording ? (recorder->Level() >= 0 ? QStringLiteral(" while recording")
                                                              : QStringLiteral(" while recording (no microphone)"))
                                   : QString();
    std::vector<double> moments, unchanged;
    // Runs passes + 1 times, since pass 0 is drawn but not counted.
    for (int pass = 0; pass <= passes; ++pass) {
        session.First();
        view->repaint();
        // Time goes back to 0 before the play starts; otherwise it would start at the end time of
        // the last pass and then jump backwards.
        now = 0;
        session.TogglePlay();
        // The first pass untimed: it draws every glyph of the comments once.
        for (int tick = 0; session.IsPlaying(); ++tick) {
            // Worked out from the tick number rather than added up, so rounding errors do not
            // gather: tick 90 is 1.5 s. The time spent drawing does not enter it.
            now = static_cast<double>(tick) / TicksPerSecond;
            double start = NowMs();
            session.Tick();
            view->repaint();
            if (pass > 0)
                moments.push_back(NowMs() - start);
            // The floor follows at once on the same picture, so the two figures of a moment differ
            // by the tick and by what the change makes the view do.
            start = NowMs();
            view->repaint();
            if (pass > 0)
                unchanged.push_back(NowMs() - start);
        }
    }
    const Summary m = Summarise(moments);
    const Summary f = Summarise(unchanged);
    // QString::arg fills the lowest number left, so the suffix, though it stands first in the
    // text, is %6 and is passed last. max keeps the division valid when passes is 0.
    PrintLine(QStringLiteral("presenting frame median%6 (offscreen, the team's view at 1920x1080; per moment the "
                             "glide's tick, the composition of the court and its captions for the pose, the whole "
                             "view repainted; %1 moments a pass, %2 passes): %3 | floor the same repaint, nothing "
                             "changed %4 | ratio %5")
                  .arg(m.count / std::max(1, passes))
                  .arg(passes)
                  .arg(Describe(m, "ms", 3), Describe(f, "ms", 3))
                  .arg(m.median / f.median, 0, 'f', 2)
                  .arg(with));
    PrintLine(QStringLiteral("presenting worst frame%3: %1 ms, the slowest single moment of all passes (target < 16 ms, "
                             "one frame at 60 Hz, %2)")
                  .arg(m.max, 0, 'f', 3)
                  .arg(verdict(m.max < 16), with));
}

namespace {

// Counts the moments of the glide that reached the screen: the ticks after
// which the team's view painted.
class PresentedCounter : public QObject {
    Q_OBJECT
public:
    // Raised from outside, by the handler in RunPresentingChild, on each change of the session.
    int ticks = 0;
    int presented = 0;
    // Null until the view exists; no watched object matches it before then.
    const QObject *view = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Several paints after one tick count once, and several ticks before one paint count once
        // too: ticks 5 and 6 followed by a single paint add 1 to presented.
        if (event->type() == QEvent::Paint && watched == view && ticks != lastTick_) {
            lastTick_ = ticks;
            ++presented;
        }
        // False lets the event go on to its widget; true would keep the view from painting.
        return false;
    }

private:
    // Differs from the starting value of ticks, so a paint before the first tick is counted.
    int lastTick_ = -1;
};

} // namespace

// Returns 2 when a window does not appear, otherwise the result of the event loop. The handler
// below ends that loop once the play stops; it uses this function's locals by reference, which
// exec keeps alive.
int RunPresentingChild(QApplication &app, bool recording)
{
    LoadJapaneseTranslation(app);
    Program program;
    // A recording of the unsaved play goes here, not into the documents.
    QTemporaryDir recordings;
    program.recording.SetUnsavedFolder(recordings.path());
    FormMAIN &form = program.form;
    FrameStore &store = program.play.Store();
    PresentationMode &presenting = program.presenting;
    PresentedCounter counter;
    QElapsedTimer clock;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    FillDistinctPlay(store, Length);
    form.MakeFrameCurrent(1);
    (recording ? form.RecordAction() : form.PresentAction())->trigger();
    PresentingView *view = presenting.TeamView();
    if (!view || !QTest::qWaitForWindowExposed(view))
        return 2;
    Presentation &session = *presenting.Session();
    counter.view = view;
    // With counter as its context, the connection ends when the counter is destroyed.
    QObject::connect(&session, &Presentation::changed, &counter, [&] {
        ++counter.ticks;
        // Changes before the clock starts must not be taken for the end of the play, as the
        // session is not playing then either.
        if (session.IsPlaying() || !clock.isValid())
            return;
        // Taken first, so that reading the memory figure and printing stay out of the time.
        const double seconds = clock.nsecsElapsed() / 1e9;
        // RunPresentingOnScreen expects exactly four figures after the memory figure; a field
        // added here has to be added there.
        std::printf("painted %ld %.3f %.2f %d %d\n", PeakResidentKb(), seconds,
                    view->screen() ? view->screen()->refreshRate() : 0.0, counter.ticks, counter.presented);
        std::fflush(stdout);
        // The recording ends with presenting, and nothing is offered.
        QObject::disconnect(&program.recording, nullptr, nullptr, nullptr);
        presenting.End();
        QCoreApplication::quit();
    });
    // Lets waiting events, paints among them, run before the counter is installed, so that they
    // are not counted as part of the playback.
    QCoreApplication::processEvents();
    app.installEventFilter(&counter);
    // Started before TogglePlay, because the handler ignores changes for as long as the clock is
    // not valid.
    clock.start();
    session.TogglePlay();
    return app.exec();
}

void RunPresentingOnScreen(const QByteArray &display, bool recording)
{
    // The two names have to match the modes that RunChild compares; an unknown mode ends the child
    // with 2 and no figures.
    const ChildRun run = RunChildProcess(recording ? "present-recording" : "present-playback",
                                         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display}}, 30000);
    // "<seconds> <refresh rate> <ticks> <presented>"
    const QStringList figures = QString::fromStdString(run.rest).split(u' ', Qt::SkipEmptyParts);
    // value() gives an empty string past the end of the list, and that converts to 0, so a short
    // line is read without harm and refused below.
    const double seconds = figures.value(0).toDouble();
    const double refresh = figures.value(1).toDouble();
    const int ticks = figures.value(2).toInt();
    const int presented = figures.value(3).toInt();
    // The child prints a refresh rate of 0.0 when its view has no screen, and such a run is
    // refused here as well.
    if (!run.ok || figures.size() != 4 || seconds <= 0 || refresh <= 0) {
        PrintLine(QStringLiteral("presenting presented%1 (xvfb): no figures from the child ('%2')")
                      .arg(recording ? QStringLiteral(" while recording") : QString(), QString::fromStdString(run.rest)));
        return;
    }
    PrintLine(QStringLiteral("presenting presented%3 (xvfb, 1920x1080; %4, then P through 11 frames at 1x, every "
                             "marker moving): %1; %2 ticks")
                  .arg(DescribePresented(presented, seconds, refresh))
                  .arg(ticks)
                  .arg(recording ? QStringLiteral(" while recording") : QString(),
                       recording ? QStringLiteral("Shift+F11") : QStringLiteral("F11")));
}

#include "PresentBench.moc"
