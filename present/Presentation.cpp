/*
 * Turns the presenter's commands into changes of frame, blank screen, pen and notation. Commands
 * that move to another frame pass beforeStep() first, which may use the command up just to end a
 * blank screen. Changes to be replayed go out through tell() as timed happened() events, while
 * changed() lets the views paint again. Apply() takes such events back and sets the parts
 * directly, without beforeStep().
 */
#include "present/Presentation.h"

#include "model/FrameStore.h"
#include "reading/PlayLength.h"
#include "scene/PlayText.h"

#include <algorithm>

namespace {

constexpr int NoteMilliseconds = 6000;

} // namespace

// The members' order in the header counts: length_ must be ready before stepping_ takes it, and
// title_ before captionTitle_ copies it.
Presentation::Presentation(const FrameStore &store, int startFrame, double secondsPerFrame, QObject *parent)
    : QObject(parent), store_(store), title_(scene::PlayTitle(store)), length_(reading::PlayLength(store)),
      stepping_(store, length_, startFrame, secondsPerFrame), captionTitle_(title_)
{
    connect(&stepping_, &Stepping::changed, this, &Presentation::changed);
    connect(&stepping_, &Stepping::frameChanged, this, &Presentation::frameChanged);
    connect(&stepping_, &Stepping::glided, this,
            [this](int to, double start) { tell(PresentEvent::Kind::Glide, to, {}, {}, start); });
    connect(&stepping_, &Stepping::reached, this, [this](int frame) { tell(PresentEvent::Kind::Reach, frame); });
    connect(&clicker_, &Clicker::forgotten, this, &Presentation::changed);
    noteTimer_.setSingleShot(true);
    noteTimer_.setInterval(NoteMilliseconds);
    connect(&noteTimer_, &QTimer::timeout, this, [this] {
        note_.clear();
        emit changed();
    });
}

void Presentation::tell(PresentEvent::Kind kind, int value, QPointF point, QColor colour, double start)
{
    // The braces fill PresentEvent by position, so they follow its field order: start before
    // point.
    emit happened({kind, Now(), value, start, point, colour});
}

void Presentation::SetNote(const QString &note)
{
    note_ = note;
    // Starting the timer again gives a new note its full six seconds, even one set five seconds
    // after the last.
    noteTimer_.start();
    emit changed();
}

void Presentation::SetRecordingMark(const QString &mark, double level)
{
    if (mark == recordingMark_ && level == recordingLevel_)
        return;
    recordingMark_ = mark;
    recordingLevel_ = level;
    emit changed();
}

// A fifth size drops the composition made first, however lately it was used. The reference
// returned holds until its own composition is dropped, here or by SetPictureChoices().
const scene::Composition &Presentation::CompositionAt(QSize size) const
{
    for (const scene::Composition &made : compositions_)
        if (made.size() == size)
            return made;
    // A presenter's window resized again and again keeps a few.
    if (compositions_.size() >= 4)
        compositions_.pop_front();
    return compositions_.emplace_back(
        scene::Composition::ForPlay(store_, FrameStore::FirstFrame, length_, size, court_, captions_, captionTitle_));
}

void Presentation::SetPictureChoices(scene::Court court, bool captions, const QString &title)
{
    court_ = court;
    captions_ = captions;
    captionTitle_ = title;
    compositions_.clear();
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
    tell(PresentEvent::Kind::Notation, notation_ ? 1 : 0);
    emit changed();
}

void Presentation::clearStrokes()
{
    if (pen_.Clear())
        tell(PresentEvent::Kind::Clear);
}

void Presentation::jumpTo(int frame)
{
    clearStrokes();
    stepping_.Reach(frame);
    emit changed();
}

// Typed digits and motion end even when the step is then used up on a blank screen.
bool Presentation::beforeStep()
{
    clicker_.Forget();
    stepping_.Stop();
    if (clicker_.BlankScreen() == Blank::None)
        return true;
    // As slide shows do: the first key only brings the picture back.
    clicker_.SetBlank(Blank::None);
    tell(PresentEvent::Kind::Blank, 0);
    emit changed();
    return false;
}

void Presentation::step(int direction)
{
    if (!beforeStep())
        return;
    // Strokes stay when there is nowhere to go: with length_ 8, Next() on frame 8 keeps them.
    // Frame() is read after beforeStep(), which may have ended a glide.
    if (direction > 0 ? Frame() < length_ : Frame() > FrameStore::FirstFrame)
        clearStrokes();
    stepping_.Step(direction);
    emit changed();
}

void Presentation::Next()
{
    step(+1);
}

void Presentation::Previous()
{
    step(-1);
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
    // Tested ahead of beforeStep(), so a number out of range leaves play and a blank screen as
    // they are.
    if (frame < FrameStore::FirstFrame || frame > FrameStore::LastFrame)
        return;
    if (beforeStep())
        jumpTo(frame);
}

void Presentation::TogglePlay()
{
    if (IsPlaying()) {
        stepping_.Stop();
        emit changed();
        return;
    }
    // On a blank screen the first call only brings the picture back; a second one plays.
    if (!beforeStep() || length_ <= 1)
        return;
    clearStrokes();
    stepping_.Play();
    emit changed();
}

void Presentation::ToggleBlank(Blank blank)
{
    clicker_.ToggleBlank(blank);
    // Tells the state that results, not the key: black pressed twice gives 1, then 0.
    tell(PresentEvent::Kind::Blank, int(clicker_.BlankScreen()));
    emit changed();
}

void Presentation::TypeDigit(int digit)
{
    if (clicker_.TypeDigit(digit))
        emit changed();
}

void Presentation::Enter()
{
    // Taken before GoTo(), whose beforeStep() forgets typed digits. 0 can only mean none typed, as
    // a leading 0 is refused.
    const int frame = clicker_.TakeNumber();
    if (frame == 0) {
        Next();
        return;
    }
    GoTo(frame);
    // GoTo() returns without a signal for a number out of range, yet the typed digits are gone.
    emit changed();
}

void Presentation::Backspace()
{
    if (!clicker_.TakeBackDigit()) {
        Previous();
        return;
    }
    emit changed();
}

void Presentation::BeginStroke(QPointF at)
{
    pen_.Begin(at);
    // Carries the colour, so a replay does not depend on its own pen's colour.
    tell(PresentEvent::Kind::Stroke, 0, at, pen_.Colour());
    emit changed();
}

void Presentation::ExtendStroke(QPointF to)
{
    if (pen_.Extend(to)) {
        tell(PresentEvent::Kind::Extend, 0, to);
        emit changed();
    }
}

void Presentation::ClearStrokes()
{
    clearStrokes();
    emit changed();
}

void Presentation::Apply(const PresentEvent &event)
{
    switch (event.kind) {
    case PresentEvent::Kind::Glide:
        stepping_.GlideTo(event.value, event.start);
        break;
    case PresentEvent::Kind::Reach:
        stepping_.Reach(event.value);
        break;
    case PresentEvent::Kind::Blank:
        // Clamped so that the cast yields a Blank that exists: 7 becomes 2, white.
        clicker_.SetBlank(Blank(std::clamp(event.value, 0, 2)));
        break;
    case PresentEvent::Kind::Stroke:
        pen_.Begin(event.point, event.colour);
        break;
    case PresentEvent::Kind::Extend:
        pen_.Extend(event.point);
        break;
    case PresentEvent::Kind::Clear:
        pen_.Clear();
        break;
    case PresentEvent::Kind::Notation:
        notation_ = event.value != 0;
        break;
    }
    emit changed();
}
