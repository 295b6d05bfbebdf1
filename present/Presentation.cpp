#include "present/Presentation.h"

#include "model/FrameStore.h"
#include "scene/Moment.h"
#include "scene/PlayLength.h"
#include "scene/PlaybackClock.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Enough for any frame number.
constexpr int MaxDigits = 3;
// Long enough to type a number, short enough that a 1 typed to choose the
// red pen does not wait for an Enter minutes later.
constexpr int TypedMilliseconds = 4000;
constexpr int NoteMilliseconds = 6000;

// The file's name without folder and extension; an unsaved play's is 作戦.
QString TitleOf(const FrameStore &store)
{
    if (store.DataFileName == FrameStore::DefaultFileName)
        return QStringLiteral("作戦");
    const QString title = QFileInfo(store.DataFileName).completeBaseName();
    return title.isEmpty() ? QStringLiteral("作戦") : title;
}

} // namespace

Presentation::Presentation(const FrameStore &store, int startFrame, double secondsPerFrame, QObject *parent)
    : QObject(parent), store_(store), title_(TitleOf(store)), length_(scene::PlayLength(store)),
      frame_(std::clamp(startFrame, FrameStore::FirstFrame, FrameStore::LastFrame)),
      secondsPerFrame_(secondsPerFrame > 0 ? secondsPerFrame : 1)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Presentation::Tick);
    SetRefreshRate(60);
    started_.start();
    for (auto [timer, text] : {std::pair{&typedTimer_, &typed_}, std::pair{&noteTimer_, &note_}}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, text = text] {
            text->clear();
            emit changed();
        });
    }
    typedTimer_.setInterval(TypedMilliseconds);
    noteTimer_.setInterval(NoteMilliseconds);
}

void Presentation::SetNote(const QString &note)
{
    note_ = note;
    noteTimer_.start();
    emit changed();
}

void Presentation::SetRefreshRate(double refreshRate)
{
    const double rate = refreshRate > 1 ? refreshRate : 60;
    timer_.setInterval(std::max(1, static_cast<int>(std::lround(1000 / rate))));
}

double Presentation::now() const
{
    return clock_ ? clock_() : started_.nsecsElapsed() / 1e9;
}

scene::Pose Presentation::CurrentPose() const
{
    const ClassFrame &here = store_.Frames(frame_);
    if (!glide_)
        return scene::PoseOf(here);
    const double t = std::clamp((now() - glide_->start) / secondsPerFrame_, 0.0, 1.0);
    const ClassFrame &there = store_.Frames(glide_->to);
    // Backwards is the forward glide run the other way, so that both pass
    // the same places.
    return glide_->to > frame_ ? scene::Between(here, there, t) : scene::Between(there, here, 1 - t);
}

int Presentation::CaptionFrame() const
{
    if (glide_ && now() - glide_->start >= secondsPerFrame_ / 2)
        return glide_->to;
    return frame_;
}

void Presentation::Tick()
{
    if (!glide_) {
        timer_.stop();
        return;
    }
    const double end = glide_->start + secondsPerFrame_;
    if (now() < end) {
        emit changed();
        return;
    }
    reached(glide_->to);
    if (playing_ && frame_ < length_) {
        // From the moment the last glide ended, not from this tick, so that
        // a long play keeps its pace.
        glideTo(frame_ + 1, end);
    } else {
        playing_ = false;
        timer_.stop();
    }
    emit changed();
}

void Presentation::reached(int frame)
{
    glide_.reset();
    if (frame == frame_)
        return;
    frame_ = frame;
    emit frameChanged(frame);
}

void Presentation::finishGlide()
{
    if (glide_)
        reached(glide_->to);
    timer_.stop();
}

void Presentation::glideTo(int frame, double start)
{
    glide_ = Glide{frame, start};
    if (!timer_.isActive())
        timer_.start();
}

void Presentation::jumpTo(int frame)
{
    strokes_.clear();
    reached(frame);
    emit changed();
}

bool Presentation::beforeStep()
{
    typed_.clear();
    finishGlide();
    playing_ = false;
    if (blank_ == Blank::None)
        return true;
    // As slide shows do: the first key only brings the picture back.
    blank_ = Blank::None;
    emit changed();
    return false;
}

void Presentation::Next()
{
    if (!beforeStep())
        return;
    if (frame_ < length_) {
        strokes_.clear();
        glideTo(frame_ + 1, now());
    }
    emit changed();
}

void Presentation::Previous()
{
    if (!beforeStep())
        return;
    if (frame_ > FrameStore::FirstFrame) {
        strokes_.clear();
        glideTo(frame_ - 1, now());
    }
    emit changed();
}

void Presentation::First()
{
    if (beforeStep())
        jumpTo(FrameStore::FirstFrame);
}

void Presentation::Last()
{
    if (beforeStep())
        jumpTo(length_);
}

void Presentation::GoTo(int frame)
{
    if (frame < FrameStore::FirstFrame || frame > FrameStore::LastFrame)
        return;
    if (beforeStep())
        jumpTo(frame);
}

void Presentation::TogglePlay()
{
    if (playing_) {
        finishGlide();
        playing_ = false;
        emit changed();
        return;
    }
    if (!beforeStep() || length_ <= 1)
        return;
    const int from = scene::PlaybackStart(frame_, length_);
    if (from != frame_)
        jumpTo(from);
    strokes_.clear();
    playing_ = true;
    glideTo(frame_ + 1, now());
    emit changed();
}

void Presentation::ToggleBlank(Blank blank)
{
    blank_ = blank_ == blank ? Blank::None : blank;
    emit changed();
}

void Presentation::TypeDigit(int digit)
{
    if (typed_.size() >= MaxDigits || (typed_.isEmpty() && digit == 0))
        return;
    typed_.append(QChar(u'0' + digit));
    typedTimer_.start();
    emit changed();
}

void Presentation::Enter()
{
    if (typed_.isEmpty()) {
        Next();
        return;
    }
    const int frame = typed_.toInt();
    typed_.clear();
    GoTo(frame);
    emit changed();
}

void Presentation::Backspace()
{
    if (typed_.isEmpty()) {
        Previous();
        return;
    }
    typed_.chop(1);
    emit changed();
}

void Presentation::BeginStroke(QPointF at)
{
    strokes_.append({pen_, QPolygonF{at}});
    emit changed();
}

void Presentation::ExtendStroke(QPointF to)
{
    if (strokes_.isEmpty())
        return;
    strokes_.last().points.append(to);
    emit changed();
}

void Presentation::ClearStrokes()
{
    strokes_.clear();
    emit changed();
}
