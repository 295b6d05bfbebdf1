#pragma once

#include "document/FileCommands.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

class Dialogs;
class FormMAIN;
class FormTip;
class Play;
class QAction;
class QMenu;

// The board's menu bar: ﾌｧｲﾙ, 編集, 表示, 再生 and ﾍﾙﾌﾟ, their items and their
// shortcuts. Every item stops a running playback first, then asks the play
// document, the File commands or the window.
class Menus : public QObject {
    Q_OBJECT
public:
    Menus(FormMAIN &window, Play &play, Dialogs &dialogs);

    // The File menu's submenu "書き出し", empty here: the exports lie above
    // the board and fill it. Opening it stops a running playback.
    QMenu *ExportMenu() const { return exportMenu_; }
    // The items' shortcuts, which win over the text boxes' editing keys.
    const QList<QKeySequence> &Shortcuts() const { return shortcuts_; }
    FileCommands &Files() { return files_; }
    // The 再生 menu's last item, "プレゼンテーション" (F11): presenting lies
    // above the board.
    QAction *PresentAction() const { return present_; }
    // After it, "録音してプレゼンテーション" (Shift+F11): presenting with
    // the voice and the steps recorded, which also lies above the board.
    QAction *RecordAction() const { return record_; }
    // The board shows `frame`: "次のﾌﾚｰﾑよりｺﾋﾟｰ" is unavailable at the last.
    void FrameShown(int frame);
    // What "画像としてコピー" (Ctrl+Shift+C) does: the frame on the board as
    // a 1920 x 1080 PNG with captions, on the clipboard.
    void CopyFramePicture();

private:
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key,
                     const std::function<void()> &handler);
    QAction *addPlainItem(QMenu *menu, const char *name, const QString &caption, const std::function<void()> &handler);
    void createFileMenu();
    void createTemplateMenu(QMenu *file);
    void editNames();
    void createEditMenu();
    void createViewMenu();
    void createPlayMenu();
    void createHelpMenu();
    void restoreEarlier();

    FormMAIN &window_;
    Play &play_;
    Dialogs &dialogs_;
    FileCommands files_;
    QList<QKeySequence> shortcuts_;
    QMenu *exportMenu_ = nullptr;
    QAction *restore_ = nullptr;
    QAction *nCopy_ = nullptr;
    QAction *present_ = nullptr;
    QAction *record_ = nullptr;
    FormTip *tips_ = nullptr;   // made at the first opening, kept for the run
};
