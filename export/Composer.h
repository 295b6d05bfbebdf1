#pragma once

#include "scene/Pose.h"
#include "scene/View.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// One picture of a play at any size, for the video, the GIF and the PNG:
// the court upright (baskets at the top and the bottom) in its own
// proportions, and with captions the frame's number and comment beside it,
// or below it when there is no room beside.
struct PictureLayout {
    QRectF court;       // where the board's court region lands
    QRectF caption;     // the frame number and the comment; empty without captions
    scene::View view;   // the court's view: court == view.deviceRect()
};

// Beside means at least this part of the width is left right of the court.
inline constexpr double MinCaptionShare = 0.3;
// Below, the caption takes this part of the height.
inline constexpr double CaptionBandShare = 0.25;

[[nodiscard]] PictureLayout LayoutFor(QSize size, bool captions);

// The caption's fonts at a picture height: the comment at H / 24, the
// frame number smaller.
[[nodiscard]] QFont CommentFont(int pictureHeight);
[[nodiscard]] QFont FrameNumberFont(int pictureHeight);

// What is drawn over the board, through the court's view (the notation).
using CourtOverlay = std::function<void(QPainter &, const scene::View &)>;

// Paints the whole picture from the painter's origin over `size`: white,
// the board for `pose`, the overlay if any, and with `captions` the number
// and the comment. Nothing is drawn outside `size`.
void ComposePicture(QPainter &painter, QSize size, const scene::Pose &pose, int frameNumber,
                    const QString &comment, bool captions, const CourtOverlay &overlay = {});

// The same as an opaque (RGB32) image of `size`.
[[nodiscard]] QImage ComposeImage(QSize size, const scene::Pose &pose, int frameNumber, const QString &comment,
                                  bool captions, const CourtOverlay &overlay = {});
