#include "settings/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

// The application's name as the organisation and no application name: the
// store is one file named after the program, not a folder of its own.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName());
}

// What the file itself holds for `key`, read apart from QSettings, whose
// cache still holds a value that failed to reach the file. The file is
// QSettings' own INI form: "[Options]", then "Show%20Tips%20at%20Startup=1".
QString storedOnDisk(const QString &key)
{
    QFile file(Settings::FileName());
    if (!Settings::Problem().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const qsizetype slash = key.indexOf(u'/');
    const QByteArray section = '[' + key.first(slash).toUtf8() + ']';
    const QByteArray keyLine = QUrl::toPercentEncoding(key.mid(slash + 1)) + '=';
    bool inSection = false;
    for (const QByteArray &raw : file.read(Settings::MaxFileBytes).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inSection = line == section;
        else if (inSection && line.startsWith(keyLine))
            return QString::fromUtf8(line.mid(keyLine.size()));
    }
    return {};
}

} // namespace

namespace Settings {

QString Text(const QString &key)
{
    if (!Problem().isEmpty())
        return {};
    return userSettings().value(key).toString();
}

WriteResult SetText(const QString &key, const QString &text)
{
    if (!Problem().isEmpty())
        return WriteResult::Skipped;
    QSettings::Status status = QSettings::NoError;
    {
        QSettings settings = userSettings();
        settings.setValue(key, text);
        settings.sync();
        status = settings.status();
    }
    if (status == QSettings::NoError)
        return WriteResult::Saved;
    if (storedOnDisk(key) != text)
        return WriteResult::NotSaved;
    return status == QSettings::FormatError ? WriteResult::SavedOverUnreadable : WriteResult::Saved;
}

QString Problem()
{
    const QFileInfo info(FileName());
    if (!info.exists())
        return {};
    QString why;
    if (!info.isFile())
        why = QStringLiteral("通常のファイルではない");
    else if (info.size() > MaxFileBytes)
        why = QStringLiteral("大きすぎる（%1 バイト。64 KiB まで）").arg(info.size());
    else
        return {};
    return QStringLiteral("設定ファイル %1 は%2ため、読み込みませんでした。設定はないものとして扱い、保存もしません。")
        .arg(info.filePath(), why);
}

// QSettings reads its file as soon as it is made, which is what must not
// happen before the file is looked at: the name is taken from a store of
// another name in the same folder, whose file does not exist.
QString FileName()
{
    const QString probeName = QCoreApplication::applicationName() + QStringLiteral(".no-such-store");
    const QString probe = QSettings(QSettings::NativeFormat, QSettings::UserScope, probeName).fileName();
    const QFileInfo info(probe);
    return info.path() + u'/' + QCoreApplication::applicationName() + u'.' + info.suffix();
}

} // namespace Settings
