#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <functional>

class QVBoxLayout;

// One small window beside the board for what goes on behind it (the running
// exports, a recovery copy that cannot be written): it blocks nothing, takes
// no keys and no focus, and stands on the screen where it covers none of the
// board's own controls (the least of them when the screen has no room
// beside them), following the board when it moves. Its parts come and go; it is
// shown while one of them is.
class SideWindow : public QFrame {
    Q_OBJECT
public:
    // The one side window of `board`'s window, made at the first call.
    static SideWindow &Of(QWidget *board);

    // Where the board's own controls lie on the screen, which the window
    // keeps clear of; the board's whole frame until it is set.
    void SetKeepOut(std::function<QRect()> keepOut);
    // Adds `part` below the others.
    void Add(QWidget *part);
    // Shows the window while a part is shown (hides it otherwise), fitted
    // to its parts and in its place; parts call it when they come or go.
    void Refit();

    // Where a window of `size` goes beside `keepOut`: right of it, below
    // it, left of it or above it, the first that fits on `screen`; when none
    // does, on the screen over the lower right end of `keepOut` (where the
    // board has its frame strip), covering as little of it as it can.
    static QRect Place(const QRect &keepOut, const QSize &size, const QRect &screen);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SideWindow(QWidget *board);

    QWidget *board_;
    // The window that had the keys last: a platform that activates the side
    // window when it appears, whatever its flags, gives them straight back.
    QPointer<QWindow> keys_;
    std::function<QRect()> keepOut_;
    QVBoxLayout *parts_;
};
