#pragma once

#include <QByteArray>

class QApplication;

// Presenting's rows. Offscreen: a glide through a play of 11 frames in which
// every marker moves, on the team's view at 1920 x 1080, the whole view
// repainted at each moment of a 60 Hz timer; the median and the worst
// moment. `passes` runs, the worst being the slowest moment's median. With
// `recording`, the same while a recording runs (the events written, the
// default input read on its thread when there is one).
void RunPresentingFrames(int passes, bool recording);

// Under Xvfb at 1920 x 1080: presenting started through the F11 action and
// played on with P through the same play (10 s at 1x), the moments that
// reached the screen counted, beside the screen's refresh rate. With
// `recording`, started through the recording item (Shift+F11) instead.
void RunPresentingOnScreen(const QByteArray &display, bool recording);

// The child of that row (korvante-bench --child present-playback, or
// present-recording): writes
// "painted <VmHWM> <seconds> <refresh rate> <ticks> <presented>".
int RunPresentingChild(QApplication &app, bool recording);
