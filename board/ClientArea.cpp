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

ClientArea::ClientArea(QWidget *parent) : QWidget(parent)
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
    background_.setDevicePixelRatio(ratio);
}

QRect ClientArea::ControlsOnScreen() const
{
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
    for (const QRect &box : std::as_const(selection_))
        update(box.adjusted(-5, -5, 5, 5));
    selection_ = boxes;
    for (const QRect &box : std::as_const(selection_))
        update(box.adjusted(-5, -5, 5, 5));
}

void ClientArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    bandStart_ = event->position().toPoint();
    if (!band_)
        band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->setGeometry(QRect(bandStart_, QSize()));
    band_->hide();
}

void ClientArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!band_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    if (!band_->isVisible() && (p - bandStart_).manhattanLength() < QApplication::startDragDistance())
        return;
    band_->setGeometry(QRect(bandStart_, p).normalized());
    band_->show();
}

void ClientArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !band_)
        return;
    const bool add = event->modifiers() & Qt::ControlModifier;
    if (band_->isVisible()) {
        band_->hide();
        emit bandChosen(band_->geometry(), add);
    } else if (!add) {
        emit courtClicked();
    }
}

void ClientArea::ShowNotation(const std::optional<scene::Pose> &ghost, const QList<reading::Mark> &moves)
{
    if (ghost == ghost_ && moves == moves_)
        return;
    ghost_ = ghost;
    moves_ = moves;
    update(scene::CourtRegion.toAlignedRect());
}
