/*
 * Describes the GIF export as data, with WriteGif as its writer.
 */
#include "export/Animation.h"
#include "export/ExportFormat.h"

// GIF delays are whole hundredths of a second: at 15 fps GifWriter::delayOf gives 7, 6 and 7 in
// turn, and at the 50 fps limit 2 each time.
const ExportFormat &FormatGif()
{
    using enum ExportOption;
    // The board's own 825 x 690 first, at 15 fps.
    static const ExportFormat format{
        .key = QStringLiteral("Gif"),
        .name = QStringLiteral("GIF"),
        .extension = QStringLiteral(".gif"),
        .filter = QStringLiteral("GIF アニメーション (*.gif)"),
        .menuText = QStringLiteral("アニメーション GIF(&G)..."),
        .dialogTitle = QStringLiteral("アニメーション GIF の書き出し"),
        .options = {Frames, SecondsPerFrame, Fps, Size, Court, Title, Captions, Arrows, Names, FilledDefence},
        .sizes = QList<QSize>{{825, 690}, {640, 535}, {1280, 1070}} + ExportFormats::ScreenSizes(),
        .fps = {15, 10, 20},
        .minFps = 1,
        .maxFps = 50,
        .write = WriteGif,
    };
    return format;
}
