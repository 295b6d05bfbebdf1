/*
 * Describes the MP4 video export, written by WriteVideo.
 */
#include "export/Animation.h"
#include "export/ExportFormat.h"

const ExportFormat &FormatVideo()
{
    using enum ExportOption;
    // minFps and maxFps stay 0, so the command line takes only 30 or 60. A size added to
    // ScreenSizes is offered here too and needs even sides.
    static const ExportFormat format{
        .key = QStringLiteral("Video"),
        .name = QStringLiteral("動画"),
        .extension = QStringLiteral(".mp4"),
        .filter = QStringLiteral("MP4 動画 (*.mp4)"),
        .menuText = QStringLiteral("動画 (MP4)(&V)..."),
        .dialogTitle = QStringLiteral("動画の書き出し"),
        .options = {Frames, SecondsPerFrame, Fps, Size, Court, Title, Captions, Arrows, Names, FilledDefence, Recording},
        .sizes = ExportFormats::ScreenSizes(),
        .fps = {30, 60},
        .evenSize = true,
        .write = WriteVideo,
    };
    return format;
}
