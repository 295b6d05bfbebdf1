/*
 * Holds what differs between the export formats: starting settings, file extension and dialog
 * filter. A new format needs a case in each switch and a suffix in the file name test.
 */
#include "export/ExportSettings.h"

#include <QFileInfo>

ExportSettings ExportSettings::Defaults(Format format)
{
    ExportSettings settings;
    settings.format = format;
    switch (format) {
    // Video and storyboard keep the member initialisers, 1920 x 1080 at 30 fps.
    case Format::Video:
        break;
    case Format::Gif:
        // GIF delays are whole hundredths of a second, so GifWriter spreads 15 fps as 7, 6, 7:
        // three pictures in 0.2 s.
        settings.fps = 15;
        settings.size = {825, 690};
        break;
    case Format::Picture:
    case Format::Svg:
        settings.size = {1920, 1080};
        break;
    case Format::Storyboard:
        break;
    }
    return settings;
}

bool FormatOfFile(const QString &fileName, ExportSettings::Format &format)
{
    using Format = ExportSettings::Format;
    // Only the part after the last dot counts, without the dot: "a.b.MP4" gives "mp4". On false,
    // `format` keeps the caller's value.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("mp4"))
        format = Format::Video;
    else if (suffix == QLatin1String("gif"))
        format = Format::Gif;
    else if (suffix == QLatin1String("png"))
        format = Format::Picture;
    else if (suffix == QLatin1String("pdf"))
        format = Format::Storyboard;
    else if (suffix == QLatin1String("svg"))
        format = Format::Svg;
    else
        return false;
    return true;
}

QString ExtensionOf(ExportSettings::Format format)
{
    using Format = ExportSettings::Format;
    switch (format) {
    case Format::Video: return QStringLiteral(".mp4");
    case Format::Gif: return QStringLiteral(".gif");
    case Format::Picture: return QStringLiteral(".png");
    case Format::Storyboard: return QStringLiteral(".pdf");
    case Format::Svg: return QStringLiteral(".svg");
    }
    return {};
}

// The pattern in parentheses is what Qt's file dialog filters by, so it has to agree with
// ExtensionOf.
QString FilterOf(ExportSettings::Format format)
{
    using Format = ExportSettings::Format;
    switch (format) {
    case Format::Video: return QStringLiteral("MP4 動画 (*.mp4)");
    case Format::Gif: return QStringLiteral("GIF アニメーション (*.gif)");
    case Format::Picture: return QStringLiteral("PNG 画像 (*.png)");
    case Format::Storyboard: return QStringLiteral("PDF 作戦シート (*.pdf)");
    case Format::Svg: return QStringLiteral("SVG 画像 (*.svg)");
    }
    return {};
}
