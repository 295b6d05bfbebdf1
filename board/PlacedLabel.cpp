#include "board/PlacedLabel.h"

#include "toolkit/Twips.h"

#include <QMouseEvent>

void PlacedLabel::Move(float left, float top)
{
    left_ = left;
    top_ = top;
    move(Twips::ToPixels(left, top));
}

MarkerBox::MarkerBox(QWidget *parent) : PlacedLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setCursor(Qt::CrossCursor);
    resize(Twips::ToPixels(375), Twips::ToPixels(375));
}

void MarkerBox::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(Twips::FromPixels(event->position().x()), Twips::FromPixels(event->position().y()));
}

void MarkerBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(Twips::FromPixels(event->position().x()), Twips::FromPixels(event->position().y()));
}

void MarkerBox::mouseReleaseEvent(QMouseEvent *)
{
    emit mouseReleased();
}

NumberLabel::NumberLabel(const QString &text, const QColor &colour, QWidget *parent) : PlacedLabel(text, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    setCursor(Qt::UpArrowCursor);
    setTextInteractionFlags(Qt::NoTextInteraction);
    resize(Twips::ToPixels(135), Twips::ToPixels(180));
}

void NumberLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void NumberLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
