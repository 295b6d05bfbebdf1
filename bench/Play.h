#pragma once

class FrameStore;

// Fills frames 1 to 255 of a created store so that from each frame to the
// next every marker moves and every player turns, and each frame has its own
// comment of several lines of Japanese (line breaks stored as CR LF).
void FillDistinctPlay(FrameStore &store);
