#pragma once

class FrameStore;

// Fills frames 1 to `last` of a created store so that from each frame to the
// next every marker moves and every player turns, and each frame has its own
// comment of several lines of Japanese (line breaks stored as CR LF). The
// frames after `last` stay as they are: in a fresh store the play is then
// `last` frames long.
void FillDistinctPlay(FrameStore &store, int last = 255);
