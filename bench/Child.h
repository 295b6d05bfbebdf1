#pragma once

// The child processes that the start-up and memory figures start, one per
// run, so that each starts clean:
//   korvante-bench --child board        the program's start-up, as main runs it
//   korvante-bench --child bare         an empty window of the board's size
//   korvante-bench --child board-sweep  start-up, then one thumb sweep
// At the first paint each writes "painted <VmHWM in kB>" to stdout and quits.
int RunChild(int argc, char **argv, const char *mode);
