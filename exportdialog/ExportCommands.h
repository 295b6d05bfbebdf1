#pragma once

#include "export/ExportSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dialogs;
class ExportJob;
class FrameStore;
class Play;
class QAction;
class QMenu;
class QWidget;

// The items of the File menu's export submenu, one per format: the format's
// dialog, the save dialog, the question before replacing a file, then the
// export on a worker thread, on a copy of the play as it is then. A failure
// is shown here, once, through Dialogs; a cancel shows nothing. Exports run
// beside each other, each with its row in the board's side window, while the board is
// edited, played and saved. Closing the window while one runs asks first;
// destroying the commands cancels the running ones and waits for them.
class ExportCommands : public QObject {
    Q_OBJECT
public:
    // `window` owns the dialogs; `play` is the play on the board.
    ExportCommands(QMenu *menu, const Play &play, Dialogs &dialogs, QWidget *window);
    ~ExportCommands() override;

    // What an item does.
    void Run(const ExportFormat &format);
    // "作戦ブック (PDF)": several play files into one playbook (export/Book.h).
    void RunBook();
    // The narrated video of the recording in `folder` (narration/), after
    // presenting with a recording ends: save it, keep only the recording,
    // or discard the recording. `problems`: what the recording lacks.
    void RunNarration(const QString &folder, const QStringList &problems = {});
    // "録音からナレーション付き動画": a kept recording's folder chosen, in
    // the play's folder, then RunNarration on it.
    void RunRecording();
    // The export started first of those running, or null.
    ExportJob *Running() const { return jobs_.empty() ? nullptr : jobs_.front().get(); }
    const std::vector<std::unique_ptr<ExportJob>> &RunningJobs() const { return jobs_; }

    // What closing the window asks while an export runs.
    static QString QuitQuestion() { return QStringLiteral("書き出し中です。中止して終了しますか ?"); }

signals:
    void exportStarted(const QString &path);
    // Failure empty: the file is complete, or the export was cancelled.
    void exportEnded(const QString &path, const QString &failure);

protected:
    // The window's close: asked through Dialogs while an export runs.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<QString> target(const QString &name, const ExportFormat &format);
    // `leftOut`: the book's plays that did not read, said when it is written.
    void begin(const QString &path, const std::function<std::unique_ptr<ExportJob>()> &make,
               const QStringList &leftOut = {});
    void end(ExportJob *job, const QString &failure, const QStringList &leftOut);
    void cancelAll();

    const FrameStore &store_;
    Dialogs &dialogs_;
    QPointer<QWidget> window_;
    std::vector<std::unique_ptr<ExportJob>> jobs_;
};
