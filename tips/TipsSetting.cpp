#include "tips/TipsSetting.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

const QString Key = QStringLiteral("Options/Show Tips at Startup");

// The application's name as the organisation and no application name: the
// store is one file named after the program, not a folder of its own.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName());
}

} // namespace

namespace TipsSetting {

qint64 Read()
{
    const QSettings settings = userSettings();
    const QString text = settings.value(Key, QStringLiteral("1")).toString().trimmed();
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber);
    return isNumber ? value : 1;
}

bool Write(bool show)
{
    QSettings settings = userSettings();
    settings.setValue(Key, show ? QStringLiteral("1") : QStringLiteral("0"));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString FileName()
{
    return userSettings().fileName();
}

} // namespace TipsSetting
