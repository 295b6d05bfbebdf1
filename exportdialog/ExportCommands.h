#pragma once

#include "export/ExportSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class ExportJob;
class FrameStore;
class Play;
class QAction;
class QMenu;
class QWidget;

// The items of the File menu's export submenu, one per format: the format's
// dialog, the save dialog, the question before replacing a file, then the
// export on a worker thread. A failure is shown here, once, through Dialogs;
// a cancel shows nothing. One export runs at a time; destroying the
// commands cancels a running one and waits for it.
class ExportCommands : public QObject {
    Q_OBJECT
public:
    // `window` owns the dialogs; `play` is the play on the board.
    ExportCommands(QMenu *menu, const Play &play, Dialogs &dialogs, QWidget *window);
    ~ExportCommands() override;

    // What an item does.
    void Run(ExportSettings::Format format);
    // "作戦ブック (PDF)": several play files into one playbook (export/Book.h).
    void RunBook();
    // The running export, or null.
    ExportJob *Running() const { return job_.get(); }

signals:
    void exportStarted(const QString &path);
    // Failure empty: the file is complete, or the export was cancelled.
    void exportEnded(const QString &path, const QString &failure);

private:
    std::optional<QString> target(const QString &name, ExportSettings::Format format);
    void begin(const QString &path, const std::function<std::unique_ptr<ExportJob>()> &make);
    void end(const QString &failure);

    const FrameStore &store_;
    Dialogs &dialogs_;
    QPointer<QWidget> window_;
    QList<QPointer<QAction>> items_;
    std::unique_ptr<ExportJob> job_;
    QStringList leftOut_;   // the book's plays that did not read
};
