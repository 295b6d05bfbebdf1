/*
 * Turns plain navigation keys into slider actions, which the bar triggers on itself and the frame
 * strip passes on to it, so both step through the frames alike.
 */
#include "board/FrameScrollBar.h"

#include <QKeyEvent>

FrameScrollBar::FrameScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    setSingleStep(1);
    // Qt's default is 10; with 1, a click beside the thumb moves one frame, as the arrow buttons
    // do.
    setPageStep(1);
    // While the thumb is dragged, each position is shown through sliderMoved
    // and the value follows at the release, as one change.
    setTracking(false);
    setFocusPolicy(Qt::StrongFocus);
}

void FrameScrollBar::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<SliderAction> step = FrameStepOf(*event))
        return triggerAction(*step);
    QScrollBar::keyPressEvent(event);
}

std::optional<QAbstractSlider::SliderAction> FrameStepOf(const QKeyEvent &key)
{
    if (key.modifiers() != Qt::NoModifier)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_Home:
        return QAbstractSlider::SliderToMinimum;
    // The end of the bar's range, which can lie beyond the last frame the play uses.
    case Qt::Key_End:
        return QAbstractSlider::SliderToMaximum;
    default:
        return std::nullopt;
    }
}
