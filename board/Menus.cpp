/*
 * Builds the board window's menu bar and turns its items into calls on the play, the files, the
 * window and the dialogs. The constructor does all the building and applies the saved settings on
 * the way, so that the board and the check marks agree from the start. Commands made by addItem
 * and addPlainItem stop a running playback before they act; the check items and the playback's own
 * items are wired separately and do not share that rule. Afterwards FrameShown has to be told
 * which frame is on the board, since some items depend on it.
 */
#include "board/Menus.h"

#include "board/BoardWindow.h"
#include "board/NamesDialog.h"
#include "plays/Templates.h"
#include "dialogs/Dialogs.h"
#include "dialogs/StartFolder.h"
#include "document/Play.h"
#include "help/FormAbout.h"
#include "help/FormTip.h"
#include "scene/FramePicture.h"
#include "scene/PlayText.h"
#include "settings/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardPaths>

#include <tuple>

namespace {

// The playback's speed and loop, in the program's settings.
double SavedPlaybackSpeed()
{
    const double speed = Settings::Text(QStringLiteral("Playback/Speed")).toDouble();
    // Text that is missing or no number reads as 0 and so gives 1, as does a number such as 3. The
    // result is one of the three speeds the menu offers, so one of its items can be checked.
    return speed == 0.5 || speed == 2 ? speed : 1;
}

void SavePlaybackSpeed(double speed)
{
    Settings::SetText(QStringLiteral("Playback/Speed"), QString::number(speed));
}

bool SavedPlaybackLoop()
{
    // Anything but "1" counts as off, a setting never written included.
    return Settings::Text(QStringLiteral("Playback/Loop")) == QLatin1String("1");
}

void SavePlaybackLoop(bool loop)
{
    Settings::SetText(QStringLiteral("Playback/Loop"), loop ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

// The main window becomes the parent and deletes this object with its other children.
Menus::Menus(BoardWindow &window, Play &play, Dialogs &dialogs)
    : QObject(&window.Window()), window_(window), play_(play), dialogs_(dialogs),
      // A coach's program folder is often not theirs to write in.
      files_(play, dialogs,
             ChooseStartFolder(QCoreApplication::applicationDirPath(),
                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)))
{
    // Each call appends its menu to the bar, so this order is the order on screen.
    createFileMenu();
    createEditMenu();
    createViewMenu();
    createPlayMenu();
    createHelpMenu();
}

QAction *Menus::addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key,
                        const std::function<void()> &handler)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // The list takes the key as given here and does not follow the action: a key added to an item
    // later must be appended by hand, as for Redo.
    shortcuts_.append(key);
    // Every command finds the board still: a running playback stops first.
    connect(action, &QAction::triggered, this, [this, handler] {
        // The handler is copied into the connection, so it may be a temporary at the caller. The
        // stop comes first because handlers read the current frame when they run.
        window_.StopPlayback();
        handler();
    });
    return action;
}

void Menus::createFileMenu()
{
    QMenu *file = window_.Window().menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ"));
    file->setObjectName(QStringLiteral("File"));
    // The letter in the brackets is plain text without an ampersand, so it shows the Ctrl key and
    // does not work as a menu mnemonic.
    addItem(file, "New", QStringLiteral("新規作成(N)"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { files_.New(); });
    addItem(file, "Load", QStringLiteral("読み込み(L)"), QKeySequence(Qt::CTRL | Qt::Key_L), [this] { files_.Load(); });
    addItem(file, "Save", QStringLiteral("保存(S)"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { files_.Save(); });
    createTemplateMenu(file);
    file->addSeparator();
    exportMenu_ = file->addMenu(QStringLiteral("書き出し(&E)"));
    exportMenu_->setObjectName(QStringLiteral("Export"));
    // No item is added here, so the stop that addItem gives a command is tied to the submenu's
    // opening instead.
    connect(exportMenu_, &QMenu::aboutToShow, this, [this] { window_.StopPlayback(); });
    file->addSeparator();
    restore_ = addItem(file, "Restore", QStringLiteral("前回の作業を復元(&R)"), QKeySequence(Qt::CTRL | Qt::Key_R),
                       [this] { restoreEarlier(); });
    // Another run may end while this one runs: look again at each opening.
    const auto offerRestore = [this] { restore_->setEnabled(play_.CanRestore()); };
    // Asked once now as well: Ctrl+R works without the menu ever being opened, and a disabled
    // action's key does nothing.
    offerRestore();
    connect(file, &QMenu::aboutToShow, this, offerRestore);
    // Ends the program without a question, as closing the window does.
    addItem(file, "Quit", QStringLiteral("終了(Q)"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { window_.Window().close(); });
}

void Menus::createEditMenu()
{
    QMenu *edit = window_.Window().menuBar()->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("Edit"));
    addItem(edit, "pCopy", QStringLiteral("前のﾌﾚｰﾑよりｺﾋﾟｰ(P)"), QKeySequence(Qt::CTRL | Qt::Key_P),
            [this] { play_.CopyFromPrevious(); });
    // Kept as a member for FrameShown, which switches it off on the last frame, where there is no
    // next one to copy from.
    nCopy_ = addItem(edit, "nCopy", QStringLiteral("次のﾌﾚｰﾑよりｺﾋﾟｰ(B)"), QKeySequence(Qt::CTRL | Qt::Key_B),
                     [this] { play_.CopyFromNext(); });
    addItem(edit, "Cls", QStringLiteral("現ﾌﾚｰﾑをｸﾘｱ(C)"), QKeySequence(Qt::CTRL | Qt::Key_C),
            [this] { play_.ClearFrame(); });
    edit->addSeparator();
    QUndoStack &history = play_.UndoHistory();
    QAction *undo = addItem(edit, "Undo", QStringLiteral("元に戻す(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                            [this] { play_.Undo(); });
    // The stack's signal comes only when the answer changes, so the state at the start has to be
    // set by hand. The same holds for Redo below.
    undo->setEnabled(history.canUndo());
    connect(&history, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    QAction *redo = addItem(edit, "Redo", QStringLiteral("やり直し(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                            [this] { play_.Redo(); });
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // setShortcuts replaces the whole list, so Ctrl+Y is passed again. It stays first and is
    // therefore the key the menu shows.
    redo->setShortcuts({redo->shortcut(), shiftZ});
    shortcuts_.append(shiftZ);
    redo->setEnabled(history.canRedo());
    connect(&history, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addSeparator();
    // Beside the specified items: the frame on the board as the PNG export
    // draws it at 1920 x 1080, for a slide or a chat. Ctrl+C stays "clear".
    addItem(edit, "CopyPicture", QStringLiteral("画像としてコピー(&I)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
            [this] { CopyFramePicture(); });

    edit->addSeparator();
    addPlainItem(edit, "Mirror", QStringLiteral("左右反転(&M)"), [this] { play_.MirrorLeftRight(); });
    addPlainItem(edit, "OtherHalf", QStringLiteral("反対側のコートへ(&O)"), [this] { play_.TurnToOtherHalf(); });
    addPlainItem(edit, "Names", QStringLiteral("選手名(&N)..."), [this] { editNames(); });
    createFrameItems(edit);
}

// The frames as a timeline, beside the specified items. Their keys are none
// the window or the comment box gives a meaning: Ctrl with Shift and a
// letter or a page key (the comment box's own Ctrl keys are its editing
// keys: Ctrl+V, X, K, Insert, the arrows, Home, End, Backspace, Delete).
void Menus::createFrameItems(QMenu *edit)
{
    edit->addSeparator();
    const int key = Qt::CTRL | Qt::SHIFT;
    // The items of a braced list are made from left to right, so the menu and frameActions_ have
    // the same order, and earlier_ and later_ are set on the way.
    frameActions_ = {
        addItem(edit, "InsertFrame", QStringLiteral("フレームを挿入(&F)"), QKeySequence(key | Qt::Key_I),
                [this] { insertFrame(play_.Store().CurrentFrame); }),
        addItem(edit, "DeleteFrame", QStringLiteral("フレームを削除(&D)"), QKeySequence(key | Qt::Key_D),
                [this] { play_.DeleteFrame(play_.Store().CurrentFrame); }),
        earlier_ = addItem(edit, "FrameEarlier", QStringLiteral("フレームを前へ(&E)"), QKeySequence(key | Qt::Key_PageUp),
                           [this] {
                               const int frame = play_.Store().CurrentFrame;
                               // Frame 3 goes to place 2; on the first frame nothing happens. The
                               // test stands here besides the disabling in FrameShown, so the move
                               // does not depend on the item's state being up to date.
                               if (frame > FrameStore::FirstFrame)
                                   play_.MoveFrame(frame, frame - 1);
                           }),
        later_ = addItem(edit, "FrameLater", QStringLiteral("フレームを後ろへ(&L)"), QKeySequence(key | Qt::Key_PageDown),
                         [this] {
                             const int frame = play_.Store().CurrentFrame;
                             // The limit is the store's last frame and not the play's length, so a
                             // move past the end of the play is still handed to MoveFrame.
                             if (frame < FrameStore::LastFrame)
                                 play_.MoveFrame(frame, frame + 1);
                         }),
    };
    edit->addSeparator();
    // Off until the coach switches it on: the specified drag moves one marker.
    QAction *holder = edit->addAction(QStringLiteral("ボールも一緒に動かす(&H)"));
    holder->setObjectName(QStringLiteral("BallWithHolder"));
    holder->setCheckable(true);
    const QString setting = QStringLiteral("Edit/BallWithHolder");
    // Set before the signal is connected, so restoring the mark does not write the setting back.
    // For the same reason the window has to be told by the call that follows.
    holder->setChecked(Settings::Text(setting) == QLatin1String("1"));
    window_.SetBallWithHolder(holder->isChecked());
    connect(holder, &QAction::toggled, this, [this, setting](bool on) {
        window_.SetBallWithHolder(on);
        Settings::SetText(setting, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void Menus::insertFrame(int after)
{
    // An empty answer means the frame went in; otherwise the answer is the reason, shown to the
    // user as it is.
    if (const QString why = play_.InsertFrame(after); !why.isEmpty())
        dialogs_.ShowMessage(why);
}

void Menus::ContinuePlay(int last)
{
    // This way in does not pass through addItem, so it stops the playback itself before the frames
    // change.
    window_.StopPlayback();
    insertFrame(last);
}

// An addition without a shortcut of its own.
QAction *Menus::addPlainItem(QMenu *menu, const char *name, const QString &caption, const std::function<void()> &handler)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // The action is returned as addItem does, so that a caller can add to it: the template items
    // attach their path as data.
    connect(action, &QAction::triggered, this, [this, handler] {
        window_.StopPlayback();
        handler();
    });
    return action;
}

// The ready-made plays, looked up at the first opening: the submenu lists
// them by the names they give themselves.
void Menus::createTemplateMenu(QMenu *file)
{
    QMenu *menu = file->addMenu(QStringLiteral("テンプレートから新規作成(&T)"));
    menu->setObjectName(QStringLiteral("Templates"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        window_.StopPlayback();
        // Filled once and then kept, so a template added while the program runs is not listed. The
        // line for "none found" counts as filling too, and the search is not repeated after it.
        if (!menu->isEmpty())
            return;
        const QList<templates::Template> found = templates::Find(QCoreApplication::applicationDirPath());
        // The path is copied into the handler because the list found is gone when this opening
        // ends. The items share one object name; the path in their data tells them apart.
        for (const templates::Template &t : found)
            addPlainItem(menu, "Template", t.label, [this, path = t.path] {
                if (const QString why = play_.NewFromTemplate(path); !why.isEmpty())
                    dialogs_.ShowMessage(why);
            })->setData(t.path);
        if (found.isEmpty())
            menu->addAction(QStringLiteral("（テンプレートが見つかりません）"))->setEnabled(false);
    });
}

void Menus::editNames()
{
    // The names are taken from the first frame whichever frame is on the board. Leaving the dialog
    // any other way than by accepting it makes no call on the play.
    NamesDialog dialog(PlayNames::Of(play_.Store().Frames(FrameStore::FirstFrame)), dialogs_, &window_.Window());
    if (dialog.exec() == QDialog::Accepted)
        play_.SetNames(dialog.Names());
}

void Menus::CopyFramePicture()
{
    const FrameStore &store = play_.Store();
    scene::StillPicture still;
    // The picture is drawn from the store and not taken from the window, so what the view menu
    // adds to the board is not passed on. Fields not set here keep their defaults.
    still.frame = store.CurrentFrame;
    still.title = scene::PlayTitle(store);
    QGuiApplication::clipboard()->setImage(scene::StillPictureImage(store, still));
}

// What the board shows besides the play, each a check item kept in the
// settings and off until the coach asks: nothing of it reaches the file or
// an export.
void Menus::createViewMenu()
{
    QMenu *view = window_.Window().menuBar()->addMenu(QStringLiteral("表示(&V)"));
    view->setObjectName(QStringLiteral("View"));
    // One helper serves both items: the member function pointer says which of the window's setters
    // the item drives. A toggle leaves a running playback alone.
    const auto addToggle = [this, view](const char *name, const QString &caption, Qt::Key key, const QString &setting,
                                        void (BoardWindow::*show)(bool)) {
        QAction *action = view->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(QKeySequence(key));
        shortcuts_.append(action->shortcut());
        action->setCheckable(true);
        const bool on = Settings::Text(setting) == QLatin1String("1");
        // The window is told the state even when it is off, and before the connection is made, so
        // starting up writes no setting.
        action->setChecked(on);
        (window_.*show)(on);
        // This signal also comes when code changes the check mark, unlike triggered, so board and
        // setting follow either way.
        connect(action, &QAction::toggled, this, [this, setting, show](bool checked) {
            (window_.*show)(checked);
            Settings::SetText(setting, checked ? QStringLiteral("1") : QStringLiteral("0"));
        });
        return action;
    };
    // How a coach reads a diagram: where the players stand, arrows for what
    // they do next, the comment saying what those arrows are.
    QAction *moves = addToggle("ShowMoves", QStringLiteral("動きを表示(&A)"), Qt::Key_F6, QStringLiteral("View/Moves"),
                               &BoardWindow::SetShowMoves);
    const QString movesTip = QStringLiteral("今のフレームの位置から次のフレームまでの動きを描きます。"
                                            "コメントにはその動きを書きます。最後のフレームからは描きません。");
    moves->setStatusTip(movesTip);
    moves->setToolTip(movesTip);
    // A menu does not show its actions' tool tips unless told to.
    view->setToolTipsVisible(true);
    addToggle("ShowPreviousFrame", QStringLiteral("前のフレームを表示(&G)"), Qt::Key_F7,
              QStringLiteral("View/PreviousFrame"), &BoardWindow::SetShowPreviousFrame);
}

void Menus::createPlayMenu()
{
    // Applied here because the check marks set further down do not reach the window: the speed
    // items answer only to being chosen, and the loop item is connected after its mark is set.
    window_.SetPlaybackSpeed(SavedPlaybackSpeed());
    window_.SetPlaybackLoop(SavedPlaybackLoop());

    QMenu *play = window_.Window().menuBar()->addMenu(QStringLiteral("再生(&P)"));
    play->setObjectName(QStringLiteral("Play"));
    // F5 also stops a running playback; these items leave it running until they decide.
    const auto addPlayItem = [this, play](const char *name, const QString &caption, const QKeySequence &key) {
        QAction *action = play->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        // An item without a key, such as Loop, adds an empty sequence, so whoever goes through
        // shortcuts_ has to expect one.
        shortcuts_.append(key);
        return action;
    };
    connect(addPlayItem("PlayFromHere", QStringLiteral("再生(&P)"), QKeySequence(Qt::Key_F5)), &QAction::triggered,
            this, [this] { window_.IsPlaying() ? window_.StopPlayback() : window_.StartPlayback(false); });
    // Starts over even while a playback runs: there is no test and no stop before the call, unlike
    // F5.
    connect(addPlayItem("PlayFromStart", QStringLiteral("最初から再生(&B)"), QKeySequence(Qt::SHIFT | Qt::Key_F5)),
            &QAction::triggered, this, [this] { window_.StartPlayback(true); });

    QMenu *speed = play->addMenu(QStringLiteral("速度"));
    speed->setObjectName(QStringLiteral("Speed"));
    // A group is exclusive by default, so checking one speed unchecks the other two. The submenu
    // owns it.
    auto *speeds = new QActionGroup(speed);
    const double saved = SavedPlaybackSpeed();
    for (const auto &[name, caption, value] : {std::tuple{"Speed05", "0.5×", 0.5}, {"Speed1", "1×", 1.0}, {"Speed2", "2×", 2.0}}) {
        QAction *action = speed->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        // Comparing for equality is sound here: 0.5, 1 and 2 are exact as doubles, and the saved
        // speed is one of them.
        action->setChecked(value == saved);
        speeds->addAction(action);
        // The value is copied into the handler, which outlives the loop's variable. Choosing the
        // speed already checked just sets and saves it again.
        connect(action, &QAction::triggered, this, [this, value = value] {
            window_.SetPlaybackSpeed(value);
            SavePlaybackSpeed(value);
        });
    }
    QAction *loop = addPlayItem("Loop", QStringLiteral("繰り返し(&L)"), {});
    loop->setCheckable(true);
    loop->setChecked(SavedPlaybackLoop());
    connect(loop, &QAction::toggled, this, [this](bool on) {
        window_.SetPlaybackLoop(on);
        SavePlaybackLoop(on);
    });
    present_ = addPlayItem("Present", QStringLiteral("プレゼンテーション(&S)"), QKeySequence(Qt::Key_F11));
    // Slots run in the order they were connected, so one connected directly to this action later
    // finds the playback stopped. The recording item below works alike.
    connect(present_, &QAction::triggered, this, [this] { window_.StopPlayback(); });
    record_ = addPlayItem("RecordPresent", QStringLiteral("録音してプレゼンテーション(&R)"),
                          QKeySequence(Qt::SHIFT | Qt::Key_F11));
    connect(record_, &QAction::triggered, this, [this] { window_.StopPlayback(); });
}

void Menus::createHelpMenu()
{
    QMenu *help = window_.Window().menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ"));
    help->setObjectName(QStringLiteral("Help"));
    addItem(help, "HowUse", QStringLiteral("使い方について(H)"), QKeySequence(Qt::CTRL | Qt::Key_H), [this] {
        // Made at the first use and kept for the next, whereas the About box below is made anew
        // each time and gone when it closes.
        if (!tips_)
            tips_ = new FormTip(&window_.Window(), QCoreApplication::applicationDirPath() + QStringLiteral("/TIPOFDAY.TXT"), &dialogs_);
        tips_->ShowModal();
    });
    addItem(help, "About", QStringLiteral("作戦ボードについて(A)"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
        FormAbout about(&window_.Window(), dialogs_);
        about.exec();
    });
}

void Menus::FrameShown(int frame)
{
    // On frame 1 only the move to an earlier place is off; on the last frame the copy from the
    // next and the move to a later place are. Their keys go off with them.
    nCopy_->setEnabled(frame < FrameStore::LastFrame);
    later_->setEnabled(frame < FrameStore::LastFrame);
    earlier_->setEnabled(frame > FrameStore::FirstFrame);
}

void Menus::restoreEarlier()
{
    files_.Restore();
    // Asked again at once, because the next Ctrl+R may come without the menu being opened in
    // between.
    restore_->setEnabled(play_.CanRestore());
}
