#pragma once

#include <QString>

// The setting "Show Tips at Startup" of the section "Options", in the
// per-user settings under the application's name (on Linux the file
// ~/.config/<application>.conf).
namespace TipsSetting {

// The stored text as an integer; absent, or a text that is no number, is 1.
qint64 Read();

// Writes "1" or "0" at once; false when the store could not be written.
bool Write(bool show);

// Where the store lies, for messages.
QString FileName();

} // namespace TipsSetting
