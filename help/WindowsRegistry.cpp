// The system registry of Windows, read through the ANSI calls; built only
// on Windows.
#include "help/Registry.h"

#include <QHash>

#include <utility>

// After Registry.h: windows.h makes HKEY_LOCAL_MACHINE a macro.
#define NOMINMAX
#include <windows.h>

namespace {

// Hands out its own counting handles and maps them to the system's keys, so a stale or unknown
// handle is caught by a lookup and never reaches a system call.
class WindowsRegistry : public Registry {
public:
    ~WindowsRegistry() override
    {
        // Keys the caller has not closed are released here; Close erases its entry, so no key is
        // closed twice.
        for (HKEY key : std::as_const(open_))
            RegCloseKey(key);
    }

    std::optional<Handle> Open(Root root, const QString &keyPath, quint32 accessMask) override
    {
        // A predefined root is its 32-bit value sign-extended to a handle.
        const HKEY rootKey = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
        HKEY key = nullptr;
        const QByteArray path = keyPath.toLocal8Bit();
        if (RegOpenKeyExA(rootKey, path.constData(), 0, accessMask, &key) != ERROR_SUCCESS)
            return std::nullopt;
        open_.insert(next_, key);
        return next_++;
    }

    Query QueryValue(Handle handle, const QString &valueName, quint32 bufferSize) override
    {
        Query query;
        const auto it = open_.constFind(handle);
        if (it == open_.constEnd()) {
            query.status = InvalidHandle;
            return query;
        }
        QByteArray buffer(qsizetype(bufferSize), '\0');
        DWORD type = 0;
        // In: the room in the buffer. Out: the bytes the value has, which for a value that does
        // not fit is more than the buffer holds.
        DWORD size = bufferSize;
        const QByteArray name = valueName.toLocal8Bit();
        query.status = RegQueryValueExA(*it, name.constData(), nullptr, &type,
                                        reinterpret_cast<BYTE *>(buffer.data()), &size);
        query.type = type;
        // Cut to the bytes written, since the buffer is zero-filled to its full size. On failure,
        // such as MoreData, the data stays empty while the status tells why.
        if (query.status == ERROR_SUCCESS)
            query.data = buffer.left(qsizetype(qMin<DWORD>(size, bufferSize)));
        return query;
    }

    void Close(Handle handle) override
    {
        const auto it = open_.constFind(handle);
        // Closing an unknown handle, or the same one twice, does nothing.
        if (it == open_.constEnd())
            return;
        RegCloseKey(*it);
        open_.erase(it);
    }

private:
    QHash<Handle, HKEY> open_;
    Handle next_ = 1;
};

} // namespace

std::unique_ptr<Registry> CreateSystemRegistry()
{
    return std::make_unique<WindowsRegistry>();
}
