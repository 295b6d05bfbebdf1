#pragma once

#include "export/ExportSettings.h"

#include <QImage>
#include <QString>

class FrameStore;

// Writes frame `settings.frame` as a PNG of `settings.size`, with captions
// as `settings.captions` says, as PictureOf draws it. The file appears
// only when complete; on failure nothing is left at `path` and an existing
// file there is kept. Returns an empty string on success, else a Japanese
// message naming the cause. One picture: there is no progress to tell.
[[nodiscard]] QString WritePicture(const FrameStore &store, const ExportSettings &settings, const QString &path,
                                   const ExportProgress & = {});

// Frame `settings.frame` (1..255) as the picture, the clipboard and the SVG
// show it: settings.size, settings.court, settings.captions, settings.title.
[[nodiscard]] QImage PictureOf(const FrameStore &store, const ExportSettings &settings);

// Writes frame `settings.frame` as an SVG of `settings.size`: the same
// picture as PictureOf, as vectors and text, titled with settings.title.
// The same promises as WritePicture.
[[nodiscard]] QString WriteSvg(const FrameStore &store, const ExportSettings &settings, const QString &path,
                               const ExportProgress & = {});
