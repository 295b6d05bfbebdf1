#pragma once

#include <QString>

// The program's other settings (playback, exports), in the same per-user
// file as the tips setting, and under the same rule: the file is read and
// written only while it is a regular file of sensible size
// (TipsSetting::Problem() says why not), so a pipe or a huge file there
// neither hangs the program nor fills its memory. Then every value reads as
// absent and nothing is written.
namespace UserSettings {

// The stored text of `key` ("Section/Name"); empty when absent.
[[nodiscard]] QString Text(const QString &key);

void SetText(const QString &key, const QString &text);

} // namespace UserSettings
