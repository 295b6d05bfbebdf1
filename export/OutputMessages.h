#pragma once

#include <QString>

// The Japanese messages of a file export that failed, each naming its
// cause: the folder that is missing or cannot be written, or the write.
namespace output {

// Why `path` cannot be written at all, before anything is tried: its folder
// is missing or is not a folder. Empty when nothing stands in the way.
[[nodiscard]] QString FolderProblem(const QString &path);

// Why opening or writing the file at `path` failed.
[[nodiscard]] QString OpenFailure(const QString &path);
[[nodiscard]] QString WriteFailure(const QString &path);

} // namespace output
