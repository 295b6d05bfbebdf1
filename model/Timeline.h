#pragma once

class ClassFrame;
class FrameStore;

// Frames 1 to 255 as a timeline: a frame's content (positions, facings and
// comment) moves to another place, the frames between making room. Names
// and numbers stay where they are, so frame 1 keeps the play's names.
namespace timeline {

// Frame `from`'s content goes to `to` (both 1 to 255); the frames between
// move one place towards `from`. MoveFrame(to, from) undoes it exactly.
void MoveFrame(FrameStore &store, int from, int to);

// A copy of frame `frame` (1 to 254) at frame + 1; the later frames move
// back by one and frame 255's content falls off the end.
void InsertAfter(FrameStore &store, int frame);

// Frame `frame`'s content goes; the later frames move forward by one and
// frame 255 gets a new frame's content (the new-play command's).
void Delete(FrameStore &store, int frame);

} // namespace timeline
