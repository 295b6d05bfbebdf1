#include "export/PictureWriter.h"

#include "files/OutputFile.h"
#include "model/FrameStore.h"
#include "scene/Composition.h"
#include "scene/NotationPainter.h"
#include "scene/PlayReading.h"

#include <algorithm>

#include <QBuffer>
#include <QImageWriter>

namespace {

// Beyond this an image of RGB32 passes a gigabyte.
constexpr int MaxSide = 16384;

} // namespace

QImage PictureOf(const FrameStore &store, const ExportSettings &settings)
{
    const scene::Composition composition = scene::Composition::ForPlay(
        store, settings.frame, settings.frame, settings.size, settings.court, settings.captions, settings.title);
    // The frame's moves to the next, as the storyboard draws them.
    const scene::PlayReading reading(store, 1, std::min(settings.frame + 2, int(FrameStore::LastFrame)));
    scene::Overlays overlays;
    if (settings.arrows)
        overlays.underMarkers = [&](QPainter &painter, const scene::View &view) {
            scene::PaintMarks(painter, reading.MarksFrom(settings.frame), view);
        };
    return composition.image(scene::FrameOf(store, settings.frame), overlays);
}

QString WritePicture(const FrameStore &store, const ExportSettings &settings, const QString &path)
{
    if (settings.frame < FrameStore::FirstFrame || settings.frame > FrameStore::LastFrame)
        return QStringLiteral("フレーム %1 はありません（1〜255）。").arg(settings.frame);
    const QSize size = settings.size;
    if (size.width() <= 0 || size.height() <= 0 || size.width() > MaxSide || size.height() > MaxSide)
        return QStringLiteral("画像の大きさ %1×%2 は作れません。").arg(size.width()).arg(size.height());

    const QImage image = PictureOf(store, settings);

    // Encoded in memory, then written as one: a failed write is then the
    // writer's one message, not also libpng's own line on standard error.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return QStringLiteral("画像を PNG にできませんでした（%1）").arg(writer.errorString());
    return ReplaceFile(path, png);
}
