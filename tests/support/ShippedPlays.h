#pragma once

#include "datafile/DataFile.h"
#include "model/FrameStore.h"

#include <QDir>
#include <QStringList>

// The ready-made plays of plays/, for tests that hold each of them to
// something (KORVANTE_PLAYS names the folder).
namespace shippedplays {

inline QDir Folder()
{
    return QDir(QStringLiteral(KORVANTE_PLAYS));
}

inline QStringList Names()
{
    QStringList names = Folder().entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    names.removeAll(QStringLiteral("CMakeLists.txt"));
    return names;
}

// The play read from its file; a play that does not read stops the test.
inline FrameStore Read(const QString &name)
{
    FrameStore store;
    store.CreateFrames();
    store.DataFileName = Folder().filePath(name);
    if (const QString why = ReadDataFile(store); !why.isEmpty())
        qFatal("%s: %s", qPrintable(name), qPrintable(why));
    return store;
}

} // namespace shippedplays
