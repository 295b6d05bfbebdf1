#include "present/Stepping.h"

#include "model/FrameStore.h"
#include "scene/Moment.h"
#include "scene/PlaybackClock.h"

#include <QThread>

#include <algorithm>
#include <cmath>

Stepping::Stepping(const FrameStore &store, int length, int startFrame, double secondsPerFrame, QObject *parent)
    : QObject(parent), store_(store), length_(length),
      frame_(std::clamp(startFrame, FrameStore::FirstFrame, FrameStore::LastFrame)),
      secondsPerFrame_(secondsPerFrame > 0 ? secondsPerFrame : 1)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Stepping::Tick);
    SetRefreshRate(60);
    started_.start();
}

void Stepping::SetRefreshRate(double refreshRate)
{
    const double rate = refreshRate > 1 ? refreshRate : 60;
    timer_.setInterval(std::max(1, static_cast<int>(std::lround(1000 / rate))));
}

double Stepping::Now() const
{
    return clock_ ? clock_() : started_.nsecsElapsed() / 1e9;
}

double Stepping::glideSeconds() const
{
    if (!glide_)
        return secondsPerFrame_;
    const int from = std::min(frame_, glide_->to);
    return secondsPerFrame_ * reading(from + 1).GlideStretch(from);
}

double Stepping::progress() const
{
    return glide_ ? std::clamp((Now() - glide_->start) / glideSeconds(), 0.0, 1.0) : 0.0;
}

const reading::PlayReading &Stepping::reading(int last) const
{
    // As playback reads it: up to L, or to the frame a glide beyond L goes
    // to, so that a move within the play always takes the same path.
    const int upTo = std::min(std::max(last, length_), int(FrameStore::LastFrame));
    if (!reading_ || reading_->last() != upTo)
        reading_.emplace(store_, 1, upTo);
    return *reading_;
}

scene::Pose Stepping::CurrentPose() const
{
    if (!glide_)
        return scene::PoseOf(store_.Frames(frame_));
    // Backwards is the forward glide run the other way, so that both pass
    // the same places.
    const int from = std::min(frame_, glide_->to);
    const double t = glide_->to > frame_ ? progress() : 1 - progress();
    return scene::PoseAt(reading(from + 1), from, t);
}

scene::PictureFrame Stepping::Picture(bool notation) const
{
    const int from = glide_ ? std::min(frame_, glide_->to) : frame_;
    const double t = !glide_ ? 0 : glide_->to > frame_ ? progress() : 1 - progress();
    // After L the play has no moves to draw.
    scene::PictureFrame picture = scene::FrameAt(reading(from + 1), store_, from, t, notation && from < length_);
    picture.pose = CurrentPose();
    picture.frameNumber = CaptionFrame();
    picture.comment = store_.Frames(picture.frameNumber).GetComment();
    return picture;
}

// A frame's comment describes the moves out of it: a glide shows the
// comment of the frame it leaves going forwards (the earlier of the two),
// backwards too, since it is that move run the other way.
int Stepping::CaptionFrame() const
{
    return glide_ ? std::min(frame_, glide_->to) : frame_;
}

void Stepping::Tick()
{
    if (!glide_) {
        timer_.stop();
        return;
    }
    const double end = glide_->start + glideSeconds();
    if (Now() < end) {
        emit changed();
        return;
    }
    Reach(glide_->to);
    if (playing_ && frame_ < length_) {
        // From the moment the last glide ended, not from this tick, so that
        // a long play keeps its pace.
        GlideTo(frame_ + 1, end);
    } else {
        playing_ = false;
        timer_.stop();
    }
    emit changed();
}

void Stepping::Reach(int frame)
{
    glide_.reset();
    const bool moved = frame != frame_;
    frame_ = frame;
    emit reached(frame);
    if (moved)
        emit frameChanged(frame);
}

void Stepping::GlideTo(int frame, double start)
{
    glide_ = Glide{frame, start};
    emit glided(frame, start);
    // A replay on a thread of its own moves by its own clock, not a timer.
    if (!timer_.isActive() && thread() == QThread::currentThread() && QThread::currentThread()->eventDispatcher())
        timer_.start();
}

void Stepping::Stop()
{
    if (glide_)
        Reach(glide_->to);
    playing_ = false;
    timer_.stop();
}

bool Stepping::Step(int direction)
{
    if (direction > 0 ? frame_ >= length_ : frame_ <= FrameStore::FirstFrame)
        return false;
    GlideTo(frame_ + (direction > 0 ? 1 : -1), Now());
    return true;
}

bool Stepping::Play()
{
    if (length_ <= 1)
        return false;
    const int from = scene::PlaybackStart(frame_, length_);
    if (from != frame_)
        Reach(from);
    playing_ = true;
    GlideTo(frame_ + 1, Now());
    return true;
}
