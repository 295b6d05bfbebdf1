#pragma once

#include "export/ExportFormat.h"

// The format's defaults with the choices remembered from the last export
// of that format, under "Export/<key>". A stored value that the dialog does
// not offer (another size, a rate, a time off the 0.25 s steps, anything
// unreadable) gives way to the default. Frames are not remembered: they
// belong to the play.
[[nodiscard]] ExportSettings RememberedSettings(const ExportFormat &format);
void RememberSettings(const ExportSettings &settings);
