/*
 * Finds the play files in the program's folders and names them. Find and ReadyMadeName both go
 * through Folders and LabelOf, so a play carries the same label in the list and once it is opened.
 * LabelOf reads the store, which has to be filled from the file beforehand.
 */
#include "plays/Templates.h"

#include "datafile/DataFile.h"
#include "model/FrameStore.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace templates {

QStringList Folders(const QString &programFolder)
{
    const QDir program(programFolder);
    return {QDir::cleanPath(program.filePath(QStringLiteral("plays"))),
            QDir::cleanPath(program.filePath(QStringLiteral("../../share/korvante/plays")))};
}

QString LabelOf(const QString &path, const FrameStore &store)
{
    // trimmed() also takes off the carriage return left when the comment's lines end in CR LF.
    const QString label = store.Frames(FrameStore::FirstFrame).GetComment().section(u'\n', 0, 0).trimmed();
    return label.isEmpty() ? QFileInfo(path).completeBaseName() : label;
}

QString ReadyMadeName(const QString &path, const FrameStore &store, const QString &programFolder)
{
    const QString folder = QFileInfo(path).canonicalPath();
    // Empty when the file does not exist. A missing folder's canonical path is empty too, so
    // without this check the two would match below.
    if (folder.isEmpty())
        return {};
    for (const QString &readyMade : Folders(programFolder))
        if (QFileInfo(readyMade).canonicalFilePath() == folder)
            return LabelOf(path, store);
    return {};
}

QList<Template> Find(const QString &programFolder)
{
    for (const QString &folder : Folders(programFolder)) {
        QList<Template> found;
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &file : files) {
            // A new store for each file, so that nothing of the play before shows in this one.
            FrameStore store;
            store.CreateFrames();
            store.DataFileName = file.filePath();
            if (!ReadDataFile(store).isEmpty())
                continue;
            found.append({file.filePath(), LabelOf(file.filePath(), store)});
        }
        // A folder whose files all fail to read counts as empty, and the next one is tried.
        if (found.isEmpty())
            continue;
        QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
        // Digits compare as numbers, 2 before 10; equal labels keep the order of their file names
        // through the stable sort.
        collator.setNumericMode(true);
        std::stable_sort(found.begin(), found.end(),
                         [&](const Template &a, const Template &b) { return collator.compare(a.label, b.label) < 0; });
        return found;
    }
    return {};
}

} // namespace templates
