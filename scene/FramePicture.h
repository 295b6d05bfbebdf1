#pragma once

#include "scene/CourtView.h"
#include "scene/SceneDrawing.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class FrameStore;
class QPainter;

// One frame of a play as a still picture: the PNG, the SVG and the board's
// "画像としてコピー" draw the same.
namespace scene {

struct StillPicture {
    int frame = 1;            // 1..255
    QSize size{1920, 1080};
    Court court = Court::Auto;
    bool captions = true;
    QString title;
    bool arrows = true;       // the frame's moves to the next, as the storyboard draws them
    bool names = true;        // the players' own names beside their markers
    DefenceStyle defence = DefenceStyle::Outlined;
};

// Paints the composition of `still` from the painter's origin on any device.
void PaintStillPicture(QPainter &painter, const FrameStore &store, const StillPicture &still);
// The same as an opaque (RGB32) image.
[[nodiscard]] QImage StillPictureImage(const FrameStore &store, const StillPicture &still);

// `image` as the bytes of a PNG file, encoded in memory so that a writer
// writes them as one (a failed write is then the writer's one message, not
// also libpng's line on standard error). Empty, with Qt's reason in
// *why, when it cannot be encoded.
[[nodiscard]] QByteArray PngBytes(const QImage &image, QString *why = nullptr);

} // namespace scene
