#include "exportdialog/ExportJob.h"

#include "datafile/TextRule.h"
#include "export/Export.h"
#include "export/TimeLeft.h"
#include "exportdialog/ExportTarget.h"
#include "model/FrameStore.h"

#include <QFileInfo>
#include "toolkit/SideWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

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

ExportJob::ExportJob(Write write, QString path, QWidget *window)
    : write_(std::move(write)), path_(std::move(path))
{
    if (window) {
        row_ = new QWidget;
        row_->setObjectName(QStringLiteral("ExportProgress"));
        text_ = new QLabel(Label(), row_);
        text_->setFixedWidth(320);
        bar_ = new QProgressBar(row_);
        bar_->setRange(0, 0);
        cancel_ = new QPushButton(QStringLiteral("キャンセル"), row_);
        auto *layout = new QGridLayout(row_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text_, 0, 0, 1, 2);
        layout->addWidget(bar_, 1, 0);
        layout->addWidget(cancel_, 1, 1);
        // The row stays until the worker has stopped, saying so, rather
        // than going at the click while the last picture is still written.
        connect(cancel_, &QPushButton::clicked, this, &ExportJob::Cancel);
        SideWindow::Of(window).Add(row_);
    }

    connect(&poll_, &QTimer::timeout, this, &ExportJob::poll);
    poll_.start(50);
    clock_.start();
    try {
        worker_ = std::thread([this] { work(); });
    } catch (...) {
        // No thread (the system's limit): the caller says so, and no row
        // stays behind for an export that never began.
        removeRow();
        throw;
    }
}

ExportJob::~ExportJob()
{
    cancelled_ = true;
    if (worker_.joinable())
        worker_.join();
    removeRow();
}

void ExportJob::removeRow()
{
    if (!row_)
        return;
    auto *side = qobject_cast<SideWindow *>(row_->parentWidget());
    delete row_;
    if (side)
        side->Refit();
}

void ExportJob::Cancel()
{
    if (cancelled_.exchange(true))
        return;
    if (row_)
        text_->setText(Label());
}

QString ExportJob::Label() const
{
    const QString name = TextRule::WithoutControls(QFileInfo(path_).fileName());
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
        removeRow();
        emit ended(failure_);   // a cancelled export returns no failure
        return;
    }
    if (row_ && total_ > 0 && !cancelled_) {
        bar_->setMaximum(total_);
        bar_->setValue(done_);
        text_->setText(Label());
    }
}
