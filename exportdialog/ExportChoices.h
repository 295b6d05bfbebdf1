#pragma once

#include "export/ExportSettings.h"

#include <QList>
#include <QSize>
#include <QString>

// What the export dialog offers for one format. The first size and the
// first rate are the defaults.
struct ExportChoices {
    QString title;        // of the dialog
    QString group;        // of the remembered choices: "Export/Video"
    QList<QSize> sizes;   // none: the storyboard's A4 pages
    QList<int> fps;       // none: a still picture or pages
    bool oneFrame;        // the picture: one frame instead of a range
    bool timing;          // seconds per frame
    bool captions;        // the captions' check box

    [[nodiscard]] static const ExportChoices &Of(ExportSettings::Format format);
};

// The format's defaults with the choices remembered from the last export
// of that format. A stored value that the dialog does not offer (another
// size, a rate, a time off the 0.25 s steps, anything unreadable) gives
// way to the default. Frames are not remembered: they belong to the play.
[[nodiscard]] ExportSettings RememberedSettings(ExportSettings::Format format);
void RememberSettings(const ExportSettings &settings);
