#pragma once

#include "export/ExportSettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class FrameStore;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// One export running on a worker thread, on a copy of the play taken when
// it starts, with its row in the board's side window (toolkit/SideWindow.h),
// which blocks nothing and takes no keys: the file's name, the time left
// once a tenth is done, the pictures done, and a cancel button. The board
// goes on being edited, played and saved meanwhile. The GUI thread looks at
// the worker's counters every 50 ms. Destroying the job cancels the export
// and waits for the worker, so nothing is left at the path and nothing is
// shown.
class ExportJob : public QObject {
    Q_OBJECT
public:
    // What a job writes at its path, hearing how far it got; empty on
    // success or cancel, otherwise why not.
    using Write = std::function<QString(const std::function<bool(int done, int total)> &progress)>;

    // Starts at once, its row below those of the exports running beside it
    // in the side window of `window`.
    ExportJob(const FrameStore &store, const ExportSettings &settings, QString path, QString title, QWidget *window);
    // Any other writing, which must touch nothing the board changes (the
    // playbook of plays read from their files).
    ExportJob(Write write, QString path, QWidget *window);
    ~ExportJob() override;

    const QString &Path() const { return path_; }
    // The row, its text, its progress bar and its cancel button; null
    // without a window.
    QWidget *Row() const { return row_; }
    QLabel *Text() const { return text_; }
    QProgressBar *Progress() const { return bar_; }
    QPushButton *CancelButton() const { return cancel_; }
    // As the row's cancel button does.
    void Cancel();
    [[nodiscard]] bool Cancelled() const { return cancelled_; }
    // The row's text.
    QString Label() const;

signals:
    // Once, in the GUI thread, after the worker has ended: empty when the
    // output is complete or the export was cancelled, otherwise why not.
    void ended(const QString &failure);

private:
    void poll();
    void work();
    void removeRow();

    Write write_;
    QString path_;
    QPointer<QWidget> row_;
    QLabel *text_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QTimer poll_;
    QElapsedTimer clock_;
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    QString failure_;     // written by the worker, read after the join
    std::thread worker_;  // last, so that it starts when all above exist
};
