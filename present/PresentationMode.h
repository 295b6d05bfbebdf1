#pragma once

#include "present/PresenterView.h"
#include "present/PresentingView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class FrameStore;
class Play;
class Presentation;
class QAction;
class QKeyEvent;
class QScreen;
class QWidget;

// Presenting a play, a view of the play document: the team's picture full screen and, when the computer
// has a second screen, the presenter's view full screen on the board's
// screen. Both windows take the keys. It only reads the play; at the end it
// says which frame was reached, for the board to show.
class PresentationMode : public QObject {
    Q_OBJECT
public:
    // What presenting needs of the board: its window, whose screen is the
    // coach's; the menu item that starts presenting at the current frame;
    // playback's pace; and how it shows the frame reached at the end.
    struct Board {
        QWidget *window = nullptr;
        QAction *item = nullptr;
        std::function<double()> secondsPerFrame;
        std::function<void(int)> showFrame;
    };

    PresentationMode(const Play &play, Board board, QObject *parent = nullptr);
    ~PresentationMode() override;

    // From `frame`, gliding `secondsPerFrame` from one frame to the next.
    // Nothing happens while presenting already.
    void Start(int frame, double secondsPerFrame);
    // Ends presenting at the frame reached (a glide under way is finished).
    void End();
    bool IsPresenting() const;

    Presentation *Session() const { return session_.get(); }
    PresentingView *TeamView() const { return team_; }
    PresenterView *CoachView() const { return coach_; }

    // Where S saves the screen; the documents folder unless set.
    void SetPictureFolder(const QString &folder) { pictureFolder_ = folder; }
    // Saves the team's picture as it stands, strokes included, as a PNG
    // named from the title and the frame; returns the path, or nothing with
    // the reason in the session's note.
    QString SaveScreen();

signals:
    void ended(int frame);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(const QKeyEvent &key);
    // Each window on its screen, again whenever a screen comes or goes.
    void placeWindows();
    QScreen *coachScreen() const;
    QScreen *teamScreen() const;

    const FrameStore &store_;
    QPointer<QWidget> board_;
    Board offered_;
    std::unique_ptr<Presentation> session_;
    QPointer<PresentingView> team_;
    QPointer<PresenterView> coach_;
    QString pictureFolder_;
    bool ending_ = false;
};
