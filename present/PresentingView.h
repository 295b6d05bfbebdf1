#pragma once

#include "present/Presentation.h"

#include <QTimer>
#include <QWidget>

class QPainter;

// The picture the team sees, at any size: the exports' composition of the
// court and its captions for the pose of the moment, or a blank screen, with
// the pen's strokes above. The presenter's view and a saved screen paint
// the same.
void PaintPresented(QPainter &painter, QSize size, const Presentation &session);

// The list of keys in a dark box at the top left of `area`.
void PaintKeyList(QPainter &painter, const QRect &area);

// A recording's mark in a corner of `area` (the top or the bottom right): a
// red dot, the elapsed time and a bar of how loud the microphone hears.
// Nothing when no recording runs.
void PaintRecordingMark(QPainter &painter, const QRect &area, const Presentation &session, bool top);

// The team's window: the picture over the whole window, full screen. A left
// click steps on and a left drag draws with the pen; the wheel steps. The
// pointer hides after a few seconds at rest, as in a slide show. Keys
// are the presenting mode's, which watches this window.
class PresentingView : public QWidget {
    Q_OBJECT
public:
    explicit PresentingView(Presentation &session, QWidget *parent = nullptr);

    // A number being typed and a note show in a corner only when no
    // presenter's view shows them to the coach alone.
    void SetCornerNotes(bool on);
    // How long the pointer rests before it hides; tests make it short.
    void SetPointerRest(int milliseconds) { pointerRest_.setInterval(milliseconds); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointF inPicture(QPointF at) const;

    Presentation &session_;
    std::optional<QPointF> pressedAt_;   // a left press not yet known as a click or a stroke
    bool drawing_ = false;
    bool cornerNotes_ = true;
    QTimer pointerRest_;                 // hides the pointer while it rests
    int wheel_ = 0;                      // eighths of a degree not yet stepped
};
