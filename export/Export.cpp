/*
 * Sends an export to the writer for its format and passes that writer's message back unchanged.
 * Only the animation and storyboard writers receive the progress callback, so a single picture or
 * SVG neither reports progress nor can be cancelled through it.
 */
#include "export/Export.h"

#include "export/PictureWriter.h"
#include "export/Storyboard.h"
#include "model/FrameStore.h"

QString Export(const FrameStore &store, const ExportSettings &asked, const QString &path, const QString &title,
               const ExportProgress &progress)
{
    ExportSettings settings = asked;
    // The title argument replaces whatever title the caller's settings carried.
    settings.title = title;
    switch (settings.format) {
    case ExportSettings::Format::Video:
    case ExportSettings::Format::Gif:
        return WriteAnimation(store, settings, path, progress);
    case ExportSettings::Format::Picture:
        return WritePicture(store, settings, path);
    case ExportSettings::Format::Storyboard:
        return WriteStoryboard(store, settings, path, title, progress);
    case ExportSettings::Format::Svg:
        return WriteSvg(store, settings, path);
    }
    return {};
}
