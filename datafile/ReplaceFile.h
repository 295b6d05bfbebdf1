#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` (through any links, see SaveTarget.h) by one
// holding `bytes`: written into a temporary file beside it, synced to disk,
// given the old file's permissions and renamed over it, so that a failure at
// any step leaves the old file as it was and removes the temporary file.
// Where no temporary file can be made in the folder (one the user may not
// add to), an existing file the user may write is written in place instead.
// The result is empty on success, otherwise why, in Japanese, from the
// system's errno (a full disk, the file size limit, a read-only disk...).
//
// The temporary file is ".<name>.korvante-<pid>.tmp". One that a process no
// longer running left behind (killed during a save) is removed by the next
// save into that folder, if it belongs to the user.
[[nodiscard]] QString ReplaceFile(const QString &path, const QByteArray &bytes);
