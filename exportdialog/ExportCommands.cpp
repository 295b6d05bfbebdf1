#include "exportdialog/ExportCommands.h"

#include "commands/Dialogs.h"
#include "document/Play.h"
#include "exportdialog/ExportChoices.h"
#include "exportdialog/ExportDialog.h"
#include "exportdialog/ExportJob.h"
#include "exportdialog/ExportTarget.h"
#include "model/FrameStore.h"
#include "scene/PlayLength.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <system_error>
#include <tuple>

namespace {

QString failedAt(const QString &path, const QString &cause)
{
    return QStringLiteral("「%1」に書き出せませんでした。\n").arg(path) + cause;
}

} // namespace

ExportCommands::ExportCommands(QMenu *menu, const Play &play, Dialogs &dialogs, QWidget *window)
    : store_(play.Store()), dialogs_(dialogs), window_(window)
{
    using Format = ExportSettings::Format;
    for (const auto &[name, caption, format] :
         {std::tuple{"ExportVideo", "動画 (MP4)(&V)...", Format::Video},
          {"ExportGif", "アニメーション GIF(&G)...", Format::Gif},
          {"ExportPicture", "画像 (PNG)(&I)...", Format::Picture},
          {"ExportStoryboard", "作戦シート (PDF)(&S)...", Format::Storyboard},
          {"ExportSvg", "画像 (SVG)(&E)...", Format::Svg}}) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, format = format] { Run(format); });
    }
    if (window_)
        window_->installEventFilter(this);
}

// The jobs go first: each cancels its export and waits for it.
ExportCommands::~ExportCommands() = default;

void ExportCommands::Run(ExportSettings::Format format)
{
    ExportSettings start = RememberedSettings(format);
    start.first = 1;
    start.last = scene::PlayLength(store_);
    start.frame = std::clamp<int>(store_.CurrentFrame, FrameStore::FirstFrame, FrameStore::LastFrame);
    start.title = ExportTitle(store_);
    ExportDialog dialog(start, window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ExportSettings settings = dialog.Settings();
    RememberSettings(settings);

    // The dialog opens in the play's folder with the title as the name.
    const std::optional<QString> chosen =
        dialogs_.SaveFileName(QDir(ExportFolder(store_)).filePath(SuggestedFileName(settings)), FilterOf(format));
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = WithExtension(*chosen, format);
    const QFileInfo target(path);
    if (target.isDir()) {
        dialogs_.ShowMessage(failedAt(path, QStringLiteral("同じ名前のフォルダーがあります。")));
        return;
    }
    // Two exports into one file: the one that ended last would win.
    for (const auto &job : jobs_)
        if (QFileInfo(job->Path()).absoluteFilePath() == target.absoluteFilePath()) {
            dialogs_.ShowMessage(failedAt(path, QStringLiteral("このファイルには今書き出しています。")));
            return;
        }
    if (target.exists()
        && !dialogs_.AskYesNo(QStringLiteral("「%1」は既にあります。置き換えますか ?").arg(target.fileName())))
        return;

    try {
        jobs_.push_back(std::make_unique<ExportJob>(store_, settings, path, settings.title, window_,
                                                    static_cast<int>(jobs_.size())));
    } catch (const std::system_error &e) {
        dialogs_.ShowMessage(failedAt(path, QStringLiteral("書き出しを始められませんでした (%1)。")
                                                .arg(QString::fromLocal8Bit(e.what()))));
        return;
    }
    ExportJob *job = jobs_.back().get();
    connect(job, &ExportJob::ended, this, [this, job](const QString &failure) { end(job, failure); });
    emit exportStarted(path);
}

// The job is let go of later: this runs inside its own timer's signal.
void ExportCommands::end(ExportJob *job, const QString &failure)
{
    const auto found = std::find_if(jobs_.begin(), jobs_.end(), [job](const auto &j) { return j.get() == job; });
    if (found == jobs_.end())
        return;
    const QString path = job->Path();
    found->release()->deleteLater();
    jobs_.erase(found);
    if (!failure.isEmpty())
        dialogs_.ShowMessage(failedAt(path, failure));
    emit exportEnded(path, failure);
}

// Each job's destructor cancels it and waits until its temporary is gone.
void ExportCommands::cancelAll()
{
    for (const auto &job : jobs_)
        job->Cancel();
    while (!jobs_.empty()) {
        const QString path = jobs_.front()->Path();
        jobs_.erase(jobs_.begin());
        emit exportEnded(path, QString());
    }
}

bool ExportCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close && !jobs_.empty()) {
        if (!dialogs_.AskYesNo(QuitQuestion())) {
            event->ignore();
            return true;   // the window stays, and the exports go on
        }
        cancelAll();
    }
    return QObject::eventFilter(watched, event);
}
