#pragma once

#include <QString>

// The program's one settings store: the per-user file named after the
// program (on Linux ~/.config/<application>.conf), in QSettings' INI form,
// keys "Section/Name". It holds the tips setting and the playback and export
// choices.
//
// The file is read and written only while it is a regular file of at most
// MaxFileBytes: a pipe there would block the read for good and a huge file
// would be held whole in memory. Any other file counts as absent and is
// neither read nor written (Problem() says why).
namespace Settings {

// The program writes a few lines; anything larger is not its file.
inline constexpr qint64 MaxFileBytes = 64 * 1024;

// The stored text of `key`; empty when absent or the file is not read.
[[nodiscard]] QString Text(const QString &key);

enum class WriteResult {
    Saved,
    // Saved, and the lines of the old file that could not be read are gone.
    SavedOverUnreadable,
    NotSaved,
    // Not tried: the file is not one to touch (see Problem).
    Skipped,
};

// Writes `text` at once. Whether it was saved is decided by what the file
// holds afterwards, since QSettings reports a format error of the old
// contents as a failure of the write.
WriteResult SetText(const QString &key, const QString &text);

// Why the settings file is not read, in Japanese; empty when it is a
// regular file of sensible size or absent.
[[nodiscard]] QString Problem();

// Where the store lies, for messages. Reads no settings file.
[[nodiscard]] QString FileName();

} // namespace Settings
