#include "exportdialog/ExportJob.h"

#include "export/Export.h"
#include "export/TimeLeft.h"
#include "exportdialog/ExportTarget.h"
#include "model/FrameStore.h"

#include <QFileInfo>
#include <QProgressDialog>

#include <exception>

ExportJob::ExportJob(const FrameStore &store, const ExportSettings &settings, QString path, QString title,
                     QWidget *window, int stacked)
    : ExportJob(
          [play = std::shared_ptr<FrameStore>(CopyOfPlay(store)), settings, path, title](const auto &progress) {
              return Export(*play, settings, path, title, progress);
          },
          path, window, stacked)
{
}

ExportJob::ExportJob(Write write, QString path, QWidget *window, int stacked)
    : write_(std::move(write)), path_(std::move(path))
{
    progress_ = new QProgressDialog(QString(), QStringLiteral("キャンセル"), 0, 0, window);
    progress_->setObjectName(QStringLiteral("ExportProgress"));
    progress_->setWindowTitle(QStringLiteral("書き出し - KORVANTE"));
    // Nothing of the board waits for the export, and the keys stay with
    // the board when the window appears.
    progress_->setWindowModality(Qt::NonModal);
    progress_->setAttribute(Qt::WA_ShowWithoutActivating);
    progress_->setLabelText(Label());
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    // The dialog stays up until the worker has stopped, saying so, rather
    // than hiding at the click while the last picture is still written.
    disconnect(progress_, &QProgressDialog::canceled, progress_, &QProgressDialog::cancel);
    connect(progress_, &QProgressDialog::canceled, this, &ExportJob::Cancel);
    connect(progress_, &QDialog::rejected, this, &ExportJob::Cancel);
    if (window) {
        // Moved before it is shown, so that Qt does not centre it.
        progress_->adjustSize();
        const QRect area = window->geometry();
        const int gap = progress_->height() / 8;
        progress_->move(area.right() - progress_->width() - gap,
                        area.bottom() - (stacked + 1) * (progress_->height() + gap));
    }
    progress_->show();

    connect(&poll_, &QTimer::timeout, this, &ExportJob::poll);
    poll_.start(50);
    clock_.start();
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
        progress_->setLabelText(Label());
}

QString ExportJob::Label() const
{
    const QString name = QFileInfo(path_).fileName();
    if (cancelled_)
        return QStringLiteral("「%1」の書き出しをキャンセルしています...").arg(name);
    const auto left = SecondsLeft(clock_.isValid() ? clock_.elapsed() / 1000.0 : 0, done_, total_);
    // Two lines from the start, so that the window keeps its size.
    return QStringLiteral("「%1」を書き出しています...\n%2")
        .arg(name, left ? TimeLeftText(*left) : QStringLiteral("残り時間を見積もっています"));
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
        progress_->setLabelText(Label());
    }
}
