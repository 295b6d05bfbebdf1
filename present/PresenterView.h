#pragma once

#include "present/Presentation.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// The coach's window on a second screen: the team's picture as it stands,
// the next frame, the comment, "フレーム n / L" and the time since
// presenting started. Keys are the presenting mode's, which watches this
// window too.
class PresenterView : public QWidget {
    Q_OBJECT
public:
    // `pictureShape`: the team's screen, whose proportions both pictures take.
    PresenterView(Presentation &session, QSize pictureShape, QWidget *parent = nullptr);

    void SetPictureShape(QSize shape);
    // "12:05": minutes and seconds since the start (hours when it runs long).
    [[nodiscard]] static QString ElapsedText(qint64 milliseconds);
    [[nodiscard]] QString FrameText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Presentation &session_;
    QSize shape_;
    QElapsedTimer started_;
    QTimer clock_;
};
