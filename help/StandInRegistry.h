#pragma once

#include "help/Registry.h"

#include <QHash>
#include <QStringList>

// Stands in for the registry where there is none. It holds one value: under
// HKEY_LOCAL_MACHINE, key "SOFTWARE\Microsoft\Shared Tools\MSINFO", value
// "PATH" (text with its terminating NUL) names the first program of
// `Programs()` found on PATH at the time the key is opened. Without such a
// program the key does not exist; no other key exists.
class StandInRegistry : public Registry {
public:
    // System-information programs of Linux desktops, most detailed first.
    static QStringList Programs();

    std::optional<Handle> Open(Root root, const QString &keyPath, quint32 accessMask) override;
    Query QueryValue(Handle key, const QString &valueName, quint32 bufferSize) override;
    void Close(Handle key) override;

private:
    QHash<Handle, QString> open_; // handle -> the program's path
    Handle next_ = 1;
};
