#pragma once

// The child processes that the start-up and memory figures start, one per
// run, so that each starts clean:
//   korvante-bench --child board        the program's start-up, as main runs it
//   korvante-bench --child bare         an empty window of the board's size
//   korvante-bench --child board-sweep  start-up, then one thumb sweep
//   korvante-bench --child board-playback  start-up, then a 10 s playback by
//                                       the F5 action, its paints counted
//   korvante-bench --child present-playback  start-up, then presenting (F11)
//                                       played on with P, its moments counted
//   korvante-bench --child board-export    start-up, then the video of a
//                                       255-frame play (-quick: 5 frames)
// Each writes "painted <VmHWM in kB>" to stdout, the last three with more
// figures after it, and quits.
int RunChild(int argc, char **argv, const char *mode);

// The VmHWM of this process in kB, -1 when unknown.
long PeakResidentKb();
