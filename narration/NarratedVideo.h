#pragma once

#include "scene/CourtView.h"

#include <QSize>
#include <QString>

#include <functional>

class FrameStore;

// What a narrated video is drawn with: the video export's size, court view,
// captions and title.
struct NarrationChoices {
    QSize size{1920, 1080};
    scene::Court court = scene::Court::Auto;
    bool captions = true;
    QString title;
    int fps = 30;
};

// Draws the recording in `folder` of a presentation of `store` afresh as an
// MP4 at `path`: at every picture's time the presentation as it stood then
// (the recorded steps and glides replayed on their own times, the pen's
// strokes as they were drawn and cleared, blank screens), through the
// composition presenting draws, and the voice as AAC beside it, both from
// the recording's clock. The file appears only when it is complete.
// `progress` hears pictures done of all and may cancel. Empty on success or
// cancel, otherwise why not, in Japanese.
[[nodiscard]] QString WriteNarratedVideo(const FrameStore &store, const QString &folder, const NarrationChoices &choices,
                                         const QString &path,
                                         const std::function<bool(int done, int total)> &progress = {});
