/*
 * Draws one frame as a still picture and writes it as PNG or SVG. Both writers check the settings
 * with refused first, build the whole file in memory and hand it to ReplaceFile last, so a failure
 * while drawing or encoding returns its message before anything is done at path. stillOf gives
 * both the same settings, which keeps the two pictures alike.
 */
#include "export/PictureWriter.h"

#include "datafile/TextRule.h"
#include "files/OutputFile.h"
#include "model/FrameStore.h"
#include "scene/FramePicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// Beyond this an image of RGB32 passes a gigabyte.
constexpr int MaxSide = 16384;

// Why frame and size cannot be drawn; empty when they can.
QString refused(const ExportSettings &settings)
{
    if (settings.frame < FrameStore::FirstFrame || settings.frame > FrameStore::LastFrame)
        return QStringLiteral("フレーム %1 はありません（1〜255）。").arg(settings.frame);
    const QSize size = settings.size;
    if (size.width() <= 0 || size.height() <= 0 || size.width() > MaxSide || size.height() > MaxSide)
        return QStringLiteral("画像の大きさ %1×%2 は作れません。").arg(size.width()).arg(size.height());
    return {};
}

scene::StillPicture stillOf(const ExportSettings &settings)
{
    // Filled by position, so the order must follow the members of StillPicture.
    return {settings.frame, settings.size, settings.court, settings.captions, settings.title, settings.arrows,
            settings.names, settings.defence()};
}

} // namespace

// Checks nothing itself; WritePicture calls it after refused has passed the frame and size.
QImage PictureOf(const FrameStore &store, const ExportSettings &settings)
{
    return scene::StillPictureImage(store, stillOf(settings));
}

QString WritePicture(const FrameStore &store, const ExportSettings &settings, const QString &path, const ExportProgress &)
{
    if (const QString why = refused(settings); !why.isEmpty())
        return why;
    const QImage image = PictureOf(store, settings);

    QString why;
    const QByteArray png = scene::PngBytes(image, &why);
    // Empty bytes mean that the encoding failed; why then goes into the message.
    if (png.isEmpty())
        return QStringLiteral("画像を PNG にできませんでした（%1）").arg(why);
    return ReplaceFile(path, png);
}

QString WriteSvg(const FrameStore &store, const ExportSettings &settings, const QString &path, const ExportProgress &)
{
    if (const QString why = refused(settings); !why.isEmpty())
        return why;
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // At the resolution SVG takes for a pixel, so that the picture opens
    // at its own size.
    generator.setResolution(96);
    generator.setSize(settings.size);
    // With the view box equal to the size, one drawing unit is one pixel.
    generator.setViewBox(QRect(QPoint(0, 0), settings.size));
    // XML holds no control character but tab and line breaks.
    const QString title = TextRule::WithoutControls(settings.title);
    generator.setTitle(title);
    generator.setDescription(QStringLiteral("KORVANTE: %1, フレーム %2").arg(title).arg(settings.frame));
    QPainter painter;
    if (!painter.begin(&generator))
        return QStringLiteral("SVG を書き始められませんでした");
    scene::PaintStillPicture(painter, store, stillOf(settings));
    // QSvgGenerator writes the document out when painting ends, so svg is complete only after
    // this.
    if (!painter.end())
        return QStringLiteral("SVG を書き終えられませんでした");
    return ReplaceFile(path, svg);
}
