/*
 * Carries out the edits on a play: each one writes to the frame store first and then pushes a
 * history step holding the state before and after. The earlier state must therefore be copied
 * before the store is touched. Edits coming from a view (moves, turns, typing) end with the push,
 * while commands and whole-play changes also go through show(), which sets the current frame and
 * signals the views. New, load, template and restore share replaced(), which decides whether the
 * result counts as saved. Pushes move the history's index, and that wakes the recovery file.
 */
#include "document/Play.h"

#include "datafile/DataFile.h"
#include "model/Reflect.h"
#include "plays/Templates.h"
#include "model/Timeline.h"
#include "reading/PlayLength.h"

#include <QCoreApplication>

#include <utility>

using History::PlaySnapshot;

Play::Play(QString recoveryFolder, QObject *parent) : QObject(parent)
{
    store_.CreateFrames();
    // QUndoStack takes a limit only while it is empty, so this comes before any push.
    history_.setUndoLimit(UndoLimit);
    // The lambda asks the history at the moment of the call, so the answer follows later edits,
    // undos and saves.
    recovery_ = std::make_unique<Recovery>(store_, [this] { return !history_.isClean(); }, std::move(recoveryFolder));
    recovery_->RemoveSavedLeftovers();
    // Pushes, undos and redos all arrive here, including a push that merges into the step before
    // it.
    connect(&history_, &QUndoStack::indexChanged, recovery_.get(), &Recovery::Changed);
}

Play::~Play() = default;

void Play::Move(int frame, Kind kind, int index, Spot to, int drag)
{
    MoveTogether(frame, {{kind, index, to}}, drag);
}

void Play::MoveTogether(int frame, const QList<MarkerSpot> &moves, int drag)
{
    ClassFrame &f = store_.Frames(frame);
    QList<History::MarkerMove> made;
    for (const MarkerSpot &m : moves) {
        const Spot before = History::PositionOf(f, m.kind, m.index);
        // Markers that stay put are left out: if three are passed and one has not moved, the step
        // holds two.
        if (m.to == before)
            continue;
        History::PutPosition(f, m.kind, m.index, m.to);
        made.append({m.kind, m.index, before, m.to});
    }
    // With no marker moved nothing is pushed, so the play does not become unsaved and no redo
    // steps are lost.
    if (!made.isEmpty())
        history_.push(new History::MoveStep(document_, frame, drag, std::move(made)));
}

// Facing 0 turns back to 11; any other goes down by one, as turning on
// goes up by one.
void Play::Turn(int frame, Kind kind, int index, bool back)
{
    ClassFrame &f = store_.Frames(frame);
    const bool red = kind == Kind::Red;
    const std::int16_t before = red ? f.GetRED_rot(index) : f.GetBLK_rot(index);
    if (!back)
        red ? f.RotateNextRED(index) : f.RotateNextBLK(index);
    else {
        const auto previous = static_cast<std::int16_t>(before == 0 ? 11 : before - 1);
        red ? f.PutRED_rot(index, previous) : f.PutBLK_rot(index, previous);
    }
    // Read back from the frame, so the step records what was really stored; turning back from 0
    // gives a step from 0 to 11.
    const std::int16_t after = red ? f.GetRED_rot(index) : f.GetBLK_rot(index);
    history_.push(new History::TurnStep(document_, frame, kind, index, before, after));
}

void Play::TypeComment(int frame, const QString &comment, int run)
{
    ClassFrame &f = store_.Frames(frame);
    const QString before = f.GetComment();
    f.PutComment(comment);
    history_.push(new History::CommentStep(document_, frame, run, before, f.GetComment()));
}

void Play::KeepShownComment(int frame, const QString &comment)
{
    // Without a push the history index stays where it is, so the play's saved state does not
    // change.
    store_.Frames(frame).PutComment(comment);
}

void Play::CopyFromPrevious()
{
    editFrame(QStringLiteral("前のﾌﾚｰﾑよりｺﾋﾟｰ"), &FrameStore::CopyFromPrevious);
}

void Play::CopyFromNext()
{
    editFrame(QStringLiteral("次のﾌﾚｰﾑよりｺﾋﾟｰ"), &FrameStore::CopyFromNext);
}

void Play::ClearFrame()
{
    editFrame(QStringLiteral("現ﾌﾚｰﾑをｸﾘｱ"), &FrameStore::ClearFrame);
}

void Play::editFrame(const QString &what, void (FrameStore::*operation)())
{
    const int frame = store_.CurrentFrame;
    // A full copy, since the operation overwrites the frame in place; it serves both the
    // comparison below and the undo.
    const ClassFrame before = store_.Frames(frame);
    (store_.*operation)();
    if (!(store_.Frames(frame) == before))
        history_.push(new History::FrameStep(document_, frame, what, before, store_.Frames(frame)));
    show(frame);
}

QString Play::InsertFrame(int frame)
{
    // Checked first, so a play that fills frame 255 is refused wherever the insert is asked for.
    if (reading::PlayLength(store_) == FrameStore::LastFrame)
        return QStringLiteral("フレーム 255 まで作戦が入っているため、フレームを挿入できません"
                              "（挿入すると最後のフレームがなくなります）。先に要らないフレームを削除してください。");
    // The copy goes to frame + 1: 254 can still put it at 255, but 255 would need a frame 256.
    if (frame >= FrameStore::LastFrame)
        return QStringLiteral("フレーム 255 は最後のフレームのため、その後ろにはフレームを挿入できません。");
    ClassFrame lost;
    // Must run before the insert shifts the frames, because the old content of frame 255 is
    // overwritten then and undo needs it.
    CopyFrameContent(store_.Frames(FrameStore::LastFrame), lost);
    timeline::InsertAfter(store_, frame);
    history_.push(new History::TimelineStep(document_, QStringLiteral("フレームを挿入"),
                                            History::TimelineStep::Change::Insert, frame, frame + 1, std::move(lost)));
    show(frame + 1);
    return {};
}

void Play::DeleteFrame(int frame)
{
    ClassFrame lost;
    CopyFrameContent(store_.Frames(frame), lost);
    timeline::Delete(store_, frame);
    history_.push(new History::TimelineStep(document_, QStringLiteral("フレームを削除"),
                                            History::TimelineStep::Change::Delete, frame, frame, std::move(lost)));
    show(frame);
}

void Play::MoveFrame(int from, int to)
{
    if (from == to)
        return;
    timeline::MoveFrame(store_, from, to);
    // A move overwrites no content, so the step gets an empty frame as its lost one.
    history_.push(new History::TimelineStep(document_, QStringLiteral("フレームを移動"),
                                            History::TimelineStep::Change::Move, from, to, ClassFrame()));
    show(to);
}

void Play::New()
{
    PlaySnapshot before = PlaySnapshot::Take(store_);
    store_.RenewFrames();
    store_.DataFileName = FrameStore::DefaultFileName;
    store_.ReadyMadeName.clear();
    replaced(QStringLiteral("プレー"), std::move(before), true);
}

QString Play::Load(const QString &path)
{
    return read(path, path, QStringLiteral("プレー"), true);
}

// The history stays: a save only marks where the play matches its file.
QString Play::Save(const QString &path)
{
    const QString previous = store_.DataFileName;
    // The writer takes its target from the store, so the name is set before writing and put back
    // if that fails.
    store_.DataFileName = path;
    if (QString why = WriteDataFile(store_); !why.isEmpty()) {
        store_.DataFileName = previous;
        return why;
    }
    store_.ReadyMadeName = templates::ReadyMadeName(path, store_, QCoreApplication::applicationDirPath());
    emit fileNameChanged();
    markSaved();
    return {};
}

// A copy of the ready-made play, never the file itself: Save asks for a name.
QString Play::NewFromTemplate(const QString &path)
{
    return read(path, FrameStore::DefaultFileName, QStringLiteral("テンプレートから新規作成"), false);
}

// Reads `path` as one step; the play is then named `name`.
QString Play::read(const QString &path, const QString &name, const QString &what, bool saved)
{
    // Taken while the old file name is still in place, so that undo brings back the name along
    // with the frames.
    PlaySnapshot before = PlaySnapshot::Take(store_);
    const QString previous = store_.DataFileName;
    store_.DataFileName = path;
    if (QString why = ReadDataFile(store_); !why.isEmpty()) {
        store_.DataFileName = previous;
        return why;
    }
    store_.DataFileName = name;
    // A copy of a ready-made play keeps its name until it is saved as the coach's own.
    store_.ReadyMadeName = saved ? templates::ReadyMadeName(path, store_, QCoreApplication::applicationDirPath())
                                 : templates::LabelOf(path, store_);
    replaced(what, std::move(before), saved);
    return {};
}

void Play::MirrorLeftRight()
{
    changeWholePlay(QStringLiteral("左右反転"), reflect::MirrorLeftRight);
}

void Play::TurnToOtherHalf()
{
    changeWholePlay(QStringLiteral("反対側のコートへ"), reflect::TurnToOtherHalf);
}

void Play::SetNames(const PlayNames &names)
{
    // Compared first, so unchanged names cost neither a step nor two snapshots of the whole play.
    if (names == PlayNames::Of(store_.Frames(FrameStore::FirstFrame)))
        return;
    // Capturing by reference is enough, as the change runs before this call returns.
    changeWholePlay(QStringLiteral("選手名"), [&names](FrameStore &store) { names.Put(store.Frames(FrameStore::FirstFrame)); });
}

// One step over the whole play, shown on the frame the board is on.
void Play::changeWholePlay(const QString &what, const std::function<void(FrameStore &)> &change)
{
    const int frame = store_.CurrentFrame;
    PlaySnapshot before = PlaySnapshot::Take(store_);
    change(store_);
    history_.push(new History::PlayStep(document_, what, std::move(before), PlaySnapshot::Take(store_), frame));
    show(frame);
}

bool Play::CanRestore() const
{
    return recovery_->FindEarlier().has_value();
}

Play::Restored Play::Restore()
{
    Restored result;
    // Copies are read into a separate store, so one that turns out damaged leaves the current play
    // untouched.
    FrameStore restored;
    restored.CreateFrames();
    result.copy = recovery_->NewestReadable(restored, result.damaged);
    // Nothing readable was found: no step is pushed, but the caller still gets the list of damaged
    // copies.
    if (!result.copy)
        return result;
    PlaySnapshot before = PlaySnapshot::Take(store_);
    PlaySnapshot::Take(restored).Put(store_);
    replaced(QStringLiteral("復元"), std::move(before), false);
    if (!recovery_->WriteNow())
        Recovery::Remove(*result.copy);
    return result;
}

// A new play, a load or a restore went through: one step, the views on frame 1.
void Play::replaced(const QString &what, PlaySnapshot before, bool saved)
{
    history_.push(new History::PlayStep(document_, what, std::move(before), PlaySnapshot::Take(store_)));
    // Only after the push, since the clean mark applies to the current index; set earlier, it
    // would mark the replaced play as the saved one.
    if (saved)
        markSaved();
    emit fileNameChanged();
    show(FrameStore::FirstFrame);
}

// A save or a load left nothing unsaved: the recovery file says so at once.
void Play::markSaved()
{
    history_.setClean();
    // Told directly, because setClean() does not move the index and so sends no indexChanged.
    recovery_->MarkClean();
}

void Play::show(int frame)
{
    // Set before the signal, so receivers already find the new frame in the store. Undo and redo
    // come through here too, by way of the document's showFrame callback.
    store_.CurrentFrame = static_cast<std::int16_t>(frame);
    emit showFrame(frame);
}
