#pragma once

#include <vector>

struct AuthoringTimes {
    std::vector<double> plainRepaintMs;   // the floor: the whole window repainted, nothing changed
    std::vector<double> singleDragMs;     // one move of one marker, then what it made dirty painted
    std::vector<double> groupDragMs;      // one move of ten chosen markers, the strip repainted too
    std::vector<double> halfGroupDragMs;  // the same in a play that stays in the upper half
    std::vector<double> insertMs;         // a frame inserted after frame 1 of a 254-frame play
    std::vector<double> deleteMs;         // frame 1 of a full 255-frame play deleted
    std::vector<double> moveMs;           // frame 1 of a full play moved to 255
    bool ok = true;
};

// In-process, offscreen, on the shown board with its strip of frames. Each
// drag move is a real mouse event followed by the paint of what it made
// dirty, the strip's whole picture included (as if its display-frame timer
// fired at every move); each frame command is followed by the whole
// window's repaint, which draws every tile the shift changed.
AuthoringTimes MeasureAuthoring(int runs);
