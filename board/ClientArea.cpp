#include "board/ClientArea.h"

#include "scene/CourtDrawing.h"
#include "scene/BoardScene.h"
#include "scene/NotationPainter.h"
#include "scene/View.h"
#include "toolkit/Twips.h"

#include <QPainter>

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
}

void ClientArea::ShowNotation(const std::optional<scene::Pose> &ghost, const QList<scene::Mark> &moves)
{
    if (ghost == ghost_ && moves == moves_)
        return;
    ghost_ = ghost;
    moves_ = moves;
    update(scene::CourtRegion.toAlignedRect());
}
