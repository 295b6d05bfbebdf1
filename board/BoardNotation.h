#pragma once

class ClientArea;
class FrameStore;

// The 表示 menu's notation on the board: the moves from the frame shown to
// the next, and the frame before faintly. Only the window shows them.
struct BoardNotation {
    bool moves = false;
    bool previous = false;

    // Read afresh from the play each time: a drag or an undo shows at once.
    void ShowOn(ClientArea &client, const FrameStore &store, int frame) const;
};
