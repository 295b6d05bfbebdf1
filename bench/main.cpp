#include "Child.h"
#include "Editing.h"
#include "board/FormMAIN.h"
#include "model/FrameStore.h"
#include "Play.h"
#include "toolkit/QtDialogs.h"
#include "SaveLoad.h"
#include "Startup.h"
#include "Stats.h"
#include "Sweep.h"

#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QThread>

#include <cstring>

namespace {

struct Counts {
    int startups = 20;
    int sweepPasses = 8;
    int fileRuns = 40;
    int memoryRuns = 5;
    bool xvfb = true;
};

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

void printStartup(const char *platform, const StartupRuns &runs)
{
    const Summary board = Summarise(runs.boardMs);
    const Summary bare = Summarise(runs.bareMs);
    const double ratio = board.median / bare.median;
    PrintLine(QStringLiteral("startup %1: board %2 | floor bare window %3 | ratio %4 (target <= 1.5, %5)%6")
                  .arg(QLatin1String(platform), Describe(board, "ms", 1), Describe(bare, "ms", 1))
                  .arg(ratio, 0, 'f', 2)
                  .arg(verdict(ratio <= 1.5))
                  .arg(runs.failures ? QStringLiteral(" [%1 runs failed]").arg(runs.failures) : QString()));
}

void printMemory(const char *what, const std::vector<double> &boardKb, const std::vector<double> &bareKb)
{
    const Summary board = Summarise(boardKb);
    const Summary bare = Summarise(bareKb);
    const double extraMiB = (board.median - bare.median) / 1024;
    PrintLine(QStringLiteral("memory %1: board VmHWM %2 | floor bare window %3 | +%4 MiB (target <= +10 MiB, %5)")
                  .arg(QLatin1String(what), Describe(board, "kB", 0), Describe(bare, "kB", 0))
                  .arg(extraMiB, 0, 'f', 1)
                  .arg(verdict(extraMiB <= 10)));
}

void runSweep(const Counts &counts)
{
    FrameStore store;
    QtDialogs dialogs;
    FormMAIN form(store, dialogs);
    dialogs.SetOwner(&form);
    form.show();
    if (!WaitUntilExposed(form)) {
        PrintLine(QStringLiteral("sweep: the board window was never exposed; skipped"));
        return;
    }
    FillDistinctPlay(store);
    // One pass untimed: the first draws every glyph of the comments.
    const SweepTimes cold = SweepByThumb(form, Repaint::WholeWindow, false);

    std::vector<double> frames;
    std::vector<double> floor;
    std::vector<double> pending;
    const auto append = [](std::vector<double> &to, const std::vector<double> &from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    for (int pass = 0; pass < counts.sweepPasses; ++pass) {
        const SweepTimes whole = SweepByThumb(form, Repaint::WholeWindow, true);
        append(frames, whole.frames);
        append(floor, whole.unchanged);
        append(pending, SweepByThumb(form, Repaint::Pending, false).frames);
    }
    const Summary s = Summarise(frames);
    const Summary f = Summarise(floor);
    const double ratio = s.median / f.median;
    PrintLine(QStringLiteral("sweep median (offscreen; per frame: thumb position, then the whole window repainted "
                             "into the backing store): %1 | floor the same repaint, nothing changed %2 | ratio %3 "
                             "(target <= 1.5, %4)")
                  .arg(Describe(s, "ms", 3), Describe(f, "ms", 3))
                  .arg(ratio, 0, 'f', 2)
                  .arg(verdict(ratio <= 1.5)));
    // The costliest frame of the play: each frame's median over the passes,
    // so that a moment when the system took the processor away does not
    // stand for a frame; the slowest single repaint is printed beside it.
    const int perPass = FrameStore::LastFrame;
    double worst = 0;
    int worstFrame = 0;
    for (int n = 0; n < perPass; ++n) {
        std::vector<double> passes;
        for (int pass = 0; pass < counts.sweepPasses; ++pass)
            passes.push_back(frames[pass * perPass + n]);
        const double median = Summarise(passes).median;
        if (median > worst) {
            worst = median;
            worstFrame = n + FrameStore::FirstFrame;
        }
    }
    PrintLine(QStringLiteral("sweep worst frame: %1 ms at frame %2, its median over %3 passes (target < 4 ms, %4); "
                             "the slowest single frame %5 ms, the floor's own slowest %6 ms, the first, untimed "
                             "sweep's slowest %7 ms")
                  .arg(worst, 0, 'f', 3)
                  .arg(worstFrame)
                  .arg(counts.sweepPasses)
                  .arg(verdict(worst < 4))
                  .arg(s.max, 0, 'f', 3)
                  .arg(f.max, 0, 'f', 3)
                  .arg(Summarise(cold.frames).max, 0, 'f', 3));
    const Summary p = Summarise(pending);
    PrintLine(QStringLiteral("sweep painting only what each refresh made dirty, as the event loop would: %1; "
                             "worst frame %2 ms (< 4 ms, %3)")
                  .arg(Describe(p, "ms", 3))
                  .arg(p.max, 0, 'f', 3)
                  .arg(verdict(p.max < 4)));
}

void runSaveLoad(const Counts &counts)
{
    const SaveLoadRuns runs = MeasureSaveLoad(counts.fileRuns);
    if (!runs.ok)
        PrintLine(QStringLiteral("save/load: a save or a load failed, or the play did not read back the same"));
    const auto line = [&](const char *what, const std::vector<double> &real, const std::vector<double> &plain,
                          const char *floorName) {
        const Summary r = Summarise(real);
        const Summary p = Summarise(plain);
        const double ratio = r.median / p.median;
        PrintLine(QStringLiteral("%1 (%2 bytes): %3 | floor %4 %5 | ratio %6 (target <= 3, %7)")
                      .arg(QLatin1String(what))
                      .arg(runs.fileBytes)
                      .arg(Describe(r, "ms", 3), QLatin1String(floorName), Describe(p, "ms", 3))
                      .arg(ratio, 0, 'f', 2)
                      .arg(verdict(ratio <= 3)));
    };
    line("save WriteDataFile", runs.saveMs, runs.plainSaveMs, "EncodeCp932 + QFile write");
    line("load ReadDataFile", runs.loadMs, runs.plainLoadMs, "QFile read + DecodeCp932");
    PrintLine(QStringLiteral("save, of which EncodeDataFile (the bytes, before any file): %1; the rest is the "
                             "temporary file, fdatasync and rename")
                  .arg(Describe(Summarise(runs.encodeMs), "ms", 3)));
}

void runEditing(const Counts &counts)
{
    const EditingTimes t = MeasureEditing(counts.fileRuns);
    if (!t.ok)
        PrintLine(QStringLiteral("editing: a keystroke, paste or recovery write did not do what it should"));
    const Summary empty = Summarise(t.keyEmptyMs);
    const Summary full = Summarise(t.keyFullMs);
    const Summary paste = Summarise(t.pasteFullMs);
    PrintLine(QStringLiteral("keystroke into the largest comment (20 000 characters, one line), with the box's repaint: "
                             "%1 | floor the same into an empty comment %2 | worst %3 ms (target < 100 ms, %4)")
                  .arg(Describe(full, "ms", 3), Describe(empty, "ms", 3))
                  .arg(full.max, 0, 'f', 3)
                  .arg(verdict(full.max < 100)));
    PrintLine(QStringLiteral("paste of the largest comment into an empty box, with the repaint: %1 | worst %2 ms "
                             "(target < 100 ms, %3)")
                  .arg(Describe(paste, "ms", 3))
                  .arg(paste.max, 0, 'f', 3)
                  .arg(verdict(paste.max < 100)));
    const Summary drag = Summarise(t.dragStepMs);
    const Summary recovery = Summarise(t.recoveryMs);
    PrintLine(QStringLiteral("recovery file write of a full play (at most once in 2 s): %1 | beside a drag step with "
                             "the window's repaint %2 | worst write %3 ms (target < 16 ms, one frame at 60 Hz, %4)")
                  .arg(Describe(recovery, "ms", 3), Describe(drag, "ms", 3))
                  .arg(recovery.max, 0, 'f', 3)
                  .arg(verdict(recovery.max < 16)));
}

int runAll(int argc, char **argv, const Counts &counts)
{
    const double start = NowMs();
    PrintLine(QStringLiteral("korvante-bench %1, Qt %2, %3 cores (nproc)")
                  .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QLatin1String(qVersion()))
                  .arg(QThread::idealThreadCount()));

    const StartupRuns offscreen = MeasureStartups({{"QT_QPA_PLATFORM", "offscreen"}}, counts.startups);
    printStartup("offscreen", offscreen);
    if (counts.xvfb) {
        XvfbServer xvfb;
        if (const QString why = xvfb.Start(); !why.isEmpty()) {
            PrintLine(QStringLiteral("startup xvfb: skipped, %1").arg(why));
        } else {
            printStartup("xvfb", MeasureStartups({{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", xvfb.Display()}},
                                                 counts.startups));
        }
    }

    // The parent's own measurements run offscreen, whatever the caller set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The boards measured here keep their recovery files in a test folder,
    // not in the user's.
    QStandardPaths::setTestModeEnabled(true);
    runSweep(counts);
    runSaveLoad(counts);
    runEditing(counts);

    printMemory("after start-up (offscreen)", offscreen.boardPeakKb, offscreen.barePeakKb);
    int failures = 0;
    const std::vector<double> swept = MeasureSweepPeaks(counts.memoryRuns, &failures);
    printMemory("after sweep (offscreen)", swept, offscreen.barePeakKb);
    if (failures)
        PrintLine(QStringLiteral("memory after sweep: %1 runs failed").arg(failures));
    PrintLine(QStringLiteral("total %1 s").arg((NowMs() - start) / 1000, 0, 'f', 1));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    Counts counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0 && i + 1 < argc)
            return RunChild(argc, argv, argv[i + 1]);
        if (std::strcmp(argv[i], "--quick") == 0)
            counts = {2, 1, 2, 1, false};
        if (std::strcmp(argv[i], "--no-xvfb") == 0)
            counts.xvfb = false;
    }
    return runAll(argc, argv, counts);
}
