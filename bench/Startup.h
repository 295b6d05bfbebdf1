#pragma once

#include "Spawn.h"

#include <vector>

struct StartupRuns {
    std::vector<double> boardMs;
    std::vector<double> bareMs;
    std::vector<double> boardPeakKb;
    std::vector<double> barePeakKb;
    int failures = 0;
};

// `runs` start-ups of the board and of the bare window, taken in turns so
// that both see the same state of the machine.
StartupRuns MeasureStartups(const std::map<QByteArray, QByteArray> &env, int runs);

// The peak resident size of `runs` children that start the board and sweep.
std::vector<double> MeasureSweepPeaks(int runs, int *failures);
