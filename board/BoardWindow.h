#pragma once

class QMainWindow;

// What the menus ask of the board window, so that they know the play
// document and this, not the window's class: its menu bar and the parent
// of their dialogs, playback, and the choices that only the window shows.
class BoardWindow {
public:
    virtual QMainWindow &Window() = 0;
    virtual void StartPlayback(bool fromStart) = 0;
    virtual void StopPlayback() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetPlaybackSpeed(double framesPerSecond) = 0;
    virtual void SetPlaybackLoop(bool loop) = 0;
    virtual void SetShowMoves(bool on) = 0;
    virtual void SetShowPreviousFrame(bool on) = 0;
    // Whether dragging the player who has the ball moves the ball with him.
    virtual void SetBallWithHolder(bool on) = 0;

protected:
    ~BoardWindow() = default;
};
