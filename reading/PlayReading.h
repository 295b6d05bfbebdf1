#pragma once

#include "model/ClassFrame.h"
#include "reading/Notation.h"

#include <QList>

class FrameStore;

namespace reading {

// Frames first..last of a play read as the coach's notation: who has the
// ball in each (read from `first` on) and the marks of each move. Holds its own copy of the frames, so that it
// stays valid while the play is edited; cheap to make (a copy of the
// frames and one pass over them).
class PlayReading {
public:
    // Who has the ball is read from the play's first frame on, so that it
    // holds in any part of the play; the moves' paths and motion see only
    // first..last (a marker starts and stops there).
    PlayReading(const FrameStore &store, int first, int last);
    // `frames` numbered from 1 on.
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

    QList<ClassFrame> frames_;        // from frame 1 on
    QList<Possession> possession_;
    int first_;
    int last_;
};

} // namespace reading
