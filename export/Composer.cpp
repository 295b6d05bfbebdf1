/*
 * Draws one picture of a play. The layout comes first, from the size and the caption choice alone;
 * then the board, the overlay and the caption are painted into it in that order, so the overlay
 * lies on top of the board. Margins and caption fonts are fractions of the picture's height and
 * scale with it.
 */
#include "export/Composer.h"

#include "export/Caption.h"
#include "scene/BoardScene.h"

#include <QPainter>

namespace {

// Space between the caption and the picture's edges and the court.
double paddingOf(QSize size)
{
    return size.height() / 40.0;
}

} // namespace

PictureLayout LayoutFor(QSize size, bool captions)
{
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    PictureLayout layout;
    layout.view = scene::FitInto(scene::CourtRegion, whole);
    if (captions) {
        const double pad = paddingOf(size);
        // The width left free by a court fitted to the whole picture decides: at 1920 x 1080 the
        // caption goes beside it from 576 pixels up.
        const double left = whole.width() - layout.view.deviceRect().width();
        if (left >= MinCaptionShare * whole.width()) {
            const double courtWidth = whole.width() - left;
            // Refitting into a box of the court's own width leaves all the free width as one strip
            // on the right.
            layout.view = scene::FitInto(scene::CourtRegion, QRectF(0, 0, courtWidth, whole.height()));
            layout.caption = QRectF(courtWidth + pad, pad, left - 2 * pad, whole.height() - 2 * pad);
        } else {
            // At height 690 the band is 172.5: the court gets the upper 517.5, the caption 138
            // between margins of 17.25.
            const double band = whole.height() * CaptionBandShare;
            layout.view = scene::FitInto(scene::CourtRegion, QRectF(0, 0, whole.width(), whole.height() - band));
            layout.caption = QRectF(pad, whole.height() - band + pad, whole.width() - 2 * pad, band - 2 * pad);
        }
    }
    layout.court = layout.view.deviceRect();
    return layout;
}

QFont CommentFont(int pictureHeight)
{
    return caption::JapaneseFont(pictureHeight / 24.0);
}

QFont FrameNumberFont(int pictureHeight)
{
    return caption::JapaneseFont(pictureHeight / 36.0);
}

void ComposePicture(QPainter &painter, QSize size, const scene::Pose &pose, int frameNumber,
                    const QString &comment, bool captions, const CourtOverlay &overlay)
{
    const PictureLayout layout = LayoutFor(size, captions);
    painter.save();
    // Intersecting respects a clip the caller has already set.
    painter.setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    scene::PaintBoard(painter, pose, layout.view);
    if (overlay)
        overlay(painter, layout.view);
    if (captions && layout.caption.isValid()) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont numberFont = FrameNumberFont(size.height());
        const QRectF box = layout.caption;
        double used = caption::PaintLines(painter, {caption::FrameLabel(frameNumber)}, numberFont, box,
                                          QColor(96, 96, 96));
        // Half a line of space follows the number; the comment is then broken to fit the height
        // that remains.
        used += caption::LineHeight(numberFont) / 2;
        const QRectF commentBox = box.adjusted(0, used, 0, 0);
        const QFont commentFont = CommentFont(size.height());
        caption::PaintLines(painter, caption::CaptionLines(comment, commentFont, commentBox.size()), commentFont,
                            commentBox);
    }
    painter.restore();
}

QImage ComposeImage(QSize size, const scene::Pose &pose, int frameNumber, const QString &comment, bool captions,
                    const CourtOverlay &overlay)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ComposePicture(painter, size, pose, frameNumber, comment, captions, overlay);
    return image;
}
