#pragma once

#include "export/ExportSettings.h"

#include <QString>

#include <memory>

class FrameStore;

// The folder the export's file dialog opens in: the play's own folder once
// the play has a file there, otherwise the user's documents folder, made
// when it is missing.
[[nodiscard]] QString ExportFolder(const FrameStore &store);

// The chosen name with the format's extension added, unless it already
// ends with it (in any case).
[[nodiscard]] QString WithExtension(const QString &path, ExportSettings::Format format);

// The storyboard's title: the play file's name, or the store's default name.
[[nodiscard]] QString ExportTitle(const FrameStore &store);

// A copy of the whole play, frame 0 to 255, for an export that runs while
// the board goes on editing the original.
[[nodiscard]] std::unique_ptr<FrameStore> CopyOfPlay(const FrameStore &store);
