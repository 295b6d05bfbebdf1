#pragma once

#include <QString>

// The setting "Show Tips at Startup" of the section "Options", in the
// per-user settings under the application's name (on Linux the file
// ~/.config/<application>.conf).
//
// The store is read only from a regular file of at most MaxFileBytes: a
// pipe there would block the read for good and a huge file would be held
// whole in memory. Any other file counts as absent and is neither read nor
// written (Problem says why).
namespace TipsSetting {

// The program writes a few lines; anything larger is not its file.
inline constexpr qint64 MaxFileBytes = 64 * 1024;

// The stored text as an integer; absent, or a text that is no number, is 1.
qint64 Read();

enum class WriteResult {
    Saved,
    // Saved, and the lines of the old file that could not be read are gone.
    SavedOverUnreadable,
    NotSaved,
    // Not tried: the file is not one to touch (see Problem).
    Skipped,
};

// Writes "1" or "0" at once. Whether it was saved is decided by what the
// file holds afterwards, since QSettings reports a format error of the old
// contents as a failure of the write.
WriteResult Write(bool show);

// Why the settings file is not read, in Japanese; empty when it is a
// regular file of sensible size or absent.
QString Problem();

// Where the store lies, for messages. Reads no settings file.
QString FileName();

} // namespace TipsSetting
