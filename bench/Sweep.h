#pragma once

#include "app/Program.h"
#include "board/FormMAIN.h"
#include "model/FrameStore.h"

#include <vector>

class QWidget;

// Processes events until the window is on the screen (at most two seconds).
bool WaitUntilExposed(QWidget &window);

// The program's board, shown; `exposed` says whether it reached the screen.
struct ShownBoard {
    Program program;
    FrameStore &store = program.play.Store();
    FormMAIN &form = program.form;
    bool exposed = false;

    ShownBoard()
    {
        form.show();
        exposed = WaitUntilExposed(form);
    }
};

// How each frame of a sweep is painted, synchronously:
enum class Repaint {
    // every widget of the window is marked dirty, then form.repaint() paints
    // the whole window into the backing store and flushes it, as an expose
    // of the whole window would
    WholeWindow,
    // only the pending update request is sent: it paints and flushes what
    // the refresh made dirty, which is what the event loop would do next
    Pending,
};

// Paints the window now, as `how` says, and flushes it.
void RepaintNow(FormMAIN &form, Repaint how);

struct SweepTimes {
    std::vector<double> frames;      // per frame, in milliseconds
    std::vector<double> unchanged;   // the floor, one after each frame
};

// One drag of HScrollFrame's thumb over frames 1 to 255, as the mouse does
// it (slider down, then each position): per frame the refresh that the
// position runs plus the repaint. The drag starts from 255, so that frame 1
// is a change too. With `floor`, each frame is followed by a whole-window
// repaint with nothing changed, so both see the same state of the machine.
SweepTimes SweepByThumb(FormMAIN &form, Repaint repaint, bool floor);
