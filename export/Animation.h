#pragma once

#include "export/ExportSettings.h"

#include <QString>

#include <functional>

class FrameStore;

// Writes the video (WriteVideo) or the GIF (WriteGif) of settings.first..settings.last to `path`:
// a hold of a second on the first and the last frame, the markers gliding
// from each frame to the next as playback shows them, and with captions
// the number and comment of the frame being left. Two threads draw the
// next pictures while this one encodes; the play is read, never changed.
// Empty on success or cancel; otherwise why, in Japanese. On a failure or a
// cancel nothing is left at `path` (an existing file is kept).
[[nodiscard]] QString WriteVideo(const FrameStore &store, const ExportSettings &settings, const QString &path,
                                 const ExportProgress &progress = {});
[[nodiscard]] QString WriteGif(const FrameStore &store, const ExportSettings &settings, const QString &path,
                               const ExportProgress &progress = {});
