/*
 * Finds the last frame of a play in use, searching backwards for one with its own comment or a new
 * position.
 */
#include "scene/PlayLength.h"

#include "model/FrameStore.h"
#include "scene/PlayText.h"

namespace scene {

namespace {

bool samePlaces(const ClassFrame &a, const ClassFrame &b)
{
    if (a.GetBall_x() != b.GetBall_x() || a.GetBall_y() != b.GetBall_y())
        return false;
    for (int i = 1; i <= 5; ++i) {
        if (a.GetRED_x(i) != b.GetRED_x(i) || a.GetRED_y(i) != b.GetRED_y(i) || a.GetRED_rot(i) != b.GetRED_rot(i))
            return false;
        if (a.GetBLK_x(i) != b.GetBLK_x(i) || a.GetBLK_y(i) != b.GetBLK_y(i) || a.GetBLK_rot(i) != b.GetBLK_rot(i))
            return false;
    }
    return true;
}

} // namespace

int PlayLength(const FrameStore &store)
{
    const ClassFrame &lineUp = store.Frames(0);
    for (int n = FrameStore::LastFrame; n > FrameStore::FirstFrame; --n) {
        const ClassFrame &frame = store.Frames(n);
        // Copies of the frame before or of the line-up count as unused: if frames 5 and up repeat
        // 4, and 4 differs from both 3 and the line-up, the result is 4.
        const bool repeats = samePlaces(frame, store.Frames(n - 1)) || samePlaces(frame, lineUp);
        if (!IsDefaultComment(frame.GetComment()) || !repeats)
            return n;
    }
    return FrameStore::FirstFrame;
}

} // namespace scene
