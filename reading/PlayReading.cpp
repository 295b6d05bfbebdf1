/*
 * Copies the play from frame 1, works out possession frame by frame, then the marks of each move
 * in the wanted range, all in the private constructor that the others delegate to. The accessors
 * afterwards only look up or combine what it stored. ReadingAround and HolderIn build a reading
 * for a single frame out of the store.
 */
#include "reading/PlayReading.h"

#include "model/FrameStore.h"
#include "reading/PlayLength.h"
#include "reading/Speed.h"

#include <algorithm>

namespace reading {

namespace {

QList<ClassFrame> copied(const FrameStore &store, int first, int last)
{
    QList<ClassFrame> frames;
    for (int number = first; number <= last; ++number)
        frames.append(store.Frames(number));
    return frames;
}

} // namespace

PlayReading::PlayReading(const FrameStore &store, int first, int last)
    : PlayReading(copied(store, 1, std::min(last + 1, int(FrameStore::LastFrame))), first, last)
{
}

PlayReading::PlayReading(QList<ClassFrame> frames) : PlayReading(frames, 1, static_cast<int>(frames.size()))
{
}

PlayReading::PlayReading(QList<ClassFrame> frames, int first, int last)
    : frames_(std::move(frames)), last_(std::min(last, static_cast<int>(frames_.size())))
{
    // An empty list gives last_ 0 and first_ 1, so FrameAt finds nothing; the inner max keeps
    // clamp's upper bound from falling below its lower one.
    first_ = std::clamp(first, 1, std::max(last_, 1));
    Possession possession;
    for (qsizetype i = 0; i < frames_.size(); ++i) {
        const ClassFrame *previous = i > 0 ? &frames_[i - 1] : nullptr;
        const ClassFrame *next = i + 1 < frames_.size() ? &frames_[i + 1] : nullptr;
        // Each frame's possession feeds the next one's, so this runs in order from frame 1 even
        // when first_ is later.
        possession = PossessionIn(frames_[i], possession, previous, next);
        possession_.append(possession);
    }
    // Must follow the loop above, as MoveFrom looks up possession_. The move from first_ lands at
    // index 0.
    for (int number = first_; number < last_; ++number)
        marks_.append(ReadMove(MoveFrom(number)));
}

const ClassFrame *PlayReading::FrameAt(int number) const
{
    return number >= first_ && number <= last_ ? &frames_[number - 1] : nullptr;
}

Possession PlayReading::PossessionOf(int number) const
{
    return number >= 1 && number <= possession_.size() ? possession_[number - 1] : Possession{};
}

Move PlayReading::MoveFrom(int number) const
{
    // Frames outside first_..last_ come as null: with 3..5, the move from 4 gets frames 3, 4, 5
    // and null.
    return {FrameAt(number - 1), FrameAt(number), FrameAt(number + 1), FrameAt(number + 2), PossessionOf(number),
            PossessionOf(number + 1)};
}

double PlayReading::GlideStretch(int number) const
{
    if (!FrameAt(number) || !FrameAt(number + 1))
        return 1;
    return reading::GlideStretch(MoveFrom(number));
}

QList<Mark> PlayReading::MarksFrom(int number) const
{
    return number >= first_ && number < last_ ? marks_[number - first_] : QList<Mark>();
}

PlayReading ReadingAround(const FrameStore &store, int frame)
{
    frame = std::clamp(frame, int(FrameStore::FirstFrame), int(FrameStore::LastFrame));
    // In a play of length 7, frame 6 reads up to 7, while frame 9 reads up to 9 and so has no
    // move.
    const int last = std::max(frame, std::min(frame + 2, PlayLength(store)));
    return PlayReading(store, std::max(frame - 1, int(FrameStore::FirstFrame)), last);
}

std::optional<int> HolderIn(const FrameStore &store, int frame)
{
    frame = std::clamp(frame, int(FrameStore::FirstFrame), int(FrameStore::LastFrame));
    return PlayReading(store, frame, frame).PossessionOf(frame).holder;
}

} // namespace reading
