#include "export/AtomicOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

static void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

bool AtomicOutput::begin(const QString &destination, QString *error)
{
    discard();
    const QFileInfo info(destination);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    if (!info.absoluteDir().exists()) {
        setError(error, QStringLiteral("保存先のフォルダ「%1」が見つかりません。").arg(folder));
        return false;
    }
    // QTemporaryFile picks a unique name and creates it exclusively, so two
    // exports to the same folder never share a temporary.
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                        + QStringLiteral(".XXXXXX.part"));
    file.setAutoRemove(false);
    if (!file.open()) {
        setError(error, QStringLiteral("保存先のフォルダ「%1」に書き込めません: %2")
                            .arg(folder, file.errorString()));
        return false;
    }
    // A temporary file is private to its owner; the finished file should be
    // readable like any other document.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    m_temporary = file.fileName();
    m_destination = info.absoluteFilePath();
    return true;
}

bool AtomicOutput::commit(QString *error)
{
    if (!isOpen()) {
        setError(error, QStringLiteral("書き出し中のファイルがありません。"));
        return false;
    }
    // std::filesystem::rename replaces an existing destination in one step
    // (rename(2) on POSIX), so a reader sees the old file or the new one.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(m_temporary.toStdU16String()),
                            std::filesystem::path(m_destination.toStdU16String()), ec);
    if (ec) {
        setError(error, QStringLiteral("「%1」を保存できませんでした: %2")
                            .arg(QDir::toNativeSeparators(m_destination),
                                 QString::fromLocal8Bit(ec.message())));
        discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

void AtomicOutput::discard()
{
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
}
