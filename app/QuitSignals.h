#pragma once

#include <QObject>
#include <QSocketNotifier>

// SIGINT, SIGTERM and SIGHUP (Ctrl+C in its terminal, a logout, a
// shutdown, `kill`) end the board through its event loop rather than at
// once: the handler only writes a byte to a pipe, and the loop then emits
// received(), so that the board can stop its export (no temporary left)
// and keep its recovery file before it quits.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void received();

private:
    QSocketNotifier *notifier_ = nullptr;
};
