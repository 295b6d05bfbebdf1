// The narrated video of a recorded presentation: ExportCommands::RunNarration.
#include "exportdialog/ExportCommands.h"

#include "datafile/TextRule.h"
#include "dialogs/Dialogs.h"
#include "export/ExportFormat.h"
#include "exportdialog/ExportChoices.h"
#include "exportdialog/ExportDialog.h"
#include "exportdialog/ExportJob.h"
#include "exportdialog/ExportTarget.h"
#include "model/FrameStore.h"
#include "narration/NarratedVideo.h"
#include "narration/Recording.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// What the dialog answers besides Accepted and Rejected.
constexpr int Discard = 2;

// The video export's dialog with only what a narrated video takes: the
// title, the size, the court and the captions. The pace and the frames are
// the recording's; the notation shows as it was switched while presenting.
void narrationOnly(ExportDialog &dialog, const QString &about)
{
    dialog.setWindowTitle(QStringLiteral("ナレーション付き動画"));
    auto *form = qobject_cast<QFormLayout *>(dialog.layout());
    // A field that was not made is not found and is passed over. The others are hidden, not
    // deleted, so the dialog's own pointers to them stay valid; setRowVisible hides the row's
    // label along with its field.
    for (const char *name : {"First", "Last", "SecondsPerFrame", "Fps", "Arrows", "Names"})
        if (auto *field = dialog.findChild<QWidget *>(QString::fromLatin1(name)); field && form)
            form->setRowVisible(field, false);
    auto *label = new QLabel(about, &dialog);
    label->setObjectName(QStringLiteral("RecordingAbout"));
    label->setWordWrap(true);
    if (form)
        form->insertRow(0, label);
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("Buttons"))) {
        // Only the texts change: both keep their standard roles, so the dialog is answered as
        // before.
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("動画を保存..."));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("録音だけ残す"));
        QPushButton *discard = buttons->addButton(QStringLiteral("録音を破棄"), QDialogButtonBox::DestructiveRole);
        discard->setObjectName(QStringLiteral("Discard"));
        // A button of the destructive role sends neither accepted nor rejected from the box, so it
        // ends the dialog itself, and exec() returns Discard.
        QObject::connect(discard, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(Discard); });
    }
}

// The files a recording is made of and its folder; nothing else there.
QString removeRecording(const QString &folder)
{
    QDir dir(folder);
    // A file that is already missing is no failure, so a recording without a voice can go too. The
    // first file that cannot be removed ends the work with the folder still there.
    for (const QString &name : {Recording::EventsName(), Recording::VoiceName()})
        if (dir.exists(name) && !dir.remove(name))
            return QStringLiteral("録音 %1 を消せません。").arg(QDir::toNativeSeparators(dir.filePath(name)));
    // rmdir removes an empty folder only: anything else in it keeps the folder, though the
    // recording's own files are gone by then.
    if (!QDir().rmdir(folder))
        return QStringLiteral("録音のフォルダー %1 を消せません（ほかのファイルがあります）。").arg(QDir::toNativeSeparators(folder));
    return {};
}

} // namespace

void ExportCommands::RunRecording()
{
    const std::optional<QString> folder =
        dialogs_.FolderName(QStringLiteral("ナレーション付き動画にする録音のフォルダーを選択"), ExportFolder(store_));
    // No answer and an empty name both end it here, without a message.
    if (folder && !folder->isEmpty())
        RunNarration(*folder);
}

void ExportCommands::RunNarration(const QString &folder, const QStringList &problems)
{
    Recording recording;
    // A recording that cannot be read ends the run before any dialog, with its folder left
    // untouched.
    if (const QString why = Recording::Read(folder, recording); !why.isEmpty()) {
        dialogs_.ShowMessage(TextRule::WithoutControls(why, true));
        return;
    }
    const qint64 seconds = qint64(recording.length);
    // The fraction of a second is dropped: 125.8 gives 125, shown as 2 minutes 5 seconds. The
    // folder is filled in last, so that a "%1" in its name is not taken for a place still to fill.
    QString about = QStringLiteral("録音 %1 分 %2 秒を %3 に残しました。")
                        .arg(seconds / 60)
                        .arg(seconds % 60)
                        .arg(TextRule::WithoutControls(QDir::toNativeSeparators(folder)));
    if (!recording.voiceStart)
        about += QStringLiteral("\n音声はありません。");
    for (const QString &problem : problems)
        about += u'\n' + TextRule::WithoutControls(problem);

    ExportSettings start = RememberedSettings(*ExportFormats::Named(QStringLiteral("Video")));
    // The other choices are the remembered ones, but the title is always this play's.
    start.title = ExportTitle(store_);
    ExportDialog dialog(start, window_);
    narrationOnly(dialog, about);
    const int answer = dialog.exec();
    // The dialog has closed by now: answering no to the question keeps the recording and makes no
    // video either.
    if (answer == Discard) {
        if (dialogs_.AskYesNo(QStringLiteral("録音を破棄しますか ?")))
            if (const QString why = removeRecording(folder); !why.isEmpty())
                dialogs_.ShowMessage(TextRule::WithoutControls(why, true));
        return;
    }
    // The recording stays on the disk, and RunRecording can take its folder up later.
    if (answer != QDialog::Accepted)
        return;
    const ExportSettings settings = dialog.Settings();
    const std::optional<QString> path = target(SuggestedFileName(settings), *settings.format);
    if (!path)
        return;
    // Just the four choices the dialog still shows go on; the hidden fields have no say in the
    // video.
    const NarrationChoices choices{settings.size, settings.court, settings.captions, settings.title};
    // The worker may still be writing when this function has returned, so the inner lambda holds
    // all it needs by value. The play is in a shared_ptr because std::function needs a callable
    // that can be copied, which a captured unique_ptr would prevent.
    begin(*path, [&] {
        // A copy: the board goes on being edited while the video is written.
        ExportJob::Write write = [play = std::shared_ptr<FrameStore>(CopyOfPlay(store_)), folder, choices,
                                  path = *path](const auto &progress) {
            return WriteNarratedVideo(*play, folder, choices, path, progress);
        };
        return std::make_unique<ExportJob>(std::move(write), *path, window_);
    });
}
