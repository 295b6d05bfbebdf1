/*
 * Picks a start folder: only the program folder is tested with canWrite, and an empty documents
 * path falls back to it even when that fails.
 */
#include "dialogs/StartFolder.h"

#include <QDir>
#include <QFileInfo>

bool CanWriteFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString ChooseStartFolder(const QString &programFolder, const QString &documents,
                          const std::function<bool(const QString &)> &canWrite)
{
    if (canWrite(programFolder) || documents.isEmpty())
        return programFolder;
    QDir().mkpath(documents);
    return documents;
}
