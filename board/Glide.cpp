/*
 * Keeps one reading of the play between calls and answers moments of a playback from it.
 */
#include "board/Glide.h"

#include "model/FrameStore.h"
#include "reading/PlayLength.h"

#include <algorithm>

void Glide::Start(const FrameStore &store, int last)
{
    reading_.emplace(store, 1, last);
}

std::vector<double> Glide::Stretches() const
{
    std::vector<double> stretches;
    if (reading_)
        for (int frame = 1; frame < reading_->last(); ++frame)
            stretches.push_back(reading_->GlideStretch(frame));
    return stretches;
}

scene::Pose Glide::At(const FrameStore &store, int frame, double t)
{
    // The way from a frame needs the next one read too: a reading that ends at 7 serves frame 6,
    // while frame 7 brings a new one to 8 or the play's length, whichever is later.
    if (!reading_ || frame < reading_->first() || frame + 1 > reading_->last())
        reading_.emplace(store, 1, std::min(std::max(frame + 1, reading::PlayLength(store)), int(FrameStore::LastFrame)));
    return t > 0 && frame < FrameStore::LastFrame ? scene::PoseAt(*reading_, frame, t) : scene::PoseOf(store.Frames(frame));
}
