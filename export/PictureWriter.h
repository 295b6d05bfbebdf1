#pragma once

#include "export/ExportSettings.h"

#include <QString>

class FrameStore;

// Writes frame `settings.frame` as a PNG of `settings.size`, with captions
// as `settings.captions` says, as ComposeImage draws it. The file appears
// only when complete; on failure nothing is left at `path` and an existing
// file there is kept. Returns an empty string on success, else a Japanese
// message naming the cause.
[[nodiscard]] QString WritePicture(const FrameStore &store, const ExportSettings &settings, const QString &path);
