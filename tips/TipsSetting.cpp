#include "tips/TipsSetting.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

const QString Section = QStringLiteral("Options");
const QString Key = QStringLiteral("Show Tips at Startup");

// The application's name as the organisation and no application name: the
// store is one file named after the program, not a folder of its own.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName());
}

// What the file itself holds for the key, read apart from QSettings, whose
// cache still holds a value that failed to reach the file. The file is
// QSettings' own INI form: "[Options]", then "Show%20Tips%20at%20Startup=1".
QString storedOnDisk()
{
    QFile file(TipsSetting::FileName());
    if (!TipsSetting::Problem().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray keyLine = QUrl::toPercentEncoding(Key) + '=';
    bool inSection = false;
    for (const QByteArray &raw : file.read(TipsSetting::MaxFileBytes).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inSection = line == '[' + Section.toUtf8() + ']';
        else if (inSection && line.startsWith(keyLine))
            return QString::fromUtf8(line.mid(keyLine.size()));
    }
    return {};
}

} // namespace

namespace TipsSetting {

qint64 Read()
{
    if (!Problem().isEmpty())
        return 1;
    const QSettings settings = userSettings();
    const QString text = settings.value(Section + u'/' + Key, QStringLiteral("1")).toString().trimmed();
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber);
    return isNumber ? value : 1;
}

WriteResult Write(bool show)
{
    if (!Problem().isEmpty())
        return WriteResult::Skipped;
    const QString text = show ? QStringLiteral("1") : QStringLiteral("0");
    QSettings::Status status = QSettings::NoError;
    {
        QSettings settings = userSettings();
        settings.setValue(Section + u'/' + Key, text);
        settings.sync();
        status = settings.status();
    }
    if (status == QSettings::NoError)
        return WriteResult::Saved;
    if (storedOnDisk() != text)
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

} // namespace TipsSetting
