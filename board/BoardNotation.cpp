#include "board/BoardNotation.h"

#include "board/ClientArea.h"
#include "model/FrameStore.h"
#include "reading/PlayLength.h"
#include "reading/PlayReading.h"
#include "scene/Pose.h"

#include <algorithm>
#include <optional>

void BoardNotation::ShowOn(ClientArea &client, const FrameStore &store, int frame) const
{
    std::optional<scene::Pose> ghost;
    if (previous && frame > FrameStore::FirstFrame)
        ghost = scene::PoseOf(store.Frames(frame - 1));
    QList<reading::Mark> marks;
    // No move out of the play's last frame: the next one is not played.
    if (moves && frame < reading::PlayLength(store))
        marks = reading::PlayReading(store, 1, std::min(frame + 2, int(FrameStore::LastFrame))).MarksFrom(frame);
    client.ShowNotation(ghost, marks);
}
