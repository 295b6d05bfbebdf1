#pragma once

#include <QLabel>

#include <optional>

// A label placed on the board in twips. It keeps its left and top exactly as
// set (float twips) and reports them back unchanged; it is drawn at the
// nearest pixel.
class PlacedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    float Left() const { return left_; }
    float Top() const { return top_; }
    void SetLeft(float left) { Move(left, top_); }
    void SetTop(float top) { Move(left_, top); }
    void Move(float left, float top);

private:
    float left_ = 0;
    float top_ = 0;
};

// A marker: a player or the ball. It reports mouse presses, moves and
// releases with the pointer in twips of its own coordinates; with Qt's
// implicit grab every move and release of a press come back here, also
// outside the marker.
class MarkerBox : public PlacedLabel {
    Q_OBJECT
public:
    explicit MarkerBox(QWidget *parent);

    // A disc of `team` with its line towards `angle` (degrees clockwise from
    // up; none: no line), or the ball, drawn at the screen's resolution.
    void ShowPlayer(const QColor &team, std::optional<double> angle);
    void ShowBall();

signals:
    void mousePressed(float x, float y, Qt::KeyboardModifiers keys);
    void mouseMoved(float x, float y);
    void mouseReleased();
    // Whole steps of the wheel, forward (away from the user) positive.
    void wheelTurned(int steps);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int wheel_ = 0;   // what a fine wheel gave short of a step
};

// A player's number beside its marker. It cannot be edited; a click (press
// and release on it) is reported, and so are the press, the moves and the
// release of the left button in twips of its own coordinates.
class NumberLabel : public PlacedLabel {
    Q_OBJECT
public:
    NumberLabel(const QString &text, const QColor &colour, QWidget *parent);

signals:
    void mousePressed(float x, float y);
    void mouseMoved(float x, float y);
    void mouseReleased();
    void clicked();
    void wheelTurned(int steps);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int wheel_ = 0;
};

// Whole wheel steps (120 units of angle each) out of `event`, the rest kept
// in `rest` for fine wheels.
int WheelSteps(QWheelEvent *event, int &rest);
