#pragma once

#include "model/ClassFrame.h"
#include "model/FrameStore.h"

#include <QList>
#include <QUndoCommand>

#include <functional>
#include <vector>

// The play's undo history: one command per step the coach takes. Every
// edit is written into the frame store the moment it is made (a drag step,
// a typed character), so a command is pushed with its edit already done and
// its first redo() does nothing; later undo() and redo() change the store and
// show the frame in which the step was made.
namespace History {

// What the steps need of the play document: its store, and how it tells
// its views what an undo or a redo changed.
struct Document {
    FrameStore &store;
    std::function<void(int frame)> showFrame;   // views make `frame` current
    std::function<void()> showFileName;         // DataFileName changed
};

enum class Kind { Red, Black, Ball };

struct Spot {
    float x = 0;
    float y = 0;
    friend bool operator==(const Spot &, const Spot &) = default;
};

Spot PositionOf(const ClassFrame &frame, Kind kind, int index);
void PutPosition(ClassFrame &frame, Kind kind, int index, Spot spot);

// Frames 1 to 255 as a whole (frame 1's names with them) and DataFileName:
// what a new play, a load or a restore replaces. The texts are shared with
// the store until either side changes them.
struct PlaySnapshot {
    std::vector<ClassFrame> frames;
    QString dataFileName;
    QString readyMadeName;

    static PlaySnapshot Take(const FrameStore &store);
    void Put(FrameStore &store) const;
};

// The base of every step: the frame where it was made, and a first redo()
// that leaves the already-made edit alone.
class Step : public QUndoCommand {
public:
    Step(Document &document, int frame, const QString &text) : QUndoCommand(text), document_(document), frame_(frame) {}

    void undo() final;
    void redo() final;
    int frame() const { return frame_; }

protected:
    virtual void apply(bool after) = 0;
    // The frame the views show after an undo (false) or a redo (true).
    virtual int shownFrame(bool) const { return frame_; }
    Document &document_;

private:
    int frame_;
    bool done_ = true;
};

// Where one marker goes in a move.
struct MarkerMove {
    Kind kind = Kind::Ball;
    int index = 0;   // 1 to 5 for a player
    Spot before;
    Spot after;
    friend bool operator==(const MarkerMove &, const MarkerMove &) = default;
};

// A drag, from the button going down to the last one going up, of one
// marker or of several together (a group, a player with the ball, a run of
// arrow-key nudges): one step per frame however many moves it took.
class MoveStep : public Step {
public:
    static constexpr int Id = 1;
    MoveStep(Document &document, int frame, int drag, QList<MarkerMove> moves);
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(bool after) override;
    int drag_;
    QList<MarkerMove> moves_;
};

// One click on a number label.
class TurnStep : public Step {
public:
    TurnStep(Document &document, int frame, Kind kind, int index, std::int16_t before, std::int16_t after);

private:
    void apply(bool after) override;
    Kind kind_;
    int index_;
    std::int16_t before_;
    std::int16_t after_;
};

// What is typed into one frame's comment until the frame is shown anew
// (another frame, an edit, an undo) or another kind of step comes between.
class CommentStep : public Step {
public:
    static constexpr int Id = 2;
    CommentStep(Document &document, int frame, int run, QString before, QString after);
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(bool after) override;
    int run_;
    QString before_;
    QString after_;
};

// An Edit menu command: the whole target frame before and after.
class FrameStep : public Step {
public:
    FrameStep(Document &document, int frame, const QString &text, ClassFrame before, ClassFrame after);

private:
    void apply(bool after) override;
    ClassFrame before_;
    ClassFrame after_;
};

// A new play, a load or a restore: the whole play and its file name; the
// board shows frame 1. A change of the whole play in place (a mirror, the
// names) shows the frame where it was made.
class PlayStep : public Step {
public:
    PlayStep(Document &document, const QString &text, PlaySnapshot before, PlaySnapshot after,
             int frame = FrameStore::FirstFrame);

private:
    void apply(bool after) override;
    PlaySnapshot before_;
    PlaySnapshot after_;
};

// A frame inserted, deleted or moved to another place: the frames between
// shift, each one step; the board follows the frame worked on.
class TimelineStep : public Step {
public:
    enum class Change { Insert, Delete, Move };
    // Insert: a copy of frame `from` at `to` = from + 1. Delete: frame
    // `from` (`to` unused). Move: frame `from` to `to`. The change is done
    // already; `lost` is the content it wrote over (frame 255 for an
    // insert, the deleted frame for a delete).
    TimelineStep(Document &document, const QString &text, Change change, int from, int to, ClassFrame lost);

private:
    void apply(bool after) override;
    int shownFrame(bool after) const override;
    Change change_;
    int from_;
    int to_;
    ClassFrame lost_;
};

} // namespace History
