#pragma once

#include "scene/CourtView.h"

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
    bool names = true;        // the players' own names under their markers
};

// Paints the composition of `still` from the painter's origin on any device.
void PaintStillPicture(QPainter &painter, const FrameStore &store, const StillPicture &still);
// The same as an opaque (RGB32) image.
[[nodiscard]] QImage StillPictureImage(const FrameStore &store, const StillPicture &still);

} // namespace scene
