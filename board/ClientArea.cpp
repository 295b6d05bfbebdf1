/*
 * Paints the board's ground in layers: the background image, the court's lines, the ghost, the
 * moves and the selection outlines, with the holder's ring on a child widget above. The Show
 * methods keep what they are given and ask for a repaint only when it differs; paintEvent draws
 * from those fields. The mouse handlers share bandStart_: a press sets it, a move stretches the
 * band from it, and the release or DropBand clears it, the release reporting a band or a click.
 */
#include "board/ClientArea.h"

#include "scene/BoardScene.h"
#include "scene/CourtDrawing.h"
#include "scene/NotationPainter.h"
#include "scene/View.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

#include <utility>

namespace {

// The ring round the player who has the ball, in board pixels: on the
// white margin of his marker's box, clear of his disc (radius 12), in the
// ball's brown.
constexpr double HolderRingRadius = 16;
constexpr double HolderRingWidth = 2;

// Paints the holder's ring over the markers.
class RingLayer : public QWidget {
public:
    RingLayer(QWidget *parent, const std::optional<QPointF> &centre) : QWidget(parent), centre_(centre)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(scene::CourtRegion.toAlignedRect());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!centre_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(scene::BallBrown, HolderRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(scene::BoardPixels(centre_->x(), centre_->y()), HolderRingRadius, HolderRingRadius);
    }

private:
    const std::optional<QPointF> &centre_;
};

} // namespace

// holder_ is declared after over_ and not yet constructed here, so the layer's constructor may
// only bind the reference, not read it.
ClientArea::ClientArea(QWidget *parent) : QWidget(parent), over_(new RingLayer(this, holder_))
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
}

void ClientArea::DrawCourt(qreal ratio)
{
    background_ = QImage(QSize(Twips::ToPixels(WidthTwips), Twips::ToPixels(HeightTwips)) * ratio, QImage::Format_RGB32);
    background_.fill(Qt::white);
    QPainter painter(&background_);
    scene::PaintCourtOutlines(painter, {scene::View{{0, 0, 825, 690}, ratio, {}}});
    painter.end();
    // Set after painting: the view is already given the ratio, and an image with a ratio of its
    // own would make the painter scale again.
    background_.setDevicePixelRatio(ratio);
}

QRect ClientArea::ControlsOnScreen() const
{
    // A QRect built from two corners includes both, so the far corner is the last pixel, one less
    // than the size.
    const QPoint farCorner(Twips::ToPixels(WidthTwips) - 1, Twips::ToPixels(HeightTwips) - 1);
    return QRect(window()->mapToGlobal(QPoint(0, 0)), mapToGlobal(farCorner));
}

void ClientArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, background_);
    scene::PaintCourtLines(painter, {});
    if (ghost_)
        scene::PaintGhost(painter, *ghost_, {});
    scene::PaintMarks(painter, moves_, {});
    if (!selection_.isEmpty()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        for (const QRect &box : selection_)
            painter.drawRoundedRect(QRectF(box).adjusted(-3, -3, 3, 3), 4, 4);
    }
}

void ClientArea::ShowSelection(const QList<QRect> &boxes)
{
    if (boxes == selection_)
        return;
    // The old outlines must be wiped as well. An outline lies 3 pixels outside its box and half
    // its pen 1 more, so 5 covers it with a pixel to spare.
    for (const QRect &box : std::as_const(selection_))
        update(box.adjusted(-5, -5, 5, 5));
    selection_ = boxes;
    for (const QRect &box : std::as_const(selection_))
        update(box.adjusted(-5, -5, 5, 5));
}

void ClientArea::DropBand()
{
    if (band_)
        band_->hide();
    // Without a start, the moves and the release still to come from this press do nothing.
    bandStart_.reset();
}

void ClientArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    bandStart_ = event->position().toPoint();
    if (!band_)
        band_ = new QRubberBand(QRubberBand::Rectangle, this);
    // The band stays hidden until the drag is long enough; on release its visibility tells a band
    // from a click.
    band_->setGeometry(QRect(*bandStart_, QSize()));
    band_->hide();
}

void ClientArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!bandStart_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    // Only a hidden band waits for the distance: once shown, it follows the mouse even back to its
    // start.
    if (!band_->isVisible() && (p - *bandStart_).manhattanLength() < QApplication::startDragDistance())
        return;
    band_->setGeometry(QRect(*bandStart_, p).normalized());
    band_->show();
}

void ClientArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !std::exchange(bandStart_, std::nullopt))
        return;
    const bool add = event->modifiers() & Qt::ControlModifier;
    if (band_->isVisible()) {
        band_->hide();
        emit bandChosen(band_->geometry(), add);
    } else if (!add) {
        emit courtClicked();
    }
}

void ClientArea::ShowNotation(const std::optional<scene::Pose> &ghost, const QList<reading::Mark> &moves,
                              const std::optional<QPointF> &holder)
{
    if (ghost == ghost_ && moves == moves_ && holder == holder_)
        return;
    if (holder != holder_) {
        holder_ = holder;
        over_->raise();   // over the markers made since
        over_->update();
    }
    ghost_ = ghost;
    moves_ = moves;
    update(scene::CourtRegion.toAlignedRect());
}
