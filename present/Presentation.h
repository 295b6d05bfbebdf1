#pragma once

#include "present/Clicker.h"
#include "present/Pen.h"
#include "present/PresentEvent.h"
#include "present/Stepping.h"
#include "scene/Composition.h"
#include "scene/Pose.h"
#include "scene/View.h"

#include <QStringList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <list>
#include <optional>

class FrameStore;
class QPainter;

// What a presenting session shows and where it goes next, from its parts:
// stepping (the frame, glides, playing on), the clicker's blank screen and
// typed number, and the pen. A step clears the strokes and ends a blank
// screen. It reads the play and never writes it; the views only paint what
// it says. Each change it shows is told as a PresentEvent, which Apply()
// takes again to replay a recording.
class Presentation : public QObject {
    Q_OBJECT
public:
    using Blank = Clicker::Blank;
    using Stroke = Pen::Stroke;
    static inline const QColor Red = Pen::Red;
    static inline const QColor Black = Pen::Black;
    static inline const QColor Yellow = Pen::Yellow;

    Presentation(const FrameStore &store, int startFrame, double secondsPerFrame, QObject *parent = nullptr);

    // The play's title, for the captions and the saved pictures' names.
    const QString &Title() const { return title_; }
    const FrameStore &Store() const { return store_; }
    // The play's last frame, L.
    int Length() const { return length_; }
    // The frame reached, or being left during a glide.
    int Frame() const { return stepping_.Frame(); }
    // The frame a glide goes to; none when the board stands still.
    std::optional<int> GlideTarget() const { return stepping_.GlideTarget(); }
    bool IsPlaying() const { return stepping_.IsPlaying(); }
    double SecondsPerFrame() const { return stepping_.SecondsPerFrame(); }
    Blank BlankScreen() const { return clicker_.BlankScreen(); }
    // The picture of the play at `size`, the exports' composition: the view
    // of the court chosen for the whole play and captions that hold all its
    // comments. Made once for each size (the team's screen, the presenter's
    // pictures); the play does not change while it is presented.
    const scene::Composition &CompositionAt(QSize size) const;
    // What a narrated video chooses as an export does: the view of the
    // court, the captions and the title in them. Presenting keeps the
    // automatic view with captions and the play's title.
    void SetPictureChoices(scene::Court court, bool captions, const QString &title);
    // The markers as they stand now: during a glide on the paths playback
    // takes, the notation's.
    scene::Pose CurrentPose() const { return stepping_.CurrentPose(); }
    // The picture now: the pose, who has the ball, the captions' frame and
    // with the notation on (A) the coach's notation: standing, the moves
    // from this frame to the next; during a glide, faintly, the way still
    // ahead, as a video draws it.
    scene::PictureFrame CurrentPicture() const { return stepping_.Picture(notation_); }
    bool ShowsNotation() const { return notation_; }
    void ToggleNotation();
    // The frame whose number and comment the captions show: during a glide
    // the one it leaves going forwards (Stepping::CaptionFrame).
    int CaptionFrame() const { return stepping_.CaptionFrame(); }
    // Digits typed so far towards a frame number; forgotten a few seconds
    // after the last one.
    const QString &TypedNumber() const { return clicker_.TypedNumber(); }
    Clicker &Keys() { return clicker_; }
    // A short line for the presenter (where a picture was saved); it goes
    // after a few seconds.
    const QString &Note() const { return note_; }
    void SetNote(const QString &note);

    // While a recording runs: its mark for the presenter ("録音中 01:23")
    // and how loud the microphone hears, 0..1 (negative: it hears nothing).
    const QString &RecordingMark() const { return recordingMark_; }
    double RecordingLevel() const { return recordingLevel_; }
    void SetRecordingMark(const QString &mark, double level);

    // Steps; a glide under way is finished first, at once. Each step clears
    // the strokes and ends a blank screen.
    void Next();
    void Previous();
    void First();
    void Last();
    void GoTo(int frame);
    // Plays on to L and stops; while playing, pauses at the frame reached.
    void TogglePlay();
    void ToggleBlank(Blank blank);
    // A digit towards a number; Enter goes there (GoTo) or, with none typed,
    // steps on. Backspace takes back a digit, or with none steps back.
    void TypeDigit(int digit);
    void Enter();
    void Backspace();

    // The list of keys, for the presenter's eyes (F1 or H).
    bool ShowsKeys() const { return keys_; }
    void ToggleKeys();
    static QStringList KeyList();

    // The pen.
    const QList<Stroke> &Strokes() const { return pen_.Strokes(); }
    QColor PenColour() const { return pen_.Colour(); }
    void SetPenColour(const QColor &colour) { pen_.SetColour(colour); }
    void BeginStroke(QPointF at);
    void ExtendStroke(QPointF to);
    void ClearStrokes();

    // Seconds since the session began; tests and replays give their own clock.
    double Now() const { return stepping_.Now(); }
    void SetClock(std::function<double()> clock) { stepping_.SetClock(std::move(clock)); }
    // A glide advances at each tick; the timer ticks at `refreshRate`.
    void SetRefreshRate(double refreshRate) { stepping_.SetRefreshRate(refreshRate); }
    // One tick now, as the timer gives: tests drive a glide with it.
    void Tick() { stepping_.Tick(); }

    // Shows what `event` told, as it was told (a replay).
    void Apply(const PresentEvent &event);

signals:
    // Anything shown changed: the markers, the frame, the strokes, the blank.
    void changed();
    // The frame reached changed (a step, a glide's end).
    void frameChanged(int frame);
    // What a recording keeps.
    void happened(const PresentEvent &event);

private:
    // Before a step: the glide ends, the play stops, the screen shows again.
    // False when the step only ended a blank screen.
    bool beforeStep();
    void step(int direction);
    void jumpTo(int frame);
    void clearStrokes();
    void tell(PresentEvent::Kind kind, int value = 0, QPointF point = {}, QColor colour = {}, double start = 0);

    const FrameStore &store_;
    QString title_;
    int length_ = 1;
    Stepping stepping_;
    Clicker clicker_;
    Pen pen_;
    QString note_;
    QTimer noteTimer_;
    QString recordingMark_;
    double recordingLevel_ = -1;
    bool notation_ = true;
    bool keys_ = false;
    scene::Court court_ = scene::Court::Auto;
    bool captions_ = true;
    QString captionTitle_;
    mutable std::list<scene::Composition> compositions_;   // a list: references stay valid
};
