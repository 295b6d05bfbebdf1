/*
 * Stores the choices of an export as short texts in Settings and reads them back, with one key for
 * each format and choice. Reading starts from the format's defaults and replaces a value only when
 * its text passes the check for it; writing checks nothing. Both sides share keyOf() and the table
 * of switches, so a switch added to the table is both stored and read.
 */
#include "exportdialog/ExportChoices.h"

#include "settings/Settings.h"

#include <QRegularExpression>

#include <cmath>

namespace {

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QSize sizeOf(const QString &text)
{
    // At most five digits each, so toInt() cannot overflow. "1280x720" gives 1280 by 720; text of
    // another form gives an invalid QSize.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

bool onTheSteps(double seconds)
{
    // Quarters are exact in binary, so comparing with 0 works: 1.75 * 4 is 7, remainder 0, while
    // 1.8 * 4 leaves about 0.2. NaN fails the range test.
    return seconds >= ExportSettings::MinSecondsPerFrame && seconds <= ExportSettings::MaxSecondsPerFrame
        && std::fmod(seconds * 4, 1.0) == 0;
}

// The switches that are remembered, each under its own name.
struct Switch {
    ExportOption option;
    // Part of the stored key: under a new name the old choice is no longer found.
    const char *name;
    bool ExportSettings::*value;
};
constexpr Switch Switches[] = {
    {ExportOption::Captions, "Captions", &ExportSettings::captions},
    {ExportOption::Arrows, "Arrows", &ExportSettings::arrows},
    {ExportOption::Names, "Names", &ExportSettings::names},
    {ExportOption::FilledDefence, "FilledDefence", &ExportSettings::filledDefence},
};

QString keyOf(const ExportFormat &format, const char *name)
{
    return QStringLiteral("Export/%1/%2").arg(format.key, QLatin1String(name));
}

} // namespace

ExportSettings RememberedSettings(const ExportFormat &format)
{
    using enum ExportOption;
    ExportSettings settings = format.Defaults();
    const auto stored = [&format](const char *name) { return Settings::Text(keyOf(format, name)); };
    if (format.Takes(Size))
        if (const QSize size = sizeOf(stored("Size")); format.sizes.contains(size))
            settings.size = size;
    if (format.Takes(Fps)) {
        bool ok = false;
        const int fps = stored("Fps").toInt(&ok);
        if (ok && format.fps.contains(fps))
            settings.fps = fps;
    }
    if (format.Takes(SecondsPerFrame)) {
        bool ok = false;
        const double seconds = stored("SecondsPerFrame").toDouble(&ok);
        if (ok && onTheSteps(seconds))
            settings.secondsPerFrame = seconds;
    }
    for (const Switch &s : Switches)
        if (const QString value = stored(s.name); format.Takes(s.option) && (value == u"0" || value == u"1"))
            settings.*s.value = value == u"1";
    return settings;
}

// Only what the format takes is written; its other stored texts stay as they were. The court and
// the title are not stored.
void RememberSettings(const ExportSettings &settings)
{
    using enum ExportOption;
    const ExportFormat &format = *settings.format;
    const auto store = [&format](const char *name, const QString &text) { Settings::SetText(keyOf(format, name), text); };
    if (format.Takes(Size))
        store("Size", sizeText(settings.size));
    if (format.Takes(Fps))
        store("Fps", QString::number(settings.fps));
    if (format.Takes(SecondsPerFrame))
        store("SecondsPerFrame", QString::number(settings.secondsPerFrame));
    for (const Switch &s : Switches)
        if (format.Takes(s.option))
            store(s.name, settings.*s.value ? QStringLiteral("1") : QStringLiteral("0"));
}
