/*
 * Reads the paths in order into one entry each, repeated paths included; a file that fails does
 * not stop the ones after it.
 */
#include "commands/PlayFiles.h"

#include "commands/Templates.h"
#include "datafile/DataFile.h"

#include <QCoreApplication>

std::vector<PlayFile> ReadPlayFiles(const QStringList &paths)
{
    std::vector<PlayFile> files;
    for (const QString &path : paths) {
        auto store = std::make_shared<FrameStore>();
        store->CreateFrames();
        // ReadDataFile takes its path from the store, so this must be set first.
        store->DataFileName = path;
        if (QString why = ReadDataFile(*store); !why.isEmpty()) {
            files.push_back({path, nullptr, why});
        } else {
            store->ReadyMadeName = templates::ReadyMadeName(path, *store, QCoreApplication::applicationDirPath());
            files.push_back({path, std::move(store), {}});
        }
    }
    return files;
}
