#pragma once

#include "scene/Composition.h"
#include "scene/PlayReading.h"
#include "scene/Pose.h"
#include "scene/View.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QObject>
#include <QPolygonF>
#include <QTimer>

#include <functional>
#include <list>
#include <optional>

class FrameStore;
class QPainter;

// What a presenting session shows and where it goes next: the frame, a glide
// to the next or the previous frame, playing on to the play's last frame, a
// blank screen and the pen's strokes. It reads the play and never writes it;
// the views only paint what it says.
class Presentation : public QObject {
    Q_OBJECT
public:
    enum class Blank { None, Black, White };

    // A stroke of the pen, in the picture's own units (0..1 each way), so
    // that every view of any size draws it at the same place.
    struct Stroke {
        QColor colour;
        QPolygonF points;
    };

    Presentation(const FrameStore &store, int startFrame, double secondsPerFrame, QObject *parent = nullptr);

    // The play's title, for the captions and the saved pictures' names.
    const QString &Title() const { return title_; }
    const FrameStore &Store() const { return store_; }
    // The play's last frame, L.
    int Length() const { return length_; }
    // The frame reached, or being left during a glide.
    int Frame() const { return frame_; }
    // The frame a glide goes to; none when the board stands still.
    std::optional<int> GlideTarget() const { return glide_ ? std::optional(glide_->to) : std::nullopt; }
    bool IsPlaying() const { return playing_; }
    Blank BlankScreen() const { return blank_; }
    // The picture of the play at `size`, the exports' composition: the view
    // of the court chosen for the whole play and captions that hold all its
    // comments. Made once for each size (the team's screen, the presenter's
    // pictures); the play does not change while it is presented.
    const scene::Composition &CompositionAt(QSize size) const;
    // The markers as they stand now: during a glide on the paths playback
    // takes, the notation's.
    scene::Pose CurrentPose() const;
    // The picture now: the pose, who has the ball, the captions' frame and
    // with the notation on (A) the coach's notation: standing, the moves
    // from this frame to the next; during a glide, faintly, the way still
    // ahead, as a video draws it.
    scene::PictureFrame CurrentPicture() const;
    bool ShowsNotation() const { return notation_; }
    void ToggleNotation();
    // The frame whose number and comment the captions show: the one a glide
    // goes to once it is half way.
    int CaptionFrame() const;
    // Digits typed so far towards a frame number; forgotten a few seconds
    // after the last one.
    const QString &TypedNumber() const { return typed_; }
    // A short line for the presenter (where a picture was saved); it goes
    // after a few seconds.
    const QString &Note() const { return note_; }
    void SetNote(const QString &note);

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
    const QList<Stroke> &Strokes() const { return strokes_; }
    QColor PenColour() const { return pen_; }
    void SetPenColour(const QColor &colour) { pen_ = colour; }
    void BeginStroke(QPointF at);
    void ExtendStroke(QPointF to);
    void ClearStrokes();

    // Seconds since the start of a glide; tests give their own clock.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // A glide advances at each tick; the timer ticks at `refreshRate`.
    void SetRefreshRate(double refreshRate);
    // One tick now, as the timer gives: tests drive a glide with it.
    void Tick();

    static inline const QColor Red{230, 0, 18};
    static inline const QColor Black{0, 0, 0};
    static inline const QColor Yellow{255, 200, 0};

signals:
    // Anything shown changed: the markers, the frame, the strokes, the blank.
    void changed();
    // The frame reached changed (a step, a glide's end).
    void frameChanged(int frame);

private:
    struct Glide {
        int to = 1;
        double start = 0;   // on the clock
    };

    double now() const;
    // 0..1 of the way through the glide.
    double progress() const;
    // The play read up to L, or up to `last` beyond it, as playback reads it.
    const scene::PlayReading &reading(int last) const;
    void finishGlide();
    void glideTo(int frame, double start);
    void jumpTo(int frame);
    // Before a step: the glide ends, the play stops, the screen shows again.
    // False when the step only ended a blank screen.
    bool beforeStep();
    void reached(int frame);

    const FrameStore &store_;
    QString title_;
    int length_ = 1;
    int frame_ = 1;
    double secondsPerFrame_ = 1;
    std::optional<Glide> glide_;
    bool playing_ = false;
    Blank blank_ = Blank::None;
    QString typed_;
    QTimer typedTimer_;
    QString note_;
    QTimer noteTimer_;
    QList<Stroke> strokes_;
    QColor pen_ = Red;
    bool notation_ = true;
    bool keys_ = false;
    mutable std::optional<scene::PlayReading> reading_;
    mutable std::list<scene::Composition> compositions_;   // a list: references stay valid
    QTimer timer_;
    QElapsedTimer started_;
    std::function<double()> clock_;
};
