/*
 * Passes an export on to the writer of the format its settings name.
 */
#include "export/Export.h"

#include "export/ExportFormat.h"

QString Export(const FrameStore &store, const ExportSettings &asked, const QString &path, const QString &title,
               const ExportProgress &progress)
{
    // A copy, as the caller's settings are const; `title` replaces any they held.
    ExportSettings settings = asked;
    settings.title = title;
    return settings.format->write(store, settings, path, progress);
}
