/*
 * Draws one frame of a play through a Composition, onto a painter or into an image, and encodes
 * images as PNG bytes. StillPictureImage paints through PaintStillPicture; PngBytes takes whatever
 * image it is given.
 */
#include "scene/FramePicture.h"

#include "model/FrameStore.h"
#include "reading/PlayReading.h"
#include "scene/Composition.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace scene {

void PaintStillPicture(QPainter &painter, const FrameStore &store, const StillPicture &still)
{
    const Composition composition =
        Composition::ForPlay(store, still.frame, still.frame, still.size, still.court, still.captions, still.title,
                             still.names, still.defence);
    const reading::PlayReading reading = reading::ReadingAround(store, still.frame);
    composition.paint(painter, FrameAt(reading, store, still.frame, 0, still.arrows));
}

QImage StillPictureImage(const FrameStore &store, const StillPicture &still)
{
    QImage image(still.size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so they are filled before anything is painted.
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
    // Bytes written before the failure are dropped, and *why is left untouched on success.
    if (why)
        *why = writer.errorString();
    return {};
}

} // namespace scene
