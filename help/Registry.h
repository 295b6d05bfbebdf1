#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// A read-only view of a system registry, shaped like the Windows calls that
// open a key, query one value and close the key again.
class Registry {
public:
    using Root = quint32;
    using Handle = quint64;

    // The predefined root key, as its 32-bit value.
    static constexpr Root HKEY_LOCAL_MACHINE = 0x80000002u;

    // Status codes of a query; 0 is success.
    static constexpr long Success = 0;
    static constexpr long FileNotFound = 2;
    static constexpr long InvalidHandle = 6;
    static constexpr long MoreData = 234;

    // Where the system-information tool is recorded: its program file, or
    // the folder that holds it.
    static inline const QString SysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    static inline const QString SysInfoValue = QStringLiteral("PATH");
    static inline const QString SysInfoFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
    static inline const QString SysInfoFolderValue = QStringLiteral("MSINFO");

    // Value types.
    static constexpr quint32 TypeText = 1;   // REG_SZ
    static constexpr quint32 TypeNumber = 4; // REG_DWORD, little-endian

    struct Query {
        long status = FileNotFound;
        quint32 type = 0;
        QByteArray data; // exactly the bytes the registry wrote
    };

    virtual ~Registry() = default;

    // Nothing when the key does not exist or cannot be opened with
    // `accessMask`.
    virtual std::optional<Handle> Open(Root root, const QString &keyPath, quint32 accessMask) = 0;
    // Data longer than `bufferSize` gives MoreData and no data.
    virtual Query QueryValue(Handle key, const QString &valueName, quint32 bufferSize) = 0;
    virtual void Close(Handle key) = 0;
};

// The registry of this system: the real one on Windows, elsewhere a stand-in
// that names an installed system-information program (StandInRegistry.h).
std::unique_ptr<Registry> CreateSystemRegistry();
