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
    void mousePressed(float x, float y);
    void mouseMoved(float x, float y);
    void mouseReleased();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A player's number beside its marker. It cannot be edited; a click (press
// and release on it) is reported.
class NumberLabel : public PlacedLabel {
    Q_OBJECT
public:
    NumberLabel(const QString &text, const QColor &colour, QWidget *parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
