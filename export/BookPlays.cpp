/*
 * Reads each file into a fresh FrameStore and pairs it with its path and any error, giving one
 * entry per path.
 */
#include "export/BookPlays.h"

#include "datafile/DataFile.h"
#include "model/FrameStore.h"
#include "plays/Templates.h"

#include <QCoreApplication>

#include <memory>

std::vector<BookPlay> ReadBookPlays(const QStringList &paths)
{
    std::vector<BookPlay> plays;
    for (const QString &path : paths) {
        auto store = std::make_shared<FrameStore>();
        store->CreateFrames();
        store->DataFileName = path;
        const QString why = ReadDataFile(*store);
        // The name is set while the store is still held here: the next statement moves it into the
        // play.
        if (why.isEmpty())
            store->ReadyMadeName = templates::ReadyMadeName(path, *store, QCoreApplication::applicationDirPath());
        plays.push_back(MakeBookPlay(path, why.isEmpty() ? std::move(store) : nullptr, why));
    }
    return plays;
}
