#pragma once

#include "scene/PlaybackClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QAction;
class QWidget;

// Plays the frames back: a timer at the screen's refresh rate asks the
// clock where the playback stands, and the window shows that moment. It
// changes nothing of the play. Esc stops it (the window's action
// "StopPlayback", available only while it plays).
class Playback : public QObject {
    Q_OBJECT
public:
    explicit Playback(QWidget *window);

    void Start(const scene::PlaybackPlan &plan, double refreshRate);
    // Ends a running playback at the frame being left.
    void Stop();
    bool IsPlaying() const { return timer_.isActive(); }

    // Seconds since the start; tests give their own.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

signals:
    void momentReached(int frame, double t);
    // Ended or stopped: the frame the board shows now.
    void finished(int frame);

private:
    void tick();

    QAction *stop_ = nullptr;
    QTimer timer_;
    QElapsedTimer started_;
    std::function<double()> clock_;
    scene::PlaybackPlan plan_;
    int frame_ = 1;
};
