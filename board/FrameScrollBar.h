#pragma once

#include <QScrollBar>

#include <optional>

// The frame panel's scroll bar. Qt's takes no keys; this one steps through
// the frames with the arrows, Page Up and Down, Home and End, through the
// same actions as its buttons, one frame a step.
class FrameScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit FrameScrollBar(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The frame step of a key without modifiers: ← ↑ PgUp back, → ↓ PgDn on,
// Home and End the first and the last frame; none for any other key.
[[nodiscard]] std::optional<QAbstractSlider::SliderAction> FrameStepOf(const QKeyEvent &key);
