#include "board/BoardNotation.h"

#include "board/ClientArea.h"
#include "model/FrameStore.h"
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
    if (moves && frame < FrameStore::LastFrame)
        marks = reading::PlayReading(store, 1, std::min(frame + 2, int(FrameStore::LastFrame))).MarksFrom(frame);
    client.ShowNotation(ghost, marks);
}
