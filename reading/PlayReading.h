#pragma once

#include "model/ClassFrame.h"
#include "reading/Notation.h"

#include <QList>

class FrameStore;

namespace reading {

// Frames first..last of a play read as the coach's notation: who has the
// ball in each and the marks of each move, each read once when it is made,
// so that every picture of a move gets the same marks without reading them
// again. Holds its own copy of the frames, so that it stays valid while the
// play is edited; cheap to make (a copy of the frames and one pass over
// them).
class PlayReading {
public:
    // Who has the ball is read from the play's first frame on, so that it
    // holds in any part of the play, and sees the frame after `last` (a
    // ball that moves on with a player); the moves' paths and motion see
    // only first..last (a marker starts and stops there).
    PlayReading(const FrameStore &store, int first, int last);
    // `frames` numbered from 1 on, all of them read.
    explicit PlayReading(QList<ClassFrame> frames);

    [[nodiscard]] int first() const { return first_; }
    [[nodiscard]] int last() const { return last_; }

    [[nodiscard]] Possession PossessionOf(int frame) const;
    // The move from `frame` to the next, with the frames around it; only
    // for first <= frame < last.
    [[nodiscard]] Move MoveFrom(int frame) const;
    // How many times a frame's time the move from `frame` takes (Speed.h):
    // 1 outside first..last - 1.
    [[nodiscard]] double GlideStretch(int frame) const;
    // The marks of the move from `frame` to the next; none outside
    // first..last - 1.
    [[nodiscard]] QList<Mark> MarksFrom(int frame) const;
    // Frame `number` when it is within first..last, else null.
    [[nodiscard]] const ClassFrame *FrameAt(int number) const;

private:
    PlayReading(QList<ClassFrame> frames, int first, int last);

    QList<ClassFrame> frames_;        // from frame 1 on, up to last + 1 when there is one
    QList<Possession> possession_;    // for each of frames_
    int first_;
    int last_;
    QList<QList<Mark>> marks_;        // of the moves from first..last - 1
};

// The play read around `frame` for a picture of that frame alone: who has
// the ball in it and its move to the next, curved through the frames before
// and after as in the whole play's reading. The play's last frame
// (PlayLength) moves nowhere: nothing is drawn towards the frames after it.
[[nodiscard]] PlayReading ReadingAround(const FrameStore &store, int frame);

// Who has the ball in `frame` of the play (nobody: none), as every picture
// of the play reads it: for the board, which marks him and moves the ball
// with him.
[[nodiscard]] std::optional<int> HolderIn(const FrameStore &store, int frame);

} // namespace reading
