#pragma once

#include "scene/CourtView.h"
#include "scene/SceneDrawing.h"

#include <QSize>
#include <QString>

#include <functional>

struct ExportFormat;

// Called after each picture with how many are done of all; false cancels.
using ExportProgress = std::function<bool(int done, int total)>;

// What one export writes: the same for the menu's dialog and the command
// line. Frames are numbered as on the board (1 to 255). A format's own
// start is ExportFormat::Defaults (export/ExportFormat.h).
struct ExportSettings {
    const ExportFormat *format = nullptr;   // one of ExportFormats::All()
    int first = 1;                  // first and last frame shown, first <= last
    int last = 1;
    int frame = 1;                  // the one frame of a picture (PNG or SVG)
    double secondsPerFrame = 1.0;   // from one frame to the next
    int fps = 30;
    QSize size{1920, 1080};         // of the video, the GIF and the picture
    bool captions = true;           // the title, the frame number and the comment
    scene::Court court = scene::Court::Auto;   // the view of the court
    QString title;                  // the play's title (PlayTitle unless the user gave one)
    bool arrows = true;             // the notation of the moves
    bool names = true;              // the players' own names beside their markers
    bool filledDefence = false;     // the defence filled like the attack, not outlined

    [[nodiscard]] scene::DefenceStyle defence() const
    {
        return filledDefence ? scene::DefenceStyle::Filled : scene::DefenceStyle::Outlined;
    }

    static constexpr double MinSecondsPerFrame = 0.25;
    static constexpr double MaxSecondsPerFrame = 10.0;
};
