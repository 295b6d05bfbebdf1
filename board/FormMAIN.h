#pragma once

#include "board/BoardNotation.h"
#include "board/BoardWindow.h"
#include "document/History.h"
#include "board/Glide.h"

#include <QImage>
#include <QMainWindow>

#include <array>
#include <bitset>
#include <memory>
#include <optional>

class ClassFrame;
class ClientArea;
class CommentBox;
class Dialogs;
class FrameStore;
class FrameStrip;
class MarkerBox;
class Menus;
class NumberLabel;
class Play;
class Playback;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class FrameScrollBar;
namespace scene {
struct Pose;
}

// The tactics board: the court with the markers, the frame panel and the
// menus (board/Menus). The window is a view of the play document: it shows
// its frame store and hands every edit to it at once; it never holds a copy
// of the play. Beside the specified controls: a strip of the play's frames
// below the comment box, and markers moved as a group (board/MarkerMoves.cpp).
class FormMAIN : public QMainWindow, public BoardWindow {
    Q_OBJECT
public:
    // The window is complete, showing frame 1 of a fresh play, before it is
    // first shown.
    FormMAIN(Play &play, Dialogs &dialogs, QWidget *parent = nullptr);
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
    void StartPlayback(bool fromStart) override;
    void StopPlayback() override;
    bool IsPlaying() const override;
    // The 再生 menu's choices: frames a second, and whether the play loops.
    void SetPlaybackSpeed(double framesPerSecond) override { speed_ = framesPerSecond; }
    void SetPlaybackLoop(bool loop) override { loop_ = loop; }
    // Shows the moment t (0..1) on the way from `frame` to the next, as a
    // playback does at each tick: the markers glide, the panel shows `frame`.
    void ShowMoment(int frame, double t);
    // The 表示 menu's items: the moves from the frame shown to the next, and
    // the frame before faintly. Only the window shows them.
    void SetShowMoves(bool on) override;
    void SetShowPreviousFrame(bool on) override;
    // 編集 ▸ "ボールも一緒に動かす": dragging the player who has the ball moves
    // it with him, and the ball dropped onto a player is his.
    void SetBallWithHolder(bool on) override { ballWithHolder_ = on; }
    QMainWindow &Window() override { return *this; }

    // The markers chosen to move together: 0..4 red 1..5, 5..9 black 1..5,
    // 10 the ball (reading/Notation.h's order).
    using Selection = std::bitset<11>;
    const Selection &Selected() const { return selection_; }

    // The File menu's submenu "書き出し", empty here: the exports lie above
    // the board and fill it. Opening it stops a running playback.
    QMenu *ExportMenu() const;

    // The Play menu's last item, "プレゼンテーション" (F11), which the board
    // only offers: presenting lies above the board. It stops a playback.
    QAction *PresentAction() const;
    // "録音してプレゼンテーション" (Shift+F11), after it.
    QAction *RecordAction() const;
    // Playback's pace, which presenting glides at too.
    double SecondsPerFrame() const { return 1 / speed_; }

    // The background image that holds the court's circles and arcs.
    const QImage &Background() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Team = History::Kind;

    void createControls();
    void setTooltips();
    void showFileName();
    void DrawCourt();
    void showPose(const scene::Pose &pose);
    void showNotation();

    void TextComments_Change();

    void Marker_MouseDown(int marker, float x, float y, Qt::KeyboardModifiers keys);
    void Marker_MouseMove(MarkerBox *marker, Team team, int index, float x, float y);
    void Marker_MouseUp();
    void Number_Click(Team team, int index);
    void showFacing(Team team, int index);

    // board/MarkerMoves.cpp: what a coach adds to the specified drag.
    static Team teamOf(int marker);
    MarkerBox *markerBox(int marker) const;
    void place(int marker, float left, float top);
    void startCarrying(int marker);
    static QPointF groupStep(const QList<QPointF> &starts, QPointF wanted);
    QPointF carriedStep(QPointF wanted) const;
    std::optional<int> holderNow() const;
    void giveBallOnDrop();
    void Number_MouseDown(NumberLabel *label, float x, float y);
    void Number_MouseMove(NumberLabel *label, float x, float y);
    void Number_MouseUp();
    void Marker_Wheel(Team team, int index, int steps);
    void selectInside(const QRect &band, bool add);
    void setSelection(const Selection &selection);
    void showSelection();
    bool courtKey(QKeyEvent *key);
    void nudge(float dx, float dy);

    static int LimitX(int value);
    static int LimitY(int value);

    Play &play_;
    FrameStore &store_;   // the play's
    Dialogs &dialogs_;
    Menus *menus_ = nullptr;

    ClientArea *client_ = nullptr;
    std::array<MarkerBox *, 5> PictureRED{};
    std::array<MarkerBox *, 5> PictureBLK{};
    MarkerBox *PictureBall = nullptr;
    std::array<NumberLabel *, 5> TextRED{};
    std::array<NumberLabel *, 5> TextBLK{};
    QFrame *Frame1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TextFrameNum = nullptr;
    FrameScrollBar *HScrollFrame = nullptr;
    CommentBox *TextComments = nullptr;
    Playback *playback_ = nullptr;
    int playbackFrame_ = 0;       // the frame whose texts the panel shows during playback
    Glide glide_;
    BoardNotation notation_;
    double speed_ = 1;            // frames a second
    bool loop_ = false;
    int dragRun_ = 0;        // counts drags: each is one step
    int commentRun_ = 0;     // counts refreshes: typing after one is a new step
    bool refreshing_ = false;

    FrameStrip *strip_ = nullptr;
    Selection selection_;
    bool ballWithHolder_ = false;
    // A drag beside the specified one: the markers carried with the pressed
    // one, from where each stood when the button went down.
    struct Carried {
        int marker;
        float left;
        float top;
    };
    QList<Carried> carried_;
    int pressed_ = 0;            // the marker a button went down on
    float pressLeft_ = 0;
    float pressTop_ = 0;
    Qt::KeyboardModifiers pressKeys_;
    bool movedInDrag_ = false;
    int nudgeRun_ = -1;          // the drag number of the arrow keys' run
    // A press on a number label that lies over the ball: moving on drags
    // the ball; a click turns the player as ever.
    bool labelOverBall_ = false;
    bool labelDragsBall_ = false;
    QPointF labelPress_;

    bool Dragging = false;
    float DragOriginX = 0;
    float DragOriginY = 0;
};
