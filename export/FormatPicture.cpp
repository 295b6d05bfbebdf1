/*
 * Describes the PNG export of a single frame, written by WritePicture.
 */
#include "export/ExportFormat.h"
#include "export/PictureWriter.h"

const ExportFormat &FormatPicture()
{
    using enum ExportOption;
    // Defaults takes the first size, so ScreenSizes leads and 1920 x 1080 is the default; the two
    // sizes added here must stay behind it.
    static const ExportFormat format{
        .key = QStringLiteral("Picture"),
        .name = QStringLiteral("PNG 画像"),
        .extension = QStringLiteral(".png"),
        .filter = QStringLiteral("PNG 画像 (*.png)"),
        .menuText = QStringLiteral("画像 (PNG)(&I)..."),
        .dialogTitle = QStringLiteral("画像の書き出し"),
        .options = {Frame, Size, Court, Title, Captions, Arrows, Names, FilledDefence},
        .sizes = ExportFormats::ScreenSizes() + QList<QSize>{{825, 690}, {3840, 2160}},
        .atOnce = true,
        .write = WritePicture,
    };
    return format;
}
