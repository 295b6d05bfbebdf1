#pragma once

#include <QString>

#include <functional>

// Whether files can be made in `folder`: access(2), which also knows a
// read-only mount.
[[nodiscard]] bool CanWriteFolder(const QString &folder);

// The folder the open and save dialogs start in: the program's own folder
// where files can be made in it, otherwise `documents` (the user's
// documents folder), created when missing.
[[nodiscard]] QString ChooseStartFolder(const QString &programFolder, const QString &documents,
                                        const std::function<bool(const QString &)> &canWrite = CanWriteFolder);
