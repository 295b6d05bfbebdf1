#pragma once

class ClientArea;
class FrameStore;

// The 表示 menu's notation on the board: the moves from the frame shown to
// the next with a ring round the player who has the ball, and the frame
// before faintly. Only the window shows them.
struct BoardNotation {
    bool moves = false;
    bool previous = false;

    // Read afresh from the play each time: a drag or an undo shows at once.
    // The play's last frame moves nowhere, as playback and the exports end
    // there; while `playing` the markers glide away from the frame, so the
    // ring stays off.
    void ShowOn(ClientArea &client, const FrameStore &store, int frame, bool playing = false) const;
};
