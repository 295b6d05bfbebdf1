/*
 * Starts children one after another and gathers the time and peak size of those that succeeded; a
 * failed child only raises the failure count.
 */
#include "Startup.h"

StartupRuns MeasureStartups(const std::map<QByteArray, QByteArray> &env, int runs)
{
    StartupRuns result;
    // One of each first, untimed: the first start after a build also reads
    // the libraries from disk.
    RunChildProcess("board", env);
    RunChildProcess("bare", env);
    for (int k = 0; k < runs; ++k) {
        for (const bool board : {true, false}) {
            const ChildRun run = RunChildProcess(board ? "board" : "bare", env);
            // A failed child is left out of its own kind's vectors alone, so boardMs and bareMs
            // can differ in length and index k need not mean the same round in both.
            if (!run.ok) {
                ++result.failures;
                continue;
            }
            (board ? result.boardMs : result.bareMs).push_back(run.ms);
            (board ? result.boardPeakKb : result.barePeakKb).push_back(static_cast<double>(run.peakKb));
        }
    }
    return result;
}

std::vector<double> MeasureSweepPeaks(int runs, int *failures)
{
    std::vector<double> peaks;
    for (int k = 0; k < runs; ++k) {
        const ChildRun run = RunChildProcess("board-sweep", {{"QT_QPA_PLATFORM", "offscreen"}});
        if (run.ok)
            peaks.push_back(static_cast<double>(run.peakKb));
        else
            ++*failures;
    }
    return peaks;
}
