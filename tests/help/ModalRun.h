#pragma once

#include <QDialog>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <functional>

// Opens a dialog modally through `open` and runs `act` once it is shown and
// active. A dialog that `act` leaves open is closed after five seconds, and
// `hung` says so, so that a failing test cannot hang.
struct ModalRun {
    int shows = 0;
    bool acted = false;
    bool hung = false;
};

class ShowCounter : public QObject {
    Q_OBJECT
public:
    explicit ShowCounter(int &shows) : shows_(shows) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows_;
        return false;
    }

private:
    int &shows_;
};

inline ModalRun RunModal(QDialog &dialog, const std::function<void()> &open, const std::function<void()> &act)
{
    ModalRun run;
    ShowCounter counter(run.shows);
    dialog.installEventFilter(&counter);
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        if (!dialog.isVisible() || !QTest::qWaitForWindowActive(&dialog))
            return;
        run.acted = true;
        act();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        run.hung = true;
        dialog.done(QDialog::Rejected);
    });
    start.start(0);
    watchdog.start(5000);
    open();
    dialog.removeEventFilter(&counter);
    return run;
}
