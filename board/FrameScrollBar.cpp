#include "board/FrameScrollBar.h"

#include <QKeyEvent>

FrameScrollBar::FrameScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    setSingleStep(1);
    setPageStep(1);
    // While the thumb is dragged, each position is shown through sliderMoved
    // and the value follows at the release, as one change.
    setTracking(false);
    setFocusPolicy(Qt::StrongFocus);
}

void FrameScrollBar::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() != Qt::NoModifier)
        return QScrollBar::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return triggerAction(SliderSingleStepSub);
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return triggerAction(SliderSingleStepAdd);
    case Qt::Key_Home:
        return triggerAction(SliderToMinimum);
    case Qt::Key_End:
        return triggerAction(SliderToMaximum);
    default:
        return QScrollBar::keyPressEvent(event);
    }
}
