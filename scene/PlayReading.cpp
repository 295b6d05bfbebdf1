/*
 * Turns a run of a play's frames into answers about its moves: who has the ball, which marks to
 * draw, how far a glide stretches and the pose at a moment. Construction walks the copied frames
 * once and stores the possession of each. The later queries bundle neighbouring frames with those
 * stored possessions into a Move and hand it on.
 */
#include "scene/PlayReading.h"

#include "model/FrameStore.h"
#include "scene/Moment.h"

#include <algorithm>

namespace scene {

namespace {

QList<ClassFrame> copied(const FrameStore &store, int first, int last)
{
    QList<ClassFrame> frames;
    for (int number = first; number <= last; ++number)
        frames.append(store.Frames(number));
    return frames;
}

} // namespace

// Copies from frame 1 even when first is later, because possession at first depends on the frames
// before it.
PlayReading::PlayReading(const FrameStore &store, int first, int last) : PlayReading(copied(store, 1, last))
{
    first_ = std::clamp(first, 1, last_);
}

PlayReading::PlayReading(QList<ClassFrame> frames)
    : frames_(std::move(frames)), first_(1), last_(static_cast<int>(frames_.size()))
{
    Possession possession;
    const ClassFrame *previous = nullptr;
    for (const ClassFrame &f : frames_) {
        // Each result feeds the next call, so the frames must be walked in order.
        possession = PossessionIn(f, possession, previous);
        possession_.append(possession);
        previous = &f;
    }
}

const ClassFrame *PlayReading::frame(int number) const
{
    return number >= first_ && number <= last_ ? &frames_[number - 1] : nullptr;
}

Possession PlayReading::PossessionOf(int number) const
{
    return number >= 1 && number <= possession_.size() ? possession_[number - 1] : Possession{};
}

Move PlayReading::MoveFrom(int number) const
{
    // Neighbours outside first_..last_ are null: with a range of 3 to 5, number 5 gives frames 4
    // and 5, then two nulls.
    return {frame(number - 1), frame(number), frame(number + 1), frame(number + 2), PossessionOf(number),
            PossessionOf(number + 1)};
}

double PlayReading::GlideStretch(int number) const
{
    if (!frame(number) || !frame(number + 1))
        return 1;
    return scene::GlideStretch(MoveFrom(number));
}

QList<Mark> PlayReading::MarksFrom(int number) const
{
    if (!frame(number) || !frame(number + 1))
        return {};
    return ReadMove(MoveFrom(number));
}

Pose PlayReading::At(int number, double t) const
{
    if (frames_.isEmpty())
        return {};
    number = std::clamp(number, first(), last());
    // The last frame has no move after it, so t is ignored there.
    if (number == last() || t <= 0)
        return PoseOf(*frame(number));
    return Between(MoveFrom(number), t);
}

} // namespace scene
