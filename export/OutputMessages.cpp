/*
 * Builds the texts for a failed export from the path alone, with folders made absolute and shown
 * with native separators.
 */
#include "export/OutputMessages.h"

#include <QDir>
#include <QFileInfo>

namespace output {

namespace {

QString folderOf(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

} // namespace

QString FolderProblem(const QString &path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    // Tested first because isDir() is also false for a missing folder.
    if (!folder.exists())
        return QStringLiteral("フォルダー「%1」がありません。").arg(folderOf(path));
    if (!folder.isDir())
        return QStringLiteral("「%1」はフォルダーではありません。").arg(folderOf(path));
    return {};
}

QString OpenFailure(const QString &path)
{
    // Both values go into one arg() call, so a "%2" within a folder's name is not replaced.
    return QStringLiteral("フォルダー「%1」に「%2」を書き込めません。")
        .arg(folderOf(path), QFileInfo(path).fileName());
}

QString WriteFailure(const QString &path)
{
    return QStringLiteral("「%1」を書き終えられませんでした（ディスクの空きが足りないかもしれません）。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

} // namespace output
