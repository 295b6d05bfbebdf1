#pragma once

#include "export/ExportSettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class FrameStore;
class QWidget;

// One export running on a worker thread, on a copy of the play taken when
// it starts, with a progress window of its own that blocks nothing: the
// file's name, the pictures done, the time left once a tenth is done, and
// a cancel button. The board goes on being edited, played and saved
// meanwhile. The GUI thread looks at the worker's counters every 50 ms.
// Destroying the job cancels the export and waits for the worker, so
// nothing is left at the path and nothing is shown.
class ExportJob : public QObject {
    Q_OBJECT
public:
    // What a job writes at its path, hearing how far it got; empty on
    // success or cancel, otherwise why not.
    using Write = std::function<QString(const std::function<bool(int done, int total)> &progress)>;

    // Starts at once. The progress window belongs to `window` and stands in
    // its lower right corner, over the comment box rather than the court;
    // the progress windows of exports running beside it stand above it,
    // `stacked` of them.
    ExportJob(const FrameStore &store, const ExportSettings &settings, QString path, QString title, QWidget *window,
              int stacked = 0);
    // Any other writing, which must touch nothing the board changes (the
    // playbook of plays read from their files).
    ExportJob(Write write, QString path, QWidget *window, int stacked = 0);
    ~ExportJob() override;

    const QString &Path() const { return path_; }
    QProgressDialog *ProgressDialog() const { return progress_; }
    // As the progress window's cancel button does.
    void Cancel();
    [[nodiscard]] bool Cancelled() const { return cancelled_; }
    // The label of the progress window.
    QString Label() const;

signals:
    // Once, in the GUI thread, after the worker has ended: empty when the
    // output is complete or the export was cancelled, otherwise why not.
    void ended(const QString &failure);

private:
    void poll();
    void work();

    Write write_;
    QString path_;
    QPointer<QProgressDialog> progress_;
    QTimer poll_;
    QElapsedTimer clock_;
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    QString failure_;     // written by the worker, read after the join
    std::thread worker_;  // last, so that it starts when all above exist
};
