#include "present/Presentation.h"

#include "model/FrameStore.h"
#include "scene/NotationPainter.h"
#include "scene/PlayLength.h"
#include "scene/PlayText.h"
#include "scene/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace {

// Enough for any frame number.
constexpr int MaxDigits = 3;
// Long enough to type a number, short enough that a 1 typed to choose the
// red pen does not wait for an Enter minutes later.
constexpr int TypedMilliseconds = 4000;
constexpr int NoteMilliseconds = 6000;

} // namespace

Presentation::Presentation(const FrameStore &store, int startFrame, double secondsPerFrame, QObject *parent)
    : QObject(parent), store_(store), title_(scene::PlayTitle(store.DataFileName)), length_(scene::PlayLength(store)),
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

double Presentation::progress() const
{
    return glide_ ? std::clamp((now() - glide_->start) / secondsPerFrame_, 0.0, 1.0) : 0.0;
}

const scene::PlayReading &Presentation::reading(int last) const
{
    // As playback reads it: up to L, or to the frame a glide beyond L goes
    // to, so that a move within the play always takes the same path.
    const int upTo = std::min(std::max(last, length_), int(FrameStore::LastFrame));
    if (!reading_ || reading_->last() != upTo)
        reading_.emplace(store_, 1, upTo);
    return *reading_;
}

const scene::Composition &Presentation::CompositionAt(QSize size) const
{
    for (const scene::Composition &made : compositions_)
        if (made.size() == size)
            return made;
    // A presenter's window resized again and again keeps a few.
    if (compositions_.size() >= 4)
        compositions_.pop_front();
    return compositions_.emplace_back(scene::Composition::ForPlay(store_, FrameStore::FirstFrame, length_, size,
                                                                  scene::Court::Auto, true, title_));
}

scene::Pose Presentation::CurrentPose() const
{
    if (!glide_)
        return scene::PoseOf(store_.Frames(frame_));
    // Backwards is the forward glide run the other way, so that both pass
    // the same places.
    const int from = std::min(frame_, glide_->to);
    const double t = glide_->to > frame_ ? progress() : 1 - progress();
    return reading(from + 1).At(from, t);
}

scene::PictureFrame Presentation::CurrentPicture() const
{
    const int from = glide_ ? std::min(frame_, glide_->to) : frame_;
    const double t = !glide_ ? 0 : glide_->to > frame_ ? progress() : 1 - progress();
    const scene::PlayReading &read = reading(from + 1);
    // After L the play has no moves to draw.
    scene::PictureFrame picture = scene::FrameAt(read, store_, from, t, notation_ && from < length_);
    picture.pose = CurrentPose();
    picture.frameNumber = CaptionFrame();
    picture.comment = store_.Frames(picture.frameNumber).GetComment();
    return picture;
}

void Presentation::ToggleKeys()
{
    keys_ = !keys_;
    emit changed();
}

QStringList Presentation::KeyList()
{
    return {QStringLiteral("→ ↓ PgDn Space Enter クリック：次のフレーム"),
            QStringLiteral("← ↑ PgUp Backspace：前のフレーム"),
            QStringLiteral("Home / End：最初 / 最後のフレーム"),
            QStringLiteral("数字 + Enter：そのフレーム"),
            QStringLiteral("P / F5：最後まで再生（もう一度で一時停止）"),
            QStringLiteral("ホイール：前後のフレーム"),
            QStringLiteral("B / W：黒い画面 / 白い画面"),
            QStringLiteral("ドラッグ：ペンで書く（1 赤、2 黒、3 黄）"),
            QStringLiteral("C：ペンを消す　A：動きの記号"),
            QStringLiteral("S：画面を画像で保存"),
            QStringLiteral("F1 / H：この一覧　Esc / F11：終わる")};
}

void Presentation::ToggleNotation()
{
    notation_ = !notation_;
    emit changed();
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
