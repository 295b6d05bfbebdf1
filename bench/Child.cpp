#include "Child.h"

#include "board/FormMAIN.h"
#include "model/FrameStore.h"
#include "Play.h"
#include "toolkit/QtDialogs.h"
#include "Sweep.h"
#include "toolkit/Translation.h"

#include <QApplication>
#include <QFile>
#include <QLabel>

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
    FrameStore store;
    QtDialogs dialogs;
    FormMAIN form(store, dialogs);
    dialogs.SetOwner(&form);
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

int RunChild(int argc, char **argv, const char *mode)
{
    QApplication app(argc, argv);
    if (std::strcmp(mode, "board") == 0)
        return runBoard(app, false);
    if (std::strcmp(mode, "board-sweep") == 0)
        return runBoard(app, true);
    if (std::strcmp(mode, "bare") == 0)
        return runBare(app);
    std::fprintf(stderr, "korvante-bench: unknown child mode %s\n", mode);
    return 2;
}
