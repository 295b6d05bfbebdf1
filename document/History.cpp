/*
 * Undoable changes to the frame store, each kept as the values needed to go both ways. Undo and
 * redo call the step's apply with false or true, which writes those values into the store, and
 * then have the document show the frame the step names. Moves and comment edits can merge with the
 * step that follows; whole-play changes carry a PlaySnapshot of all frames and both names.
 */
#include "document/History.h"

#include "model/Timeline.h"

#include <algorithm>
#include <utility>

namespace History {

// `index` counts only for Red and Black; the ball leaves the switch and is read at the end.
Spot PositionOf(const ClassFrame &frame, Kind kind, int index)
{
    switch (kind) {
    case Kind::Red:
        return {frame.GetRED_x(index), frame.GetRED_y(index)};
    case Kind::Black:
        return {frame.GetBLK_x(index), frame.GetBLK_y(index)};
    case Kind::Ball:
        break;
    }
    return {frame.GetBall_x(), frame.GetBall_y()};
}

void PutPosition(ClassFrame &frame, Kind kind, int index, Spot spot)
{
    switch (kind) {
    case Kind::Red:
        frame.PutRED_x(index, spot.x);
        frame.PutRED_y(index, spot.y);
        return;
    case Kind::Black:
        frame.PutBLK_x(index, spot.x);
        frame.PutBLK_y(index, spot.y);
        return;
    case Kind::Ball:
        frame.PutBall_x(spot.x);
        frame.PutBall_y(spot.y);
        return;
    }
}

PlaySnapshot PlaySnapshot::Take(const FrameStore &store)
{
    PlaySnapshot snapshot;
    snapshot.frames.reserve(FrameStore::LastFrame);
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n)
        snapshot.frames.push_back(store.Frames(n));
    snapshot.dataFileName = store.DataFileName;
    snapshot.readyMadeName = store.ReadyMadeName;
    return snapshot;
}

void PlaySnapshot::Put(FrameStore &store) const
{
    // Frame n sits at index n - FirstFrame, the order in which Take appended them, so a snapshot
    // must hold the full range before it is put back.
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n)
        store.Frames(n) = frames.at(n - FrameStore::FirstFrame);
    store.DataFileName = dataFileName;
    store.ReadyMadeName = readyMadeName;
}

void Step::undo()
{
    apply(false);
    document_.showFrame(shownFrame(false));
}

void Step::redo()
{
    // QUndoStack::push calls redo() at once. While done_ is set, that call only clears the flag
    // and neither applies nor shows anything; later calls do the work.
    if (std::exchange(done_, false))
        return;
    apply(true);
    document_.showFrame(shownFrame(true));
}

MoveStep::MoveStep(Document &document, int frame, int drag, QList<MarkerMove> moves)
    : Step(document, frame, QStringLiteral("移動")), drag_(drag), moves_(std::move(moves))
{
}

bool MoveStep::mergeWith(const QUndoCommand *other)
{
    // The cast holds because Qt's undo stack merges only commands with equal id().
    const auto *next = static_cast<const MoveStep *>(other);
    if (next->drag_ != drag_ || next->frame() != frame())
        return false;
    // A marker already in this step keeps its first `before` and takes the newer `after`: x from
    // 10 to 12, then 12 to 15, undoes to 10. A marker new to the step comes in with both its
    // values.
    for (const MarkerMove &move : next->moves_) {
        const auto same = [&](const MarkerMove &m) { return m.kind == move.kind && m.index == move.index; };
        if (auto it = std::find_if(moves_.begin(), moves_.end(), same); it != moves_.end())
            it->after = move.after;
        else
            moves_.append(move);
    }
    // Markers dropped where they were picked up are no step.
    setObsolete(std::all_of(moves_.begin(), moves_.end(), [](const MarkerMove &m) { return m.after == m.before; }));
    return true;
}

void MoveStep::apply(bool after)
{
    ClassFrame &f = document_.store.Frames(frame());
    for (const MarkerMove &m : moves_)
        PutPosition(f, m.kind, m.index, after ? m.after : m.before);
}

TurnStep::TurnStep(Document &document, int frame, Kind kind, int index, std::int16_t before, std::int16_t after)
    : Step(document, frame, QStringLiteral("向き")), kind_(kind), index_(index), before_(before), after_(after)
{
}

void TurnStep::apply(bool after)
{
    ClassFrame &f = document_.store.Frames(frame());
    // Every kind but Red is written as Black, so a turn must not be made for the ball.
    if (kind_ == Kind::Red)
        f.PutRED_rot(index_, after ? after_ : before_);
    else
        f.PutBLK_rot(index_, after ? after_ : before_);
}

CommentStep::CommentStep(Document &document, int frame, int run, QString before, QString after)
    : Step(document, frame, QStringLiteral("コメント")), run_(run), before_(std::move(before)), after_(std::move(after))
{
}

bool CommentStep::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const CommentStep *>(other);
    if (next->run_ != run_ || next->frame() != frame())
        return false;
    // before_ stays that of the first edit: "A" to "AB", then "AB" to "ABC", undoes to "A" in one
    // step. If the text ends where it began, the step turns obsolete and the stack drops it.
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
}

void CommentStep::apply(bool after)
{
    document_.store.Frames(frame()).PutComment(after ? after_ : before_);
}

FrameStep::FrameStep(Document &document, int frame, const QString &text, ClassFrame before, ClassFrame after)
    : Step(document, frame, text), before_(std::move(before)), after_(std::move(after))
{
}

void FrameStep::apply(bool after)
{
    document_.store.Frames(frame()) = after ? after_ : before_;
}

PlayStep::PlayStep(Document &document, const QString &text, PlaySnapshot before, PlaySnapshot after, int frame)
    : Step(document, frame, text), before_(std::move(before)), after_(std::move(after))
{
}

void PlayStep::apply(bool after)
{
    (after ? after_ : before_).Put(document_.store);
    // Put also changes DataFileName, so the shown name has to follow in both directions.
    document_.showFileName();
}

TimelineStep::TimelineStep(Document &document, const QString &text, Change change, int from, int to, ClassFrame lost)
    : Step(document, from, text), change_(change), from_(from), to_(to), lost_(std::move(lost))
{
}

void TimelineStep::apply(bool after)
{
    FrameStore &store = document_.store;
    switch (change_) {
    case Change::Insert:
        if (after) {
            timeline::InsertAfter(store, from_);
        } else {
            // The inserted frame is reused: it takes the content of lost_ while still at to_, then
            // goes to the end. After the move, to_ would name another frame.
            CopyFrameContent(lost_, store.Frames(to_));
            timeline::MoveFrame(store, to_, FrameStore::LastFrame);
        }
        return;
    case Change::Delete:
        if (after) {
            timeline::Delete(store, from_);
        } else {
            // The reverse order of undoing an insert: the last frame is first brought to from_,
            // and only then filled with lost_, so the content lands in the frame that now stands
            // there.
            timeline::MoveFrame(store, FrameStore::LastFrame, from_);
            CopyFrameContent(lost_, store.Frames(from_));
        }
        return;
    case Change::Move:
        after ? timeline::MoveFrame(store, from_, to_) : timeline::MoveFrame(store, to_, from_);
        return;
    }
}

int TimelineStep::shownFrame(bool after) const
{
    // A delete shows from_ both ways and never uses to_. A move from 3 to 7 shows 7 after redo and
    // 3 after undo.
    if (change_ == Change::Delete)
        return from_;
    return after ? to_ : from_;
}

} // namespace History
