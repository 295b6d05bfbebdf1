#include "scene/FramePicture.h"

#include "model/FrameStore.h"
#include "reading/PlayReading.h"
#include "scene/Composition.h"
#include "scene/NotationPainter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace scene {

void PaintStillPicture(QPainter &painter, const FrameStore &store, const StillPicture &still)
{
    const Composition composition =
        Composition::ForPlay(store, still.frame, still.frame, still.size, still.court, still.captions, still.title,
                             still.names);
    const reading::PlayReading reading = reading::ReadingAround(store, still.frame);
    Overlays overlays;
    if (still.arrows)
        overlays.underMarkers = [&](QPainter &p, const View &view) {
            PaintMarks(p, reading.MarksFrom(still.frame), view);
        };
    composition.paint(painter, FrameOf(store, still.frame), overlays);
}

QImage StillPictureImage(const FrameStore &store, const StillPicture &still)
{
    QImage image(still.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintStillPicture(painter, store, still);
    return image;
}

QByteArray PngBytes(const QImage &image, QString *why)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (writer.write(image))
        return png;
    if (why)
        *why = writer.errorString();
    return {};
}

} // namespace scene
