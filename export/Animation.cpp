#include "export/Animation.h"

#include "export/Composer.h"
#include "export/GifWriter.h"
#include "export/Timeline.h"
#include "export/VideoWriter.h"
#include "model/FrameStore.h"
#include "scene/Moment.h"

#include <QImage>

#include <future>

namespace {

// The two writers take the same calls.
template <class Writer>
QString writeAll(const FrameStore &store, const ExportSettings &s, const QString &path, const ExportProgress &progress)
{
    const Timeline timeline(s.first, s.last, s.secondsPerFrame, s.fps);
    const auto compose = [&](const Timeline::Moment &m) {
        const ClassFrame &from = store.Frames(m.frame);
        const scene::Pose pose = m.t > 0 ? scene::Between(from, store.Frames(m.frame + 1), m.t) : scene::PoseOf(from);
        return ComposeImage(s.size, pose, m.frame, from.GetComment(), s.captions);
    };

    Writer writer;
    QString error;
    if (!writer.open(path, s.size.width(), s.size.height(), s.fps, &error))
        return error;
    // The next picture is drawn on another thread while this one is
    // encoded; a hold's pictures are drawn once.
    Timeline::Moment shown = timeline.at(0);
    QImage picture = compose(shown);
    for (int i = 0; i < timeline.count(); ++i) {
        std::future<QImage> next;
        Timeline::Moment following = shown;
        if (i + 1 < timeline.count() && (following = timeline.at(i + 1)) != shown)
            next = std::async(std::launch::async, compose, following);
        const bool written = writer.write(picture, &error);
        if (next.valid())
            picture = next.get();
        shown = following;
        if (!written)
            return error;
        if (progress && !progress(i + 1, timeline.count())) {
            writer.cancel();
            return {};
        }
    }
    if (!writer.finish(&error))
        return error;
    return {};
}

} // namespace

QString WriteAnimation(const FrameStore &store, const ExportSettings &settings, const QString &path,
                       const ExportProgress &progress)
{
    if (settings.format == ExportSettings::Format::Gif)
        return writeAll<GifWriter>(store, settings, path, progress);
    return writeAll<VideoWriter>(store, settings, path, progress);
}
