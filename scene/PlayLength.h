#pragma once

class FrameStore;

namespace scene {

// How many frames the play uses: frames 1..L, at least 1. A trailing frame
// is not part of the play when its positions and facings only repeat the
// frame before it, or the starting line-up (frame 0), and its comment says
// nothing new: one the store gives by itself (see PlayText.h), an empty
// one, or the frame before's own. Frames 3 to 255 all alike give L = 3,
// and after a lone move in frame 7 an untouched frame 8 still ends the play
// at 7. A comment of its own keeps its frame in the play.
[[nodiscard]] int PlayLength(const FrameStore &store);

} // namespace scene
