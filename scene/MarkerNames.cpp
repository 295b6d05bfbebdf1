#include "scene/MarkerNames.h"

#include "datafile/TextRule.h"
#include "model/FrameStore.h"
#include "model/PlayNames.h"

#include <algorithm>

namespace scene {

namespace {

constexpr int MaxShown = 16;   // characters; a longer name ends in "…"

} // namespace

MarkerNames NamesOf(const FrameStore &store)
{
    const PlayNames play = PlayNames::Of(store.Frames(FrameStore::FirstFrame));
    MarkerNames names;
    for (int i = 0; i < 5; ++i) {
        names[i] = PlayNames::Shown(play.red[i], PlayNames::DefaultPlayerName(i + 1));
        names[i + 5] = PlayNames::Shown(play.blk[i], PlayNames::DefaultPlayerName(i + 1));
    }
    names[reading::BallMarker] = PlayNames::Shown(play.ball, PlayNames::DefaultBallName());
    for (QString &name : names) {
        // A hand-made file may hold an escape or a direction mark: drawn as
        // a box, or invalid in an SVG.
        name = TextRule::WithoutControls(name).simplified();
        if (name.size() > MaxShown)
            name = name.left(MaxShown - 1) + QStringLiteral("…");
    }
    return names;
}

bool AnyName(const MarkerNames &names)
{
    return std::any_of(names.begin(), names.end(), [](const QString &n) { return !n.isEmpty(); });
}

} // namespace scene
