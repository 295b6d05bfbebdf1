#include "exportdialog/ExportCommands.h"

#include "datafile/TextRule.h"
#include "dialogs/Dialogs.h"
#include "document/Play.h"
#include "exportdialog/BookDialog.h"
#include "export/Book.h"
#include "exportdialog/ExportChoices.h"
#include "exportdialog/ExportDialog.h"
#include "exportdialog/ExportJob.h"
#include "exportdialog/ExportTarget.h"
#include "model/FrameStore.h"
#include "reading/PlayLength.h"
#include "scene/PlayText.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <system_error>

namespace {

// Every failure the dialog shows names its file here: the path's control
// and direction characters, and the cause's (files/ names paths whole),
// shown as spaces, so that U+202E never turns the message round.
QString failedAt(const QString &path, const QString &cause)
{
    return QStringLiteral("「%1」に書き出せませんでした。\n").arg(TextRule::WithoutControls(path))
        + TextRule::WithoutControls(cause, true);
}

} // namespace

ExportCommands::ExportCommands(QMenu *menu, const Play &play, Dialogs &dialogs, QWidget *window)
    : store_(play.Store()), dialogs_(dialogs), window_(window)
{
    for (const ExportFormat *format : ExportFormats::All()) {
        QAction *action = menu->addAction(format->menuText);
        action->setObjectName(QStringLiteral("Export") + format->key);
        connect(action, &QAction::triggered, this, [this, format] { Run(*format); });
    }
    QAction *book = menu->addAction(QStringLiteral("作戦ブック (PDF)(&B)..."));
    book->setObjectName(QStringLiteral("ExportBook"));
    connect(book, &QAction::triggered, this, &ExportCommands::RunBook);
    QAction *recording = menu->addAction(QStringLiteral("録音からナレーション付き動画(&R)..."));
    recording->setObjectName(QStringLiteral("ExportRecording"));
    connect(recording, &QAction::triggered, this, &ExportCommands::RunRecording);
    if (window_)
        window_->installEventFilter(this);
}

// The jobs go first: each cancels its export and waits for it.
ExportCommands::~ExportCommands() = default;

// An export ends in the save dialog: while one is open (the board stays
// usable beside it), that one comes to the front instead.
void ExportCommands::Run(const ExportFormat &format)
{
    if (dialogs_.RaiseSaveDialog())
        return;
    ExportSettings start = RememberedSettings(format);
    start.first = 1;
    start.last = reading::PlayLength(store_);
    start.frame = std::clamp<int>(store_.CurrentFrame, FrameStore::FirstFrame, FrameStore::LastFrame);
    start.title = ExportTitle(store_);
    ExportDialog dialog(start, window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ExportSettings settings = dialog.Settings();
    RememberSettings(settings);

    // The dialog opens in the play's folder with the title as the name.
    const std::optional<QString> path = target(SuggestedFileName(settings), format);
    if (!path)
        return;
    begin(*path, [&] {
        return std::make_unique<ExportJob>(store_, settings, *path, settings.title, window_);
    });
}

// The save dialog, in the play's folder with `name` offered, and the
// question before replacing a file; nothing when the coach stops there.
std::optional<QString> ExportCommands::target(const QString &name, const ExportFormat &format)
{
    const std::optional<QString> chosen = dialogs_.SaveFileName(QDir(ExportFolder(store_)).filePath(name), format.filter);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QString path = WithExtension(*chosen, format);
    const QFileInfo file(path);
    if (file.isDir()) {
        dialogs_.ShowMessage(failedAt(path, QStringLiteral("同じ名前のフォルダーがあります。")));
        return std::nullopt;
    }
    // Two exports into one file: the one that ended last would win.
    for (const auto &job : jobs_)
        if (QFileInfo(job->Path()).absoluteFilePath() == file.absoluteFilePath()) {
            dialogs_.ShowMessage(failedAt(path, QStringLiteral("このファイルには今書き出しています。")));
            return std::nullopt;
        }
    if (file.exists() && !dialogs_.AskYesNo(
            QStringLiteral("「%1」は既にあります。置き換えますか ?").arg(TextRule::WithoutControls(file.fileName()))))
        return std::nullopt;
    return path;
}

// The plays in the order the coach chose them, the order changed in the
// book's dialog, then the save dialog; the plays are read at once, so the
// book is of the files as they were then.
void ExportCommands::RunBook()
{
    if (dialogs_.RaiseSaveDialog())
        return;
    const QString folder = ExportFolder(store_);
    const std::optional<QStringList> chosen =
        dialogs_.OpenFileNames(QStringLiteral("作戦ブックに入れるプレーを選択"), folder, QStringLiteral("TEXT File(*.txt)"));
    if (!chosen || chosen->isEmpty())
        return;
    ExportSettings remembered = RememberedSettings(ExportFormats::Book());
    BookDialog dialog(*chosen, DefaultBookTitle(*chosen), remembered.arrows, remembered.names, remembered.filledDefence,
                      dialogs_, folder, window_);
    if (dialog.exec() != QDialog::Accepted || dialog.Plays().isEmpty())
        return;
    remembered.arrows = dialog.Arrows();
    remembered.names = dialog.Names();
    remembered.filledDefence = dialog.FilledDefence();
    RememberSettings(remembered);
    BookSettings book;
    book.title = dialog.Title().isEmpty() ? DefaultBookTitle(dialog.Plays()) : dialog.Title();
    book.storyboard = remembered;
    const std::optional<QString> path =
        target(scene::FileNameFromTitle(book.title, ExportFormats::Book().extension), ExportFormats::Book());
    if (!path)
        return;
    // Each play read and let go here; the job reads each again as it paints it.
    auto plan = std::make_shared<const BookPlan>(PlanBook(dialog.Plays(), book));
    QStringList leftOut;
    for (int index : plan->unreadable)
        leftOut << UnreadableLine(plan->plays[index]);
    begin(
        *path,
        [&] {
            return std::make_unique<ExportJob>(
                [plan, path = *path](const auto &progress) { return WriteBook(*plan, path, progress); }, *path, window_);
        },
        leftOut);
}

void ExportCommands::begin(const QString &path, const std::function<std::unique_ptr<ExportJob>()> &make,
                           const QStringList &leftOut)
{
    try {
        jobs_.push_back(make());
    } catch (const std::system_error &e) {
        dialogs_.ShowMessage(failedAt(path, QStringLiteral("書き出しを始められませんでした (%1)。")
                                                .arg(QString::fromLocal8Bit(e.what()))));
        return;
    }
    ExportJob *job = jobs_.back().get();
    connect(job, &ExportJob::ended, this, [this, job, leftOut](const QString &failure) { end(job, failure, leftOut); });
    emit exportStarted(path);
}

// The job is let go of later: this runs inside its own timer's signal.
void ExportCommands::end(ExportJob *job, const QString &failure, const QStringList &leftOut)
{
    const auto found = std::find_if(jobs_.begin(), jobs_.end(), [job](const auto &j) { return j.get() == job; });
    if (found == jobs_.end())
        return;
    const QString path = job->Path();
    const bool cancelled = job->Cancelled();
    found->release()->deleteLater();
    jobs_.erase(found);
    if (!failure.isEmpty())
        dialogs_.ShowMessage(failedAt(path, failure));
    else if (!leftOut.isEmpty() && !cancelled && QFileInfo::exists(path))
        dialogs_.ShowMessage(QStringLiteral("読み込めなかったプレーは作戦ブックに入れませんでした（目次に書いてあります）。\n")
                             + leftOut.join(u'\n'));
    emit exportEnded(path, failure);
}

// Each job's destructor cancels it and waits until its temporary is gone.
void ExportCommands::cancelAll()
{
    // All are told to stop before the first is waited for, so they wind down side by side instead
    // of one after another.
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
            // A close event starts out accepted; ignoring it is what keeps the window open.
            event->ignore();
            return true;   // the window stays, and the exports go on
        }
        // No job is left after this, and the event goes on to the window.
        cancelAll();
    }
    return QObject::eventFilter(watched, event);
}
