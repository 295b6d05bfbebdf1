#pragma once

#include "document/FileCommands.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

class BoardWindow;
class Dialogs;
class FormTip;
class Play;
class QAction;
class QMenu;

// The board's menu bar: ﾌｧｲﾙ, 編集, 表示, 再生 and ﾍﾙﾌﾟ, their items and their
// shortcuts. Every item stops a running playback first, then asks the play
// document, the File commands or the window (through BoardWindow only).
class Menus : public QObject {
    Q_OBJECT
public:
    Menus(BoardWindow &window, Play &play, Dialogs &dialogs);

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
    // The board shows `frame`: "次のﾌﾚｰﾑよりｺﾋﾟｰ" and "フレームを後ろへ" are
    // unavailable at the last, "フレームを前へ" at the first.
    void FrameShown(int frame);
    // The 編集 menu's frame items (insert, delete, earlier, later), for the
    // strip of frames' context menu.
    QList<QAction *> FrameActions() const { return frameActions_; }
    // "+" at the strip's end: a copy of frame `last` after it.
    void ContinuePlay(int last);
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
    void createFrameItems(QMenu *edit);
    void insertFrame(int after);

    BoardWindow &window_;
    Play &play_;
    Dialogs &dialogs_;
    FileCommands files_;
    QList<QKeySequence> shortcuts_;
    QMenu *exportMenu_ = nullptr;
    QAction *restore_ = nullptr;
    QAction *nCopy_ = nullptr;
    QList<QAction *> frameActions_;
    QAction *earlier_ = nullptr;
    QAction *later_ = nullptr;
    QAction *present_ = nullptr;
    QAction *record_ = nullptr;
    FormTip *tips_ = nullptr;   // made at the first opening, kept for the run
};
