#pragma once

#include "export/ExportFormat.h"

#include <QString>

#include <memory>

class FrameStore;

// The folder the export's file dialog opens in: the play's own folder once
// the play has a file there, otherwise the user's documents folder, made
// when it is missing.
[[nodiscard]] QString ExportFolder(const FrameStore &store);

// The chosen name with the format's extension added, unless it already
// ends with it (in any case).
[[nodiscard]] QString WithExtension(const QString &path, const ExportFormat &format);

// The title the dialogs offer: a ready-made play's own name, else the play
// file's name without its folder and extension, "作戦" for a play without a
// file.
[[nodiscard]] QString ExportTitle(const FrameStore &store);

// The name the save dialog offers: the title and the format's extension
// ("giveandgo.mp4"), with what no file name may hold made "_".
[[nodiscard]] QString SuggestedFileName(const ExportSettings &settings);

// A copy of the whole play, frame 0 to 255, for an export that runs while
// the board goes on editing the original.
[[nodiscard]] std::unique_ptr<FrameStore> CopyOfPlay(const FrameStore &store);
