#pragma once

class FrameStore;

namespace scene {

// How many frames the play uses: the last frame (1..255) that holds
// something of the play, a position or a facing other than the starting
// line-up's (frame 0), or a comment other than the ones the store gives by
// itself ("COMMENTS", "COMMENTS n" in frame n, and a cleared frame's
// "COMMENTS 0"). At least 1.
//
// The frames are compared with the line-up rather than with the frame
// before them: after a lone move in frame 7, frame 8 differs from frame 7
// only by going back to the line-up, and the play still ends at 7; a
// position held to the end of the play still counts.
[[nodiscard]] int PlayLength(const FrameStore &store);

} // namespace scene
