/*
 * Runs the benchmark from the command line and prints one line per figure, with its floor and
 * target where it has them. main turns the options into Counts and hands them to runAll, or
 * becomes a child process when started with --child. runAll first measures start-ups in child
 * processes, then creates its own offscreen QApplication and goes through the chosen groups. The
 * row functions take their samples from the measuring helpers, reduce them with Summarise and word
 * the outcome with verdict. The peaks of the offscreen start-ups are kept to the end, because the
 * memory rows subtract them.
 */
#include "Authoring.h"
#include "Child.h"
#include "CourtShare.h"
#include "Editing.h"
#include "ExportBench.h"
#include "export/ExportFormat.h"
#include "export/Storyboard.h"
#include "export/VideoWriter.h"
#include "board/FormMAIN.h"
#include "PlaybackFrames.h"
#include "NarrationBench.h"
#include "PresentBench.h"
#include "model/FrameStore.h"
#include "Play.h"
#include "SaveLoad.h"
#include "Startup.h"
#include "Stats.h"
#include "Sweep.h"

#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// How much each group measures and which groups run. The order of the fields matters: --quick in
// main assigns them from a positional list, so a field added or moved here has to be added or
// moved there too.
struct Counts {
    int startups = 20;
    int sweepPasses = 8;
    int fileRuns = 40;
    int memoryRuns = 5;
    bool xvfb = true;
    int playbackPasses = 5;
    int exportFrames = 20;       // the play of the export rows
    int exportRuns = 3;
    int storyboardFrames = 255;  // the full play of the storyboard row
    // The child mode of the memory export row. runExportMemory also derives the number of frames
    // it prints from this name.
    const char *exportChild = "board-export";
    // With --only GROUP: only that group's rows (startup, sweep, playback,
    // present, files, authoring, exports, pictures, memory); the start-up runs, which the memory rows
    // compare with, then run only twice unless asked for.
    const char *only = nullptr;
    bool wants(const char *group) const { return !only || std::strcmp(only, group) == 0; }
};

// A miss shows only in the printed word: the caller goes on and runAll still returns 0.
QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

// Compares the medians, so one slow start-up hardly moves the ratio. A board at 150 ms beside a
// bare window at 100 ms gives 1.50 and is still met, because the bound is inclusive.
void printStartup(const char *platform, const StartupRuns &runs)
{
    const Summary board = Summarise(runs.boardMs);
    const Summary bare = Summarise(runs.bareMs);
    const double ratio = board.median / bare.median;
    // Each arg call fills the lowest markers still left, so the calls have to follow the numbers
    // in the text: the first takes %1 to %3, the next %4, and so on. The last one is empty unless
    // runs failed.
    PrintLine(QStringLiteral("startup %1: board %2 | floor bare window %3 | ratio %4 (target <= 1.5, %5)%6")
                  .arg(QLatin1String(platform), Describe(board, "ms", 1), Describe(bare, "ms", 1))
                  .arg(ratio, 0, 'f', 2)
                  .arg(verdict(ratio <= 1.5))
                  .arg(runs.failures ? QStringLiteral(" [%1 runs failed]").arg(runs.failures) : QString()));
}

// Both lists hold VmHWM peaks in kB, and the division by 1024 turns the difference of their
// medians into MiB. Medians of 61440 and 51200 kB give +10.0 MiB, which is still met.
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
    ShownBoard board;
    FrameStore &store = board.store;
    FormMAIN &form = board.form;
    if (!board.exposed) {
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
    // The two ways of painting alternate within a pass, so a slow spell of the machine can fall on
    // both. The floor comes from the same sweep as the whole repaints, one after each frame.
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
    // The passes lie end to end in frames, so index n of a pass is found at pass * perPass + n.
    // With 255 frames a pass, index 9 in the third pass is 2 * 255 + 9 = 519, and it is reported
    // as frame 10.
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
    // This row judges the slowest single repaint, not a median over the passes, so one
    // interruption by the system is enough to miss it.
    const Summary p = Summarise(pending);
    PrintLine(QStringLiteral("sweep painting only what each refresh made dirty, as the event loop would: %1; "
                             "worst frame %2 ms (< 4 ms, %3)")
                  .arg(Describe(p, "ms", 3))
                  .arg(p.max, 0, 'f', 3)
                  .arg(verdict(p.max < 4)));
}

// The costliest moment: each moment's median over the passes, the largest.
struct Worst {
    double ms = 0;
    int index = 0;
};

// Expects `passes` runs of equal length laid end to end, with passes above 0 because it divides by
// it. Six samples from two passes give three moments, and moment 1 is the median of all[1] and
// all[4]. An empty list gives 0 ms at index 0.
Worst worstOf(const std::vector<double> &all, int passes)
{
    Worst worst;
    const int perPass = static_cast<int>(all.size()) / passes;
    for (int n = 0; n < perPass; ++n) {
        std::vector<double> each;
        for (int pass = 0; pass < passes; ++pass)
            each.push_back(all[pass * perPass + n]);
        const double median = Summarise(each).median;
        if (median > worst.ms)
            worst = {median, n};
    }
    return worst;
}

// The playback rows, their names with `with` after "playback".
void playbackRows(FormMAIN &form, const Counts &counts, int length, int ticksPerSecond, const QString &with)
{
    // One pass untimed: the first draws every glyph of the comments.
    PlayMoments(form, length, ticksPerSecond, Repaint::WholeWindow, false);

    std::vector<double> moments, floor, pending;
    for (int pass = 0; pass < counts.playbackPasses; ++pass) {
        const PlaybackTimes whole = PlayMoments(form, length, ticksPerSecond, Repaint::WholeWindow, true);
        moments.insert(moments.end(), whole.moments.begin(), whole.moments.end());
        floor.insert(floor.end(), whole.unchanged.begin(), whole.unchanged.end());
        const PlaybackTimes loop = PlayMoments(form, length, ticksPerSecond, Repaint::Pending, false);
        pending.insert(pending.end(), loop.moments.begin(), loop.moments.end());
    }
    const Summary m = Summarise(moments);
    const Summary f = Summarise(floor);
    const double ratio = m.median / f.median;
    // The arg calls bind to the last literal only, before the + joins the parts, so `with` is
    // never searched for markers.
    PrintLine(QStringLiteral("playback") + with + QStringLiteral(" frame median (offscreen; per moment: ShowMoment, the pose on the play's paths, markers "
                             "moved and turned, labels moved, then the whole window repainted into the backing "
                             "store; %1 moments a pass): %2 | floor the same repaint, nothing changed %3 | ratio %4 "
                             "(target <= 1.5, %5)")
                  .arg(m.count / counts.playbackPasses)
                  .arg(Describe(m, "ms", 3), Describe(f, "ms", 3))
                  .arg(ratio, 0, 'f', 2)
                  .arg(verdict(ratio <= 1.5)));
    // The index is translated back for the reader: at 60 ticks per second, moment 90 lies in frame
    // 1 + 90 / 60 = 2 at t = 30 / 60 = 0.500. The division and the remainder rely on each move
    // lasting one second.
    const Worst worst = worstOf(moments, counts.playbackPasses);
    PrintLine(QStringLiteral("playback") + with + QStringLiteral(" worst frame: %1 ms at moment %2 (frame %3, t = %4), its median over %5 passes "
                             "(target < 8 ms, %6); the slowest single moment %7 ms, the floor's own slowest %8 ms")
                  .arg(worst.ms, 0, 'f', 3)
                  .arg(worst.index)
                  .arg(1 + worst.index / ticksPerSecond)
                  .arg(static_cast<double>(worst.index % ticksPerSecond) / ticksPerSecond, 0, 'f', 3)
                  .arg(counts.playbackPasses)
                  .arg(verdict(worst.ms < 8))
                  .arg(m.max, 0, 'f', 3)
                  .arg(f.max, 0, 'f', 3));
    const Summary p = Summarise(pending);
    const Worst pendingWorst = worstOf(pending, counts.playbackPasses);
    PrintLine(QStringLiteral("playback") + with + QStringLiteral(" painting only what each moment made dirty, as the event loop would: %1; "
                             "worst moment %2 ms (its median over the passes; < 8 ms, %3)")
                  .arg(Describe(p, "ms", 3))
                  .arg(pendingWorst.ms, 0, 'f', 3)
                  .arg(verdict(pendingWorst.ms < 8)));
}

// Plays a short play moment by moment on an offscreen board, first plain and then with both view
// items on. Both rounds use the same board and play, so the difference between their rows is the
// cost of the extra drawing.
void runPlaybackFrames(const Counts &counts)
{
    constexpr int length = 11;          // ten moves of a second
    constexpr int ticksPerSecond = 60;  // the playback's timer on a 60 Hz screen
    ShownBoard board;
    FrameStore &store = board.store;
    FormMAIN &form = board.form;
    if (!board.exposed) {
        PrintLine(QStringLiteral("playback: the board window was never exposed; skipped"));
        return;
    }
    FillDistinctPlay(store, length);
    playbackRows(form, counts, length, ticksPerSecond, QString());
    // The 表示 menu's two items on: the moves to the next frame and the
    // frame before, drawn under the markers at each new frame.
    form.SetShowMoves(true);
    form.SetShowPreviousFrame(true);
    playbackRows(form, counts, length, ticksPerSecond, QStringLiteral(" with both view items on"));
    form.SetShowMoves(false);
    form.SetShowPreviousFrame(false);
}

// Has a child play on the Xvfb screen in real time and prints what reached it. It needs a process
// of its own because the QApplication that runAll creates later is tied to the offscreen platform.
void runPlaybackOnScreen(const QByteArray &display)
{
    // The play itself takes ten seconds at 1x, as long as the default timeout, so the child is
    // given thirty.
    const ChildRun run = RunChildProcess("board-playback", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display}}, 30000);
    int paints = 0, ticks = 0, presented = 0;
    double seconds = 0, refresh = 0;
    // The line has to hold all five values in this order: paints, seconds, refresh rate, ticks,
    // presented. A time or rate of 0 is refused as well; ticks is divided by seconds below.
    if (!run.ok
        || std::sscanf(run.rest.c_str(), "%d %lf %lf %d %d", &paints, &seconds, &refresh, &ticks, &presented) != 5
        || seconds <= 0 || refresh <= 0) {
        PrintLine(QStringLiteral("playback presented (xvfb): the child failed (%1, '%2')")
                      .arg(run.ok ? "ok" : "not ok", QString::fromStdString(run.rest)));
        return;
    }
    PrintLine(QStringLiteral("playback presented (xvfb; the F5 action, 11 frames at 1x, every marker moving): %1; "
                             "%2 timer ticks (%3 per second), %4 paint events of the central widget")
                  .arg(DescribePresented(presented, seconds, refresh))
                  .arg(ticks)
                  .arg(ticks / seconds, 0, 'f', 1)
                  .arg(paints));
}

// Measures writing a video, a GIF and two PDF storyboards from stores filled here, without showing
// a board. Both animations are set to one second a frame, so exportFrames also governs how long
// they last.
void runExports(const Counts &counts)
{
    FrameStore store;
    store.CreateFrames();
    FillDistinctPlay(store, counts.exportFrames);

    ExportSettings video = ExportFormats::Named(QStringLiteral("Video"))->Defaults();
    video.first = 1;
    video.last = counts.exportFrames;
    video.secondsPerFrame = 1;
    ExportSettings gif = ExportFormats::Named(QStringLiteral("Gif"))->Defaults();
    gif.first = 1;
    gif.last = counts.exportFrames;
    gif.secondsPerFrame = 1;

    // Measures one format and prints its row, followed by a row on ffmpeg when there are timings
    // or a reason for skipping it. The runs are returned even after a failure, because the row of
    // sizes at the end reads them and checks ok itself.
    const auto line = [&](const char *what, const ExportSettings &s, const char *floorName, double target,
                          double realTime) {
        const AnimationRuns runs = MeasureAnimation(store, s, counts.exportRuns);
        if (!runs.ok) {
            PrintLine(QStringLiteral("export %1: failed").arg(QLatin1String(what)));
            return runs;
        }
        const Summary e = Summarise(runs.exportMs);
        const Summary f = Summarise(runs.encoderMs);
        const double ratio = e.median / f.median;
        // Seconds of film per second of work: 20 s written in a median of 2000 ms is 10.0 times
        // real time. Here a higher figure is better, so its verdict tests >= where the ratio's
        // tests <=.
        const double speed = runs.seconds * 1000 / e.median;
        PrintLine(QStringLiteral("export %1 (%2 frames, %3 pictures, %4x%5 at %6 fps, captions): WriteAnimation %7 | "
                                 "floor %8 on pictures drawn before (%9 ms to draw them) %10 | ratio %11 "
                                 "(target <= %12, %13) | %14x real time for %15 s (target >= %16, %17)")
                      .arg(QLatin1String(what))
                      .arg(counts.exportFrames)
                      .arg(runs.pictures)
                      .arg(s.size.width())
                      .arg(s.size.height())
                      .arg(s.fps)
                      .arg(Describe(e, "ms", 0), QLatin1String(floorName))
                      .arg(runs.prepareMs, 0, 'f', 0)
                      .arg(Describe(f, "ms", 0))
                      .arg(ratio, 0, 'f', 2)
                      .arg(target, 0, 'f', 1)
                      .arg(verdict(ratio <= target))
                      .arg(speed, 0, 'f', 1)
                      .arg(runs.seconds, 0, 'f', 1)
                      .arg(realTime, 0, 'f', 0)
                      .arg(verdict(speed >= realTime)));
        if (!runs.ffmpegSkipped.isEmpty()) {
            PrintLine(QStringLiteral("export %1 against ffmpeg: skipped, %2").arg(QLatin1String(what), runs.ffmpegSkipped));
        } else if (!runs.ffmpegMs.empty()) {
            const Summary g = Summarise(runs.ffmpegMs);
            // The markers are filled by number and not by place: -tune stands in the middle of the
            // text as %8, so its value has to be the last argument.
            PrintLine(QStringLiteral("export %1 against ffmpeg: WriteAnimation %2 | floor ffmpeg -f rawvideo -c:v libx264 "
                                     "-preset %3 -tune %8 -crf %4, the same pictures piped in, its own threads %5 | ratio %6 "
                                     "(target <= 1.0, %7)")
                          .arg(QLatin1String(what), Describe(e, "ms", 0), QLatin1String(x264::Preset),
                               QLatin1String(x264::Crf), Describe(g, "ms", 0))
                          .arg(e.median / g.median, 0, 'f', 2)
                          .arg(verdict(e.median <= g.median), QLatin1String(x264::Tune)));
        }
        return runs;
    };
    const AnimationRuns mp4 = line("mp4", video, "VideoWriter", 1.3, 8);
    const AnimationRuns gifRuns = line("gif", gif, "GifWriter", 1.5, 30);

    long long pdfBytes = 0;
    ExportSettings board = ExportFormats::Named(QStringLiteral("Storyboard"))->Defaults();
    board.first = 1;
    board.last = counts.exportFrames;
    // pdfBytes is filled by the measurement and used again for the full play, so this row has to
    // be printed before the second call.
    const std::vector<double> pdf = MeasureStoryboard(store, board, counts.exportRuns, &pdfBytes);
    PrintLine(QStringLiteral("export pdf storyboard (%1 frames, %2 pages, %3 bytes): WriteStoryboard %4 "
                             "(no floor, no target)")
                  .arg(counts.exportFrames)
                  .arg(StoryboardPages(counts.exportFrames))
                  .arg(pdfBytes)
                  .arg(Describe(Summarise(pdf), "ms", 0)));
    FrameStore full;
    full.CreateFrames();
    FillDistinctPlay(full, counts.storyboardFrames);
    board.last = counts.storyboardFrames;
    const Summary whole = Summarise(MeasureStoryboard(full, board, counts.exportRuns, &pdfBytes));
    // count > 0 is part of the verdict so that a measurement without samples cannot pass as a fast
    // one.
    PrintLine(QStringLiteral("export pdf storyboard of a full play (%1 frames, %2 pages, %3 bytes): WriteStoryboard "
                             "%4 (target < 1000 ms, %5)")
                  .arg(counts.storyboardFrames)
                  .arg(StoryboardPages(counts.storyboardFrames))
                  .arg(pdfBytes)
                  .arg(Describe(whole, "ms", 0))
                  .arg(verdict(whole.count > 0 && whole.median < 1000)));

    // Scales the size to ten seconds of film, in kB of 1000 bytes: 600 000 bytes over 20 s are 300
    // kB. Without a length the result is 0 instead of a division by zero.
    const auto per10s = [](const AnimationRuns &r) { return r.seconds > 0 ? r.bytes * 10 / r.seconds / 1000 : 0.0; };
    // A failed export can come out at 0 kB, which is under either target, so the verdicts ask for
    // ok first.
    PrintLine(QStringLiteral("export sizes: mp4 %1 bytes for %2 s = %3 kB per 10 s (1920x1080 30 fps; target <= 300, "
                             "%4) | gif %5 bytes for %6 s = %7 kB per 10 s (825x690 15 fps; target <= 1000, %8)")
                  .arg(mp4.bytes)
                  .arg(mp4.seconds, 0, 'f', 1)
                  .arg(per10s(mp4), 0, 'f', 0)
                  .arg(verdict(mp4.ok && per10s(mp4) <= 300))
                  .arg(gifRuns.bytes)
                  .arg(gifRuns.seconds, 0, 'f', 1)
                  .arg(per10s(gifRuns), 0, 'f', 0)
                  .arg(verdict(gifRuns.ok && per10s(gifRuns) <= 1000)));
}

// Compares the peak of one child that starts the board and exports a video with the median peak of
// boards that only started. The export needs a process of its own because VmHWM is a high-water
// mark: in this process it would include the groups measured before.
void runExportMemory(const Counts &counts, const std::vector<double> &boardKb)
{
    // Ten minutes, because the child's line carries the export's own time and size and so comes
    // only after the export; a child silent for longer is killed.
    const ChildRun run = RunChildProcess(counts.exportChild, {{"QT_QPA_PLATFORM", "offscreen"}}, 600000);
    long before = 0, bytes = 0;
    double ms = 0;
    if (!run.ok || std::sscanf(run.rest.c_str(), "%ld %lf %ld", &before, &ms, &bytes) != 3) {
        PrintLine(QStringLiteral("memory export: the child failed"));
        return;
    }
    const double board = Summarise(boardKb).median;
    const double extraMiB = (run.peakKb - board) / 1024;
    // The number of frames is chosen from the mode's name, not reported by the child: 255 for
    // board-export and 5 for any other mode. It has to be kept in step with what the child
    // exports.
    PrintLine(QStringLiteral("memory export (%1: the board started, then the video of frames 1 to %2, every marker "
                             "moving, 1920x1080 30 fps, 0.25 s a frame, %3 ms, %4 bytes): VmHWM %5 kB (%6 kB before "
                             "the export) | floor the board after start-up %7 kB | +%8 MiB (target <= +150 MiB, %9)")
                  .arg(QLatin1String(counts.exportChild))
                  .arg(std::strcmp(counts.exportChild, "board-export") == 0 ? 255 : 5)
                  .arg(ms, 0, 'f', 0)
                  .arg(bytes)
                  .arg(run.peakKb)
                  .arg(before)
                  .arg(board, 0, 'f', 0)
                  .arg(extraMiB, 0, 'f', 1)
                  .arg(verdict(extraMiB <= 150)));
}

void runSaveLoad(const Counts &counts)
{
    const SaveLoadRuns runs = MeasureSaveLoad(counts.fileRuns);
    // A failure is reported on a line of its own and the rows are still printed, so they have to
    // be read together with it.
    if (!runs.ok)
        PrintLine(QStringLiteral("save/load: a save or a load failed, or the play did not read back the same"));
    const auto line = [&](const char *what, const std::vector<double> &real, const std::vector<double> &plain,
                          const char *floorName, double target) {
        const Summary r = Summarise(real);
        const Summary p = Summarise(plain);
        const double ratio = r.median / p.median;
        PrintLine(QStringLiteral("%1 (%2 bytes): %3 | floor %4 %5 | ratio %6 (target <= %7, %8)")
                      .arg(QLatin1String(what))
                      .arg(runs.fileBytes)
                      .arg(Describe(r, "ms", 3), QLatin1String(floorName), Describe(p, "ms", 3))
                      .arg(ratio, 0, 'f', 2)
                      .arg(target)
                      .arg(verdict(ratio <= target)));
    };
    // The save's floor is a durable write as bare as it gets, so the ratio
    // is what the writer's care (links, modes, stale temporaries) costs.
    line("save WriteDataFile", runs.saveMs, runs.plainSaveMs,
         "EncodeCp932 + write + fdatasync + rename + fsync of the folder", 1.5);
    line("load ReadDataFile", runs.loadMs, runs.plainLoadMs, "QFile read + DecodeCp932", 3);
    // Encoding is timed by separate calls in the same runs, not inside the save. The rest is
    // therefore not a measured figure but the difference between the two medians.
    PrintLine(QStringLiteral("save, of which EncodeDataFile (the bytes, before any file): %1; the rest is the "
                             "temporary file, fdatasync and rename")
                  .arg(Describe(Summarise(runs.encodeMs), "ms", 3)));
}

// Each row is judged by its worst sample against a fixed limit, not by a ratio. One sample of 120
// ms among others of 5 ms reads MISSED at a limit of 100 ms, though the median stays at 5.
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
    const Summary longShown = Summarise(t.showLongMs);
    PrintLine(QStringLiteral("showing a frame whose comment is 1 MiB on one line, with the window's repaint: %1 | "
                             "worst %2 ms (target < 200 ms, %3)")
                  .arg(Describe(longShown, "ms", 3))
                  .arg(longShown.max, 0, 'f', 3)
                  .arg(verdict(longShown.max < 200)));
    const Summary drag = Summarise(t.dragStepMs);
    const Summary recovery = Summarise(t.recoveryMs);
    PrintLine(QStringLiteral("recovery file write of a full play (at most once in 2 s): %1 | beside a drag step with "
                             "the window's repaint %2 | worst write %3 ms (target < 16 ms, one frame at 60 Hz, %4)")
                  .arg(Describe(recovery, "ms", 3), Describe(drag, "ms", 3))
                  .arg(recovery.max, 0, 'f', 3)
                  .arg(verdict(recovery.max < 16)));
}

void runAuthoring(const Counts &counts)
{
    const AuthoringTimes t = MeasureAuthoring(counts.fileRuns);
    if (!t.ok)
        PrintLine(QStringLiteral("authoring: the board was not shown, the group was not chosen or an insert was refused"));
    // This repaint with nothing changed serves as the floor of two rows, the group drag and the
    // frame commands.
    const Summary plain = Summarise(t.plainRepaintMs);
    const Summary single = Summarise(t.singleDragMs);
    const Summary group = Summarise(t.groupDragMs);
    // Only the group drag is judged; the single-marker figure beside it shows what the other nine
    // markers add. The verdict also asks for samples, so that an empty list cannot pass.
    PrintLine(QStringLiteral("group drag of ten markers (offscreen; per move: the mouse event, the ten markers and "
                             "labels moved, the step, then what it made dirty painted with the strip's whole "
                             "picture): %1 | single-marker drag the same %2 | floor the whole window repainted, "
                             "nothing changed %3 | worst move %4 ms (target < 16 ms, %5)")
                  .arg(Describe(group, "ms", 3), Describe(single, "ms", 3), Describe(plain, "ms", 3))
                  .arg(group.max, 0, 'f', 3)
                  .arg(verdict(group.count > 0 && group.max < 16)));
    const Summary half = Summarise(t.halfGroupDragMs);
    PrintLine(QStringLiteral("group drag of ten markers in a half-court play (the strip showing the half court), the "
                             "same: %1 | worst move %2 ms (target < 16 ms, %3)")
                  .arg(Describe(half, "ms", 3))
                  .arg(half.max, 0, 'f', 3)
                  .arg(verdict(half.count > 0 && half.max < 16)));
    const Summary insert = Summarise(t.insertMs);
    const Summary remove = Summarise(t.deleteMs);
    const Summary move = Summarise(t.moveMs);
    // One verdict covers all three commands, so the slowest single run among them decides it:
    // worst runs of 9, 12 and 17 ms give 17 and a miss.
    const double worst = std::max({insert.max, remove.max, move.max});
    PrintLine(QStringLiteral("frame commands in a full play, each with the whole window's repaint (every tile in "
                             "sight drawn again): insert after frame 1 of 254 frames %1 | delete frame 1 of 255 %2 | "
                             "move frame 1 to 255 %3 | floor the whole window repainted, nothing changed %4 | worst "
                             "%5 ms (target < 16 ms, %6)")
                  .arg(Describe(insert, "ms", 3), Describe(remove, "ms", 3), Describe(move, "ms", 3),
                       Describe(plain, "ms", 3))
                  .arg(worst, 0, 'f', 3)
                  .arg(verdict(insert.count > 0 && worst < 16)));
}

// Runs the chosen groups in a fixed order. The start-ups and the playback on Xvfb come before the
// QApplication is created; the rows that show a board in this process come after it.
int runAll(int argc, char **argv, const Counts &counts)
{
    const double start = NowMs();
    PrintLine(QStringLiteral("korvante-bench %1, Qt %2, %3 cores (nproc)")
                  .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QLatin1String(qVersion()))
                  .arg(QThread::idealThreadCount()));

    // Made for every choice of groups, because the memory rows need these peaks as their floor.
    // Without the startup group two runs are made and no start-up row is printed.
    const StartupRuns offscreen =
        MeasureStartups({{"QT_QPA_PLATFORM", "offscreen"}}, counts.wants("startup") ? counts.startups : 2);
    if (counts.wants("startup"))
        printStartup("offscreen", offscreen);
    // One server serves both groups and stops at the end of this block, before the offscreen rows
    // begin. When it cannot start, its rows are skipped and the rest goes on.
    if (counts.xvfb && (counts.wants("startup") || counts.wants("playback"))) {
        XvfbServer xvfb;
        if (const QString why = xvfb.Start(); !why.isEmpty()) {
            PrintLine(QStringLiteral("startup xvfb: skipped, %1").arg(why));
        } else {
            if (counts.wants("startup"))
                printStartup("xvfb", MeasureStartups({{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", xvfb.Display()}},
                                                     counts.startups));
            if (counts.wants("playback"))
                runPlaybackOnScreen(xvfb.Display());
        }
    }

    // The parent's own measurements run offscreen, whatever the caller set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads QT_QPA_PLATFORM while the QApplication is constructed, so the variable has to be
    // set before this line, and the widgets of the rows below need the application to exist.
    QApplication app(argc, argv);
    // The boards measured here keep their recovery files in a test folder,
    // not in the user's.
    QStandardPaths::setTestModeEnabled(true);
    if (counts.wants("sweep"))
        runSweep(counts);
    if (counts.wants("playback"))
        runPlaybackFrames(counts);
    if (counts.wants("present")) {
        RunPresentingFrames(counts.playbackPasses, false);
        RunPresentingFrames(counts.playbackPasses, true);
        if (counts.xvfb) {
            // Presenting gets a server of its own at 1920 x 1080, the size its offscreen rows use
            // too, in place of the default 1280 x 1024.
            XvfbServer tv;
            if (const QString why = tv.Start("1920x1080x24"); !why.isEmpty())
                PrintLine(QStringLiteral("presenting presented (xvfb): skipped, %1").arg(why));
            else
                for (const bool recording : {false, true})
                    RunPresentingOnScreen(tv.Display(), recording);
        }
    }
    if (counts.wants("files")) {
        runSaveLoad(counts);
        runEditing(counts);
    }
    if (counts.wants("authoring"))
        runAuthoring(counts);
    if (counts.wants("exports")) {
        runExports(counts);
        RunNarratedExport(counts.exportRuns);
    }
    if (counts.wants("pictures") || counts.wants("exports"))
        RunCourtShare();

    if (counts.wants("memory")) {
        printMemory("after start-up (offscreen)", offscreen.boardPeakKb, offscreen.barePeakKb);
        int failures = 0;
        const std::vector<double> swept = MeasureSweepPeaks(counts.memoryRuns, &failures);
        printMemory("after sweep (offscreen)", swept, offscreen.barePeakKb);
        if (failures)
            PrintLine(QStringLiteral("memory after sweep: %1 runs failed").arg(failures));
    }
    // Belongs to both groups and takes the board's peaks after start-up as its floor, which is one
    // reason why those are measured even for --only exports.
    if (counts.wants("memory") || counts.wants("exports"))
        runExportMemory(counts, offscreen.boardPeakKb);
    PrintLine(QStringLiteral("total %1 s").arg((NowMs() - start) / 1000, 0, 'f', 1));
    return 0;
}

// These names have to match the strings passed to wants: main refuses a name that is missing here,
// and one that no wants call knows would select no rows.
const char *const Groups[] = {"startup", "sweep", "playback", "present", "files", "authoring", "exports", "pictures", "memory"};

void printUsage(std::FILE *to)
{
    std::fprintf(to, "Usage: korvante-bench [--only GROUP] [--quick] [--no-xvfb]\n"
                     "Prints one line per figure: the median, min and max of many runs beside its floor from\n"
                     "the same run, with the ratio and the target (bench/RESULTS.md says what each floor is).\n"
                     "\n"
                     "  --only GROUP  only that group's rows:");
    for (const char *group : Groups)
        std::fprintf(to, " %s", group);
    std::fprintf(to, "\n"
                     "  --quick       a few runs of each, to see that it runs (ctest -L bench)\n"
                     "  --no-xvfb     leave out the rows that need an X server (Xvfb)\n"
                     "  -h, --help    print this and exit\n");
}

} // namespace

// Reads the options from left to right and starts the run once all are accepted. The exit status
// is 0 after a run or --help, 2 for a wrong option, and whatever RunChild returns for --child.
int main(int argc, char **argv)
{
    Counts counts;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // A process the benchmark starts of itself (Spawn.h).
        if (std::strcmp(arg, "--child") == 0 && i + 1 < argc)
            return RunChild(argc, argv, argv[i + 1]);
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            printUsage(stdout);
            return 0;
        }
        if (std::strcmp(arg, "--quick") == 0) {
            // In field order: 2 start-ups, 1 sweep pass, 2 file runs, 1 memory run, no Xvfb, 1
            // playback pass, 3 export frames, 1 export run, 12 storyboard frames. counts.only is
            // passed through so that an --only given before --quick is kept.
            counts = {2, 1, 2, 1, false, 1, 3, 1, 12, "board-export-quick", counts.only};
        } else if (std::strcmp(arg, "--no-xvfb") == 0) {
            counts.xvfb = false;
        } else if (std::strcmp(arg, "--only") == 0 && i + 1 < argc) {
            // Takes the next argument as the name and steps over it. An --only at the very end has
            // no name, fails the test above and ends up as an unknown option.
            counts.only = argv[++i];
            if (std::none_of(std::begin(Groups), std::end(Groups), [&](const char *g) { return std::strcmp(g, counts.only) == 0; })) {
                std::fprintf(stderr, "korvante-bench: no group %s\n", counts.only);
                printUsage(stderr);
                return 2;
            }
        } else {
            std::fprintf(stderr, "korvante-bench: unknown option %s\n", arg);
            printUsage(stderr);
            return 2;
        }
    }
    return runAll(argc, argv, counts);
}
