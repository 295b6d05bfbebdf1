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
          {"ExportStoryboard", "作戦シート (PDF)(&S)...", Format::Storyboard}}) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, format = format] { Run(format); });
        items_.append(action);
    }
}

ExportCommands::~ExportCommands() = default;

void ExportCommands::Run(ExportSettings::Format format)
{
    if (job_)
        return;
    ExportSettings start = RememberedSettings(format);
    start.first = 1;
    start.last = scene::PlayLength(store_);
    start.frame = std::clamp<int>(store_.CurrentFrame, FrameStore::FirstFrame, FrameStore::LastFrame);
    ExportDialog dialog(start, window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ExportSettings settings = dialog.Settings();
    RememberSettings(settings);

    const std::optional<QString> chosen = dialogs_.SaveFileName(ExportFolder(store_), FilterOf(format));
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = WithExtension(*chosen, format);
    const QFileInfo target(path);
    if (target.isDir()) {
        dialogs_.ShowMessage(failedAt(path, QStringLiteral("同じ名前のフォルダーがあります。")));
        return;
    }
    if (target.exists()
        && !dialogs_.AskYesNo(QStringLiteral("「%1」は既にあります。置き換えますか ?").arg(target.fileName())))
        return;

    try {
        job_ = std::make_unique<ExportJob>(store_, settings, path, ExportTitle(store_), window_);
    } catch (const std::system_error &e) {
        dialogs_.ShowMessage(failedAt(path, QStringLiteral("書き出しを始められませんでした (%1)。")
                                                .arg(QString::fromLocal8Bit(e.what()))));
        return;
    }
    for (QAction *item : std::as_const(items_))
        if (item)
            item->setEnabled(false);
    connect(job_.get(), &ExportJob::ended, this, &ExportCommands::end);
    emit exportStarted(path);
}

// The job is let go of later: this runs inside its own timer's signal.
void ExportCommands::end(const QString &failure)
{
    const QString path = job_->Path();
    job_.release()->deleteLater();
    for (QAction *item : std::as_const(items_))
        if (item)
            item->setEnabled(true);
    if (!failure.isEmpty())
        dialogs_.ShowMessage(failedAt(path, failure));
    emit exportEnded(path, failure);
}
