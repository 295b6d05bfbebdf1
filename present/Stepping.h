#pragma once

#include "reading/PlayReading.h"
#include "scene/Composition.h"
#include "scene/Pose.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class FrameStore;

// Where a presentation stands and where it goes: the frame reached, a glide
// to another frame on the paths playback takes, playing on to the play's
// last frame, and the clock and timer that move a glide along.
class Stepping : public QObject {
    Q_OBJECT
public:
    Stepping(const FrameStore &store, int length, int startFrame, double secondsPerFrame, QObject *parent = nullptr);

    int Frame() const { return frame_; }
    std::optional<int> GlideTarget() const { return glide_ ? std::optional(glide_->to) : std::nullopt; }
    bool IsPlaying() const { return playing_; }
    double SecondsPerFrame() const { return secondsPerFrame_; }
    // The markers as they stand now.
    scene::Pose CurrentPose() const;
    // The picture now: the pose, who has the ball, the caption's frame and,
    // with `notation`, the moves from this frame to the next; during a
    // glide, faintly, the way still ahead.
    scene::PictureFrame Picture(bool notation) const;
    // The frame whose comment describes what is shown: during a glide the
    // earlier of its two frames, otherwise the one reached.
    int CaptionFrame() const;

    // A glide under way ends at once and playing stops.
    void Stop();
    // A glide one frame on (+1) or back (-1); false at either end.
    bool Step(int direction);
    // Plays from the frame reached (from frame 1 at the last frame) to the
    // last; false when the play has nothing to play.
    bool Play();
    // The two things that move the board, each also told by a signal; a
    // recording's replay gives them as they were told.
    void GlideTo(int frame, double start);
    void Reach(int frame);

    // Seconds on the clock; tests and replays give their own.
    double Now() const;
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // The timer ticks at `refreshRate`; each tick moves a glide along.
    void SetRefreshRate(double refreshRate);
    void Tick();

signals:
    void changed();
    void frameChanged(int frame);
    // A glide began at `start` on the clock.
    void glided(int to, double start);
    // The board stands at `frame`: a glide's end, or a jump.
    void reached(int frame);

private:
    struct Glide {
        int to = 1;
        double start = 0;
    };
    double progress() const;
    // How long the glide under way takes: longer for a run that would be
    // faster than a player runs (reading::GlideStretch).
    double glideSeconds() const;
    const reading::PlayReading &reading(int last) const;

    const FrameStore &store_;
    int length_ = 1;
    int frame_ = 1;
    double secondsPerFrame_ = 1;
    std::optional<Glide> glide_;
    bool playing_ = false;
    mutable std::optional<reading::PlayReading> reading_;
    QTimer timer_;
    QElapsedTimer started_;
    std::function<double()> clock_;
};
