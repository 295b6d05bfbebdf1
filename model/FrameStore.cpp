/*
 * Holds a play's 256 frames as separate objects and copies content between them. CreateFrames has
 * to run before any lookup or copy, since Frames() throws on an empty slot as it does on a bad
 * index. The copy methods pick two frames and leave the work to CopyFrameContent.
 */
#include "model/FrameStore.h"

#include <stdexcept>
#include <string>

ClassFrame &FrameStore::Frames(int index)
{
    if (index < 0 || index > LastFrame)
        throw std::out_of_range("frame index " + std::to_string(index) + " is outside 0 to 255");
    if (!frames_[index])
        throw std::logic_error("frame store used before CreateFrames");
    return *frames_[index];
}

const ClassFrame &FrameStore::Frames(int index) const
{
    // The lookup changes nothing in the store, so one set of checks can serve const callers too.
    return const_cast<FrameStore *>(this)->Frames(index);
}

void FrameStore::CreateFrames()
{
    for (int i = 0; i <= LastFrame; ++i) {
        frames_[i] = std::make_unique<ClassFrame>();
        frames_[i]->PutComment(QStringLiteral("COMMENTS %1").arg(i));
    }
}

void FrameStore::RenewFrames()
{
    // Frame 0 keeps the line-up. The other frames become new objects, so references taken from
    // Frames() earlier no longer hold.
    for (int i = FirstFrame; i <= LastFrame; ++i)
        frames_[i] = std::make_unique<ClassFrame>();
}

void CopyFrameContent(const ClassFrame &source, ClassFrame &target)
{
    target.PutBall_x(source.GetBall_x());
    target.PutBall_y(source.GetBall_y());
    for (int k = 1; k <= 5; ++k) {
        target.PutRED_x(k, source.GetRED_x(k));
        target.PutRED_y(k, source.GetRED_y(k));
        target.PutRED_rot(k, source.GetRED_rot(k));
        target.PutBLK_x(k, source.GetBLK_x(k));
        target.PutBLK_y(k, source.GetBLK_y(k));
        target.PutBLK_rot(k, source.GetBLK_rot(k));
    }
    target.PutComment(source.GetComment());
}

// Positions, facings and the comment only: names and numbers stay.
void FrameStore::CopyFrame(int from, int to)
{
    const ClassFrame &source = Frames(from);
    CopyFrameContent(source, Frames(to));
}

void FrameStore::CopyFromPrevious()
{
    // On frame 1 this takes frame 0, the starting line-up.
    CopyFrame(CurrentFrame - 1, CurrentFrame);
}

void FrameStore::CopyFromNext()
{
    if (CurrentFrame >= LastFrame)
        return;
    CopyFrame(CurrentFrame + 1, CurrentFrame);
}

void FrameStore::ClearFrame()
{
    CopyFrame(0, CurrentFrame);
}
