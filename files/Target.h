#pragma once

#include <QByteArray>
#include <QString>

// Where a write of `path` (in the file system's encoding) really goes: the
// path with every symbolic link on the way followed, as the system follows
// them, so that writing through a link replaces the link's target and
// leaves the link. Into `*target`; the result is empty then, otherwise why
// not, in Japanese.
//
// A link in a sticky folder that anyone may write to (such as /tmp) is
// followed only when it belongs to the user or to the folder's owner:
// another user's link there could point at a file of someone else's. This
// is the rule of Linux's fs.protected_symlinks, kept whatever the system
// is set to.
[[nodiscard]] QString ResolveTarget(const QByteArray &path, QByteArray *target);
