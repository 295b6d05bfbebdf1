#include "exportdialog/ExportJob.h"

#include "export/Export.h"
#include "exportdialog/ExportTarget.h"
#include "model/FrameStore.h"

#include <QProgressDialog>

#include <exception>

ExportJob::ExportJob(const FrameStore &store, const ExportSettings &settings, QString path, QString title,
                     QWidget *window)
    : ExportJob(
          [play = std::shared_ptr<FrameStore>(CopyOfPlay(store)), settings, path, title](const auto &progress) {
              return Export(*play, settings, path, title, progress);
          },
          path, window)
{
}

ExportJob::ExportJob(Write write, QString path, QWidget *window) : write_(std::move(write)), path_(std::move(path))
{
    progress_ = new QProgressDialog(QStringLiteral("書き出しています..."), QStringLiteral("キャンセル"), 0, 0, window);
    progress_->setObjectName(QStringLiteral("ExportProgress"));
    progress_->setWindowTitle(QStringLiteral("KORVANTE"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    // The dialog stays up until the worker has stopped, saying so, rather
    // than hiding at the click while the last picture is still written.
    disconnect(progress_, &QProgressDialog::canceled, progress_, &QProgressDialog::cancel);
    connect(progress_, &QProgressDialog::canceled, this, &ExportJob::Cancel);
    connect(progress_, &QDialog::rejected, this, &ExportJob::Cancel);
    progress_->show();

    connect(&poll_, &QTimer::timeout, this, &ExportJob::poll);
    poll_.start(50);
    try {
        worker_ = std::thread([this] { work(); });
    } catch (...) {
        // No thread (the system's limit): the caller says so, and no
        // progress dialog stays behind for an export that never began.
        delete progress_;
        throw;
    }
}

ExportJob::~ExportJob()
{
    cancelled_ = true;
    if (worker_.joinable())
        worker_.join();
    delete progress_;
}

void ExportJob::Cancel()
{
    if (cancelled_.exchange(true))
        return;
    if (progress_)
        progress_->setLabelText(QStringLiteral("キャンセルしています..."));
}

// An exception of the export on this thread ends here as a failure rather
// than ending the program; the drawing threads catch their own
// (export/Animation.cpp).
void ExportJob::work()
{
    try {
        failure_ = write_([this](int done, int total) {
            done_ = done;
            total_ = total;
            return !cancelled_;
        });
    } catch (const std::exception &e) {
        failure_ = QStringLiteral("書き出しの途中で問題が起きました (%1)。").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failure_ = QStringLiteral("書き出しの途中で問題が起きました。");
    }
    finished_ = true;
}

void ExportJob::poll()
{
    if (finished_) {
        poll_.stop();
        worker_.join();
        if (progress_)
            progress_->hide();
        emit ended(failure_);   // a cancelled export returns no failure
        return;
    }
    if (progress_ && total_ > 0 && !cancelled_) {
        progress_->setMaximum(total_);
        progress_->setValue(done_);
    }
}
