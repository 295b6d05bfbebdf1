/*
 * Reads and writes single values through a QSettings object made for each call.
 */
#include "tips/UserSettings.h"

#include "tips/TipsSetting.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName());
}

} // namespace

namespace UserSettings {

QString Text(const QString &key)
{
    if (!TipsSetting::Problem().isEmpty())
        return {};
    return userSettings().value(key).toString();
}

void SetText(const QString &key, const QString &text)
{
    if (!TipsSetting::Problem().isEmpty())
        return;
    // The temporary is destroyed at the end of this statement, and its destructor writes the
    // pending change out.
    userSettings().setValue(key, text);
}

} // namespace UserSettings
