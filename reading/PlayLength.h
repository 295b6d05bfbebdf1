#pragma once

#include <QString>

class FrameStore;

namespace reading {

// How many frames the play uses: frames 1..L, at least 1. A trailing frame
// is not part of the play when its positions and facings only repeat the
// frame before it, or the starting line-up (frame 0), and its comment says
// nothing new: one the store gives by itself (IsDefaultComment), an empty
// one, or the frame before's own. Frames 3 to 255 all alike give L = 3,
// and after a lone move in frame 7 an untouched frame 8 still ends the play
// at 7. A comment of its own keeps its frame in the play.
[[nodiscard]] int PlayLength(const FrameStore &store);

// Whether `comment` is one the store gives a frame by itself: "COMMENTS"
// (a new frame), "COMMENTS n" (a started play's frame n, also when copied
// to another frame) and "COMMENTS 0" (a cleared frame).
[[nodiscard]] bool IsDefaultComment(const QString &comment);

} // namespace reading
