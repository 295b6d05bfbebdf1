#pragma once

#include "board/History.h"
#include "scene/PlayReading.h"

#include <QImage>
#include <QMainWindow>
#include <QUndoStack>

#include <array>
#include <memory>
#include <optional>

class ClassFrame;
class CommentBox;
class Dialogs;
class FileCommands;
class FormTip;
class FrameStore;
class MarkerBox;
class NumberLabel;
class Playback;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class Recovery;

// The tactics board: the court with the markers, the frame panel and the
// menus. The window shows the frame store and writes every edit into the
// current frame at once; it never holds a copy of the play.
class FormMAIN : public QMainWindow {
    Q_OBJECT
public:
    // The window is complete, showing frame 1 of a fresh play, before it is
    // first shown.
    FormMAIN(FrameStore &store, Dialogs &dialogs, QWidget *parent = nullptr);
    ~FormMAIN() override;

    // Shows Frames(CurrentFrame), CurrentFrame being set from the scroll bar.
    void RefreshFrameView();
    // How start-up and the File commands make a frame current: the board is
    // redrawn exactly once.
    void MakeFrameCurrent(int frame);

    // Loads a play file as the load command does after its dialog.
    void LoadPlay(const QString &path);

    // Plays from the current frame to the play's last frame (from frame 1
    // when nothing is left), or from frame 1; a running playback stops.
    void StartPlayback(bool fromStart);
    void StopPlayback();
    // Shows the moment t (0..1) on the way from `frame` to the next, as a
    // playback does at each tick: the markers glide, the panel shows `frame`.
    void ShowMoment(int frame, double t);

    // The File menu's submenu "書き出し", empty here: the exports lie above
    // the board and fill it. Opening it stops a running playback.
    QMenu *ExportMenu() const { return exportMenu_; }

    // The Play menu's last item, "プレゼンテーション" (F11), which the board
    // only offers: presenting lies above the board. It stops a playback.
    QAction *PresentAction() const { return present_; }
    // Playback's pace, which presenting glides at too.
    double SecondsPerFrame() const { return 1 / speed_; }

    // The background image that holds the court's circles and arcs.
    const QImage &Background() const { return background_; }

    // The play's undo history: one step per drag, turn, run of typing, Edit
    // command, new play, load and restore.
    QUndoStack &UndoHistory() { return history_; }
    static constexpr int UndoLimit = 1000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class ClientArea;
    using Team = History::Kind;

    void createControls();
    void createMenus();
    void createPlayMenu();
    void setTooltips();
    void showFileName();
    void DrawCourt();

    void TextComments_Change();
    void editFrame(const QString &what, void (FrameStore::*operation)());
    void markSaved();
    void restoreEarlier();

    void Marker_MouseDown(float x, float y);
    void Marker_MouseMove(MarkerBox *marker, Team team, int index, float x, float y);
    void Marker_MouseUp();
    void Number_Click(Team team, int index);

    static int LimitX(int value);
    static int LimitY(int value);

    FrameStore &store_;
    Dialogs &dialogs_;
    std::unique_ptr<FileCommands> fileCommands_;
    FormTip *tips_ = nullptr;   // made at the first opening, kept for the run
    QImage background_;

    ClientArea *client_ = nullptr;
    std::array<MarkerBox *, 5> PictureRED{};
    std::array<MarkerBox *, 5> PictureBLK{};
    MarkerBox *PictureBall = nullptr;
    std::array<NumberLabel *, 5> TextRED{};
    std::array<NumberLabel *, 5> TextBLK{};
    QFrame *Frame1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TextFrameNum = nullptr;
    QScrollBar *HScrollFrame = nullptr;
    CommentBox *TextComments = nullptr;
    QAction *nCopy = nullptr;
    QAction *stopPlayback_ = nullptr;
    QMenu *exportMenu_ = nullptr;
    QAction *present_ = nullptr;
    Playback *playback_ = nullptr;
    int playbackFrame_ = 0;       // the frame whose texts the panel shows during playback
    double speed_ = 1;            // frames a second
    bool loop_ = false;
    QList<QKeySequence> windowShortcuts_;

    // The window owns the history beside the store it edits: the store is
    // plain data in model/, which knows no Qt Gui; the window makes every
    // step, and lives exactly as long as the play it edits.
    QUndoStack history_;
    History::View view_{store_, [this](int frame) { MakeFrameCurrent(frame); }, [this] { showFileName(); }};
    // The play before a new play or a load replaces it, while the command runs.
    std::optional<History::PlaySnapshot> playBefore_;
    // The play as playback reads it, made when a playback starts.
    std::optional<scene::PlayReading> motion_;
    // After the history: it asks the history whether the play is saved, up
    // to its last write when the window goes.
    std::unique_ptr<Recovery> recovery_;
    QAction *restore_ = nullptr;
    int dragRun_ = 0;        // counts drags: each is one step
    int commentRun_ = 0;     // counts refreshes: typing after one is a new step
    bool refreshing_ = false;

    bool Dragging = false;
    float DragOriginX = 0;
    float DragOriginY = 0;
};
