/*
 * Reorders a play by copying content between frames, with inserting and deleting both built on a
 * MoveFrame to or from frame 255.
 */
#include "model/Timeline.h"

#include "model/FrameStore.h"

#include <stdexcept>
#include <string>

namespace timeline {

namespace {

void checkPlayFrame(int frame)
{
    if (frame < FrameStore::FirstFrame || frame > FrameStore::LastFrame)
        throw std::out_of_range("frame " + std::to_string(frame) + " is outside 1 to 255");
}

} // namespace

void MoveFrame(FrameStore &store, int from, int to)
{
    checkPlayFrame(from);
    checkPlayFrame(to);
    ClassFrame moving;
    // Saved first, as the loop overwrites it: moving 2 to 5 copies 3, 4 and 5 to 2, 3 and 4, then
    // puts this in 5.
    CopyFrameContent(store.Frames(from), moving);
    const int step = to > from ? 1 : -1;
    for (int n = from; n != to; n += step)
        store.CopyFrame(n + step, n);
    CopyFrameContent(moving, store.Frames(to));
}

void InsertAfter(FrameStore &store, int frame)
{
    if (frame >= FrameStore::LastFrame)
        throw std::out_of_range("there is no frame after 255");
    // After frame 10, 11 to 254 go to 12 to 255 and 255's content to 11, where the copy replaces
    // it.
    MoveFrame(store, FrameStore::LastFrame, frame + 1);
    store.CopyFrame(frame, frame + 1);
}

void Delete(FrameStore &store, int frame)
{
    checkPlayFrame(frame);
    // Blanked before the move, which carries the blank content to 255.
    CopyFrameContent(ClassFrame(), store.Frames(frame));
    MoveFrame(store, frame, FrameStore::LastFrame);
}

} // namespace timeline
