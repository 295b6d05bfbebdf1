#pragma once

#include "export/ExportSettings.h"
#include "export/Timeline.h"

#include <QString>

#include <functional>

class FrameStore;

// How long a comment takes to read: about ReadingSpeed characters a second
// (spaces and line breaks not counted) and ReadingMoment more; 0 for a
// comment the pictures do not print.
inline constexpr double ReadingSpeed = 8;
inline constexpr double ReadingMoment = 1;
[[nodiscard]] double ReadingSeconds(const QString &comment);

// The pictures of settings.first..last in time: each move glides for the
// time per frame, or longer for a run that would be faster than a player
// runs (reading::GlideStretch, at one second per frame); each frame's
// comment shows through its hold and its glide out of it, and the frame
// holds as long as that takes to read it; the first and the last frame
// hold at least a second.
[[nodiscard]] Timeline AnimationTimeline(const FrameStore &store, const ExportSettings &settings);

// Writes the video (WriteVideo) or the GIF (WriteGif) of
// settings.first..settings.last to `path` on AnimationTimeline's times: the
// markers gliding from each frame to the next as playback shows them, and
// with captions the number and comment of the frame being left. Two threads draw the
// next pictures while this one encodes; the play is read, never changed.
// Empty on success or cancel; otherwise why, in Japanese. On a failure or a
// cancel nothing is left at `path` (an existing file is kept).
[[nodiscard]] QString WriteVideo(const FrameStore &store, const ExportSettings &settings, const QString &path,
                                 const ExportProgress &progress = {});
[[nodiscard]] QString WriteGif(const FrameStore &store, const ExportSettings &settings, const QString &path,
                               const ExportProgress &progress = {});
