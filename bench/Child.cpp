#include "Child.h"

#include "app/Program.h"
#include "board/FormMAIN.h"
#include "board/Playback.h"
#include "export/Animation.h"
#include "export/ExportFormat.h"
#include "model/FrameStore.h"
#include "Play.h"
#include "PresentBench.h"
#include "Sweep.h"
#include "toolkit/Translation.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs `then` once, after the paint pass that contains the first paint of
// the watched widget has been flushed.
class FirstPaint : public QObject {
    Q_OBJECT
public:
    explicit FirstPaint(std::function<void()> then) : then_(std::move(then)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(this, then_, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

void reportAndQuit()
{
    std::printf("painted %ld\n", peakResidentKb());
    std::fflush(stdout);
    QCoreApplication::quit();
}

int runBoard(QApplication &app, bool sweep)
{
    LoadJapaneseTranslation(app);
    Program program;
    FrameStore &store = program.play.Store();
    FormMAIN &form = program.form;
    FirstPaint watcher([&] {
        if (sweep) {
            FillDistinctPlay(store);
            SweepByThumb(form, Repaint::Pending, false);
        }
        reportAndQuit();
    });
    form.centralWidget()->installEventFilter(&watcher);
    form.show();
    return app.exec();
}

// Watching the whole application: counts the paint events of `central`,
// and the moments of a playback that reached the screen, the ticks after
// which any widget was painted (a marker that only turns paints itself,
// not the central widget under it).
class PaintCounter : public QObject {
    Q_OBJECT
public:
    PaintCounter(const int &ticks, const QObject *central) : ticks_(ticks), central_(central) {}
    int paints = 0;
    int presented = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            if (watched == central_)
                ++paints;
            if (ticks_ != lastTick_) {
                lastTick_ = ticks_;
                ++presented;
            }
        }
        return false;
    }

private:
    const int &ticks_;
    const QObject *central_;
    int lastTick_ = -1;
};

// After the first paint: a play of 11 frames in which every marker moves,
// played from frame 1 through the F5 action at the speed 1x (10 s). Writes
// "painted <VmHWM> <paints> <seconds> <refresh rate> <ticks> <presented>":
// the paint events of the central widget from the start to the end of the
// playback, and the ticks whose moment they painted.
int runPlayback(QApplication &app)
{
    LoadJapaneseTranslation(app);
    Program program;
    FrameStore &store = program.play.Store();
    FormMAIN &form = program.form;
    QElapsedTimer clock;
    int ticks = 0;
    PaintCounter counter(ticks, form.centralWidget());
    auto *playback = form.findChild<Playback *>(QStringLiteral("Playback"));
    auto *f5 = form.findChild<QAction *>(QStringLiteral("PlayFromHere"));
    if (!playback || !f5) {
        std::fprintf(stderr, "korvante-bench: the board has no Playback or no PlayFromHere\n");
        return 2;
    }
    QObject::connect(playback, &Playback::momentReached, &form, [&ticks] { ++ticks; });
    QObject::connect(playback, &Playback::finished, &form, [&] {
        const double seconds = clock.nsecsElapsed() / 1e9;
        std::printf("painted %ld %d %.3f %.2f %d %d\n", peakResidentKb(), counter.paints, seconds,
                    form.screen() ? form.screen()->refreshRate() : 0.0, ticks, counter.presented);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    FirstPaint watcher([&] {
        FillDistinctPlay(store, 11);
        form.MakeFrameCurrent(1);
        // The refresh painted first, so that the count holds the playback only.
        QCoreApplication::processEvents();
        app.installEventFilter(&counter);
        clock.start();
        f5->trigger();
    });
    form.centralWidget()->installEventFilter(&watcher);
    form.show();
    return app.exec();
}

// After the first paint: the video of a play of `frames` frames in which
// every marker moves, 1920 x 1080 at 30 fps with captions, a quarter of a
// second a frame, as the export command writes it from the board's play.
// Writes "painted <VmHWM at the end> <VmHWM before the export> <ms> <bytes>".
int runExport(QApplication &app, int frames)
{
    LoadJapaneseTranslation(app);
    Program program;
    FrameStore &store = program.play.Store();
    FormMAIN &form = program.form;
    FirstPaint watcher([&] {
        FillDistinctPlay(store, frames);
        form.MakeFrameCurrent(1);
        QCoreApplication::processEvents();
        const long before = peakResidentKb();
        QTemporaryDir dir;
        ExportSettings settings = ExportFormats::Named(QStringLiteral("Video"))->Defaults();
        settings.first = 1;
        settings.last = frames;
        settings.secondsPerFrame = 0.25;
        const QString path = dir.filePath(QStringLiteral("play.mp4"));
        QElapsedTimer clock;
        clock.start();
        const QString error = WriteVideo(store, settings, path);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (!error.isEmpty()) {
            std::fprintf(stderr, "korvante-bench: %s\n", qPrintable(error));
            QCoreApplication::exit(2);
            return;
        }
        std::printf("painted %ld %ld %.1f %lld\n", peakResidentKb(), before, ms,
                    static_cast<long long>(QFile(path).size()));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    form.centralWidget()->installEventFilter(&watcher);
    form.show();
    return app.exec();
}

// The floor: what any Qt Widgets window of the board's client size with one
// Japanese label costs.
int runBare(QApplication &app)
{
    QWidget window;
    window.resize(825, 690);
    auto *label = new QLabel(QStringLiteral("バスケットボール用　作戦ボード"), &window);
    label->move(20, 20);
    FirstPaint watcher(reportAndQuit);
    label->installEventFilter(&watcher);
    window.show();
    return app.exec();
}

} // namespace

long PeakResidentKb()
{
    return peakResidentKb();
}

int RunChild(int argc, char **argv, const char *mode)
{
    QApplication app(argc, argv);
    if (std::strcmp(mode, "board") == 0)
        return runBoard(app, false);
    if (std::strcmp(mode, "board-sweep") == 0)
        return runBoard(app, true);
    if (std::strcmp(mode, "bare") == 0)
        return runBare(app);
    if (std::strcmp(mode, "board-playback") == 0)
        return runPlayback(app);
    if (std::strcmp(mode, "present-playback") == 0)
        return RunPresentingChild(app, false);
    if (std::strcmp(mode, "present-recording") == 0)
        return RunPresentingChild(app, true);
    if (std::strcmp(mode, "board-export") == 0)
        return runExport(app, 255);
    if (std::strcmp(mode, "board-export-quick") == 0)
        return runExport(app, 5);
    std::fprintf(stderr, "korvante-bench: unknown child mode %s\n", mode);
    return 2;
}

#include "Child.moc"
