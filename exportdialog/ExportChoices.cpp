#include "exportdialog/ExportChoices.h"

#include "settings/Settings.h"

#include <QRegularExpression>

#include <cmath>

namespace {

using Format = ExportSettings::Format;

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QSize sizeOf(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

bool onTheSteps(double seconds)
{
    return seconds >= ExportSettings::MinSecondsPerFrame && seconds <= ExportSettings::MaxSecondsPerFrame
        && std::fmod(seconds * 4, 1.0) == 0;
}

} // namespace

const ExportChoices &ExportChoices::Of(Format format)
{
    // Wide for a screen, square and upright for a phone (1080 x 1920 held
    // upright, 1080 x 1350 in a feed).
    static const QList<QSize> screens{{1920, 1080}, {1280, 720}, {1080, 1080}, {1080, 1920}, {1080, 1350}};
    static const ExportChoices video{QStringLiteral("動画の書き出し"), QStringLiteral("Export/Video"),
                                     screens, {30, 60}, false, true, true};
    static const ExportChoices gif{QStringLiteral("アニメーション GIF の書き出し"), QStringLiteral("Export/Gif"),
                                   QList<QSize>{{825, 690}, {640, 535}, {1280, 1070}} + screens, {15, 10, 20}, false, true,
                                   true};
    static const ExportChoices picture{QStringLiteral("画像の書き出し"), QStringLiteral("Export/Picture"),
                                       screens + QList<QSize>{{825, 690}, {3840, 2160}}, {}, true, false, true};
    static const ExportChoices svg{QStringLiteral("SVG 画像の書き出し"), QStringLiteral("Export/Svg"),
                                   screens, {}, true, false, true};
    static const ExportChoices storyboard{QStringLiteral("作戦シートの書き出し"), QStringLiteral("Export/Storyboard"),
                                          {}, {}, false, false, false};
    switch (format) {
    case Format::Video: return video;
    case Format::Gif: return gif;
    case Format::Picture: return picture;
    case Format::Storyboard: return storyboard;
    case Format::Svg: return svg;
    }
    return video;
}

ExportSettings RememberedSettings(Format format)
{
    const ExportChoices &choices = ExportChoices::Of(format);
    ExportSettings settings = ExportSettings::Defaults(format);
    if (!choices.sizes.isEmpty())
        settings.size = choices.sizes.first();
    if (!choices.fps.isEmpty())
        settings.fps = choices.fps.first();

    const auto stored = [&choices](const char *name) { return Settings::Text(choices.group + u'/' + QLatin1String(name)); };
    if (const QSize size = sizeOf(stored("Size")); choices.sizes.contains(size))
        settings.size = size;
    if (!choices.fps.isEmpty()) {
        bool ok = false;
        const int fps = stored("Fps").toInt(&ok);
        if (ok && choices.fps.contains(fps))
            settings.fps = fps;
    }
    if (choices.timing) {
        bool ok = false;
        const double seconds = stored("SecondsPerFrame").toDouble(&ok);
        if (ok && onTheSteps(seconds))
            settings.secondsPerFrame = seconds;
    }
    if (choices.captions) {
        const QString captions = stored("Captions");
        if (captions == QLatin1String("0") || captions == QLatin1String("1"))
            settings.captions = captions == QLatin1String("1");
    }
    if (const QString arrows = stored("Arrows"); arrows == QLatin1String("0") || arrows == QLatin1String("1"))
        settings.arrows = arrows == QLatin1String("1");
    if (const QString names = stored("Names"); names == QLatin1String("0") || names == QLatin1String("1"))
        settings.names = names == QLatin1String("1");
    if (const QString filled = stored("FilledDefence"); filled == QLatin1String("0") || filled == QLatin1String("1"))
        settings.defence = filled == QLatin1String("1") ? scene::DefenceStyle::Filled : scene::DefenceStyle::Outlined;
    return settings;
}

void RememberSettings(const ExportSettings &settings)
{
    const ExportChoices &choices = ExportChoices::Of(settings.format);
    const auto store = [&choices](const char *name, const QString &text) {
        Settings::SetText(choices.group + u'/' + QLatin1String(name), text);
    };
    if (!choices.sizes.isEmpty())
        store("Size", sizeText(settings.size));
    if (!choices.fps.isEmpty())
        store("Fps", QString::number(settings.fps));
    if (choices.timing)
        store("SecondsPerFrame", QString::number(settings.secondsPerFrame));
    if (choices.captions)
        store("Captions", settings.captions ? QStringLiteral("1") : QStringLiteral("0"));
    store("Arrows", settings.arrows ? QStringLiteral("1") : QStringLiteral("0"));
    store("Names", settings.names ? QStringLiteral("1") : QStringLiteral("0"));
    store("FilledDefence", settings.defence == scene::DefenceStyle::Filled ? QStringLiteral("1") : QStringLiteral("0"));
}
