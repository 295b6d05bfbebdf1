#include "reading/PlayReading.h"

#include "model/FrameStore.h"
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
        possession = PossessionIn(f, possession, previous);
        possession_.append(possession);
        previous = &f;
    }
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
    if (!FrameAt(number) || !FrameAt(number + 1))
        return {};
    return ReadMove(MoveFrom(number));
}

} // namespace reading
