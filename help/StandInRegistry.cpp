/*
 * Answers registry queries from the programs installed on this system. Open searches for a program
 * and keeps its path under a new handle, QueryValue turns that stored path into bytes, and Close
 * forgets it. A query therefore needs a handle from Open that has not been closed yet, and it does
 * not search again.
 */
#include "help/StandInRegistry.h"

#include <QFile>
#include <QStandardPaths>

QStringList StandInRegistry::Programs()
{
    return {QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"), QStringLiteral("gnome-system-monitor"),
            QStringLiteral("lshw-gtk")};
}

std::optional<Registry::Handle> StandInRegistry::Open(Root root, const QString &keyPath, quint32)
{
    // Key names are not case-sensitive, as in the registry it stands for.
    if (root != HKEY_LOCAL_MACHINE || keyPath.compare(SysInfoKey, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    for (const QString &program : Programs()) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty()) {
            open_.insert(next_, path);
            return next_++;
        }
    }
    return std::nullopt;
}

Registry::Query StandInRegistry::QueryValue(Handle key, const QString &valueName, quint32 bufferSize)
{
    Query query;
    const auto it = open_.constFind(key);
    if (it == open_.constEnd()) {
        query.status = InvalidHandle;
        return query;
    }
    // The query still has its initial status here, so an unknown value name reports FileNotFound.
    if (valueName.compare(SysInfoValue, Qt::CaseInsensitive) != 0)
        return query;
    // The text in the encoding that the program's path will be started in.
    const QByteArray data = QFile::encodeName(*it) + '\0';
    query.type = TypeText;
    // The size counts the terminating NUL, so a 10-byte path needs a buffer of 11.
    if (data.size() > qsizetype(bufferSize)) {
        query.status = MoreData;
        return query;
    }
    query.status = Success;
    query.data = data;
    return query;
}

void StandInRegistry::Close(Handle key)
{
    open_.remove(key);
}

#ifndef Q_OS_WIN
std::unique_ptr<Registry> CreateSystemRegistry()
{
    return std::make_unique<StandInRegistry>();
}
#endif
