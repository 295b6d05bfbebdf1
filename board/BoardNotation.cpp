/*
 * Gathers what the two switches ask for and hands it to the client area in one call; what is
 * switched off goes as empty, which clears it there.
 */
#include "board/BoardNotation.h"

#include "board/ClientArea.h"
#include "model/FrameStore.h"
#include "reading/PlayReading.h"
#include "scene/Pose.h"

#include <algorithm>
#include <optional>

void BoardNotation::ShowOn(ClientArea &client, const FrameStore &store, int frame, bool playing) const
{
    std::optional<scene::Pose> ghost;
    // The first frame has none before it, so frame - 1 stays within the play.
    if (previous && frame > FrameStore::FirstFrame)
        ghost = scene::PoseOf(store.Frames(frame - 1));
    QList<reading::Mark> marks;
    std::optional<QPointF> holder;
    if (moves) {
        const reading::PlayReading play = reading::ReadingAround(store, frame);
        marks = play.MarksFrom(frame);
        if (const std::optional<int> player = play.PossessionOf(frame).holder; player && !playing)
            holder = reading::CentreOf(store.Frames(frame), *player);
    }
    client.ShowNotation(ghost, marks, holder);
}
