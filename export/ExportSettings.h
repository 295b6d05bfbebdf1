#pragma once

#include "scene/CourtView.h"
#include "scene/SceneDrawing.h"

#include <QSize>
#include <QString>

// What one export writes: the same for the menu's dialog and the command
// line. Frames are numbered as on the board (1 to 255).
struct ExportSettings {
    enum class Format { Video, Gif, Picture, Storyboard, Svg };

    Format format = Format::Video;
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
    scene::DefenceStyle defence = scene::DefenceStyle::Outlined;   // how the defence's players are drawn

    static constexpr double MinSecondsPerFrame = 0.25;
    static constexpr double MaxSecondsPerFrame = 10.0;

    // The settings a format starts from: 1920 x 1080 at 30 fps for video,
    // the board's own 825 x 690 at 15 fps for GIF.
    static ExportSettings Defaults(Format format);
};

// The format that a file name's extension asks for (.mp4, .gif, .png, .pdf,
// .svg, in any case); false for any other.
bool FormatOfFile(const QString &fileName, ExportSettings::Format &format);

// The extension and the file dialog's filter of a format.
QString ExtensionOf(ExportSettings::Format format);
QString FilterOf(ExportSettings::Format format);
