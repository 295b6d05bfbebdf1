/*
 * Reads each path into a fresh store, in the order given; a failed read becomes an entry with a
 * null store, and the rest still load.
 */
#include "commands/PlayFiles.h"

#include "datafile/DataFile.h"

std::vector<PlayFile> ReadPlayFiles(const QStringList &paths)
{
    std::vector<PlayFile> files;
    for (const QString &path : paths) {
        auto store = std::make_shared<FrameStore>();
        store->CreateFrames();
        store->DataFileName = path;
        if (QString why = ReadDataFile(*store); !why.isEmpty())
            files.push_back({path, nullptr, why});
        else
            files.push_back({path, std::move(store), {}});
    }
    return files;
}
