/*
 * Describes the SVG export of a single frame, written by WriteSvg.
 */
#include "export/ExportFormat.h"
#include "export/PictureWriter.h"

const ExportFormat &FormatSvg()
{
    using enum ExportOption;
    // Static, because the format list and ExportSettings::format keep pointers to it; a local
    // would leave them dangling.
    static const ExportFormat format{
        .key = QStringLiteral("Svg"),
        .name = QStringLiteral("SVG 画像"),
        .extension = QStringLiteral(".svg"),
        .filter = QStringLiteral("SVG 画像 (*.svg)"),
        .menuText = QStringLiteral("画像 (SVG)(&E)..."),
        .dialogTitle = QStringLiteral("SVG 画像の書き出し"),
        .options = {Frame, Size, Court, Title, Captions, Arrows, Names, FilledDefence},
        .sizes = ExportFormats::ScreenSizes(),
        .atOnce = true,
        .write = WriteSvg,
    };
    return format;
}
