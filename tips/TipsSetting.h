#pragma once

#include "settings/Settings.h"

#include <QString>

// The setting "Show Tips at Startup" of the section "Options", in the
// program's settings store (settings/Settings.h), under its rule for a
// settings file that is not the program's own.
namespace TipsSetting {

// The stored text as an integer; absent, or a text that is no number, is 1.
qint64 Read();

using WriteResult = Settings::WriteResult;

// Writes "1" or "0" at once.
WriteResult Write(bool show);

} // namespace TipsSetting
