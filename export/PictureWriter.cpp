#include "export/PictureWriter.h"

#include "export/OutputMessages.h"
#include "model/FrameStore.h"
#include "scene/Composition.h"

#include <QImageWriter>
#include <QSaveFile>

namespace {

// Beyond this an image of RGB32 passes a gigabyte.
constexpr int MaxSide = 16384;

} // namespace

QImage PictureOf(const FrameStore &store, const ExportSettings &settings)
{
    const scene::Composition composition = scene::Composition::ForPlay(
        store, settings.frame, settings.frame, settings.size, settings.court, settings.captions, settings.title);
    return composition.image(scene::FrameOf(store, settings.frame));
}

QString WritePicture(const FrameStore &store, const ExportSettings &settings, const QString &path)
{
    if (settings.frame < FrameStore::FirstFrame || settings.frame > FrameStore::LastFrame)
        return QStringLiteral("フレーム %1 はありません（1〜255）。").arg(settings.frame);
    const QSize size = settings.size;
    if (size.width() <= 0 || size.height() <= 0 || size.width() > MaxSide || size.height() > MaxSide)
        return QStringLiteral("画像の大きさ %1×%2 は作れません。").arg(size.width()).arg(size.height());
    if (QString problem = output::FolderProblem(path); !problem.isEmpty())
        return problem;

    const QImage image = PictureOf(store, settings);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return output::OpenFailure(path);
    QImageWriter writer(&file, "png");
    if (!writer.write(image) || !file.commit())
        return output::WriteFailure(path);
    return {};
}
