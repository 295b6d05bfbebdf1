#pragma once

#include "export/Animation.h"
#include "export/ExportSettings.h"

#include <QString>

class FrameStore;

// Writes the export that settings.format names: the video, the GIF, the
// picture or the storyboard (titled `title`). Empty on success or when
// `progress` cancelled; otherwise why, in Japanese. Whatever happens, the
// output appears only when it is complete.
[[nodiscard]] QString Export(const FrameStore &store, const ExportSettings &settings, const QString &path,
                             const QString &title, const ExportProgress &progress = {});
