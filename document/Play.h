#pragma once

#include "recovery/Recovery.h"
#include "document/History.h"
#include "model/FrameStore.h"
#include "model/PlayNames.h"

#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>

// The play being edited: its frames (the frame store), its undo history and
// its recovery file. Every change is one call here and one step of the
// history; the views (the board window, playback, the exports) hold nothing
// of the play, and learn by signals what a call or an undo changed.
class Play : public QObject {
    Q_OBJECT
public:
    using Kind = History::Kind;
    using Spot = History::Spot;
    static constexpr int UndoLimit = 1000;

    // A fresh play, frame 1 current; the recovery file is kept in `recoveryFolder`,
    // where the saved copies of runs that are gone are removed now.
    explicit Play(QString recoveryFolder = Recovery::DefaultFolder(), QObject *parent = nullptr);
    ~Play() override;

    FrameStore &Store() { return store_; }
    const FrameStore &Store() const { return store_; }
    QUndoStack &UndoHistory() { return history_; }
    Recovery &RecoveryFile() { return *recovery_; }

    // The edits of a view, already shown there: no signal. A marker of
    // `frame` moved to `to`; every move of one drag (the same `drag`) of one
    // marker in one frame is one step, and one back to its start none.
    void Move(int frame, Kind kind, int index, Spot to, int drag);
    // Several markers of `frame` moved together (a group, a player with the
    // ball): every move of one drag is one step.
    struct MarkerSpot {
        Kind kind = Kind::Ball;
        int index = 0;
        Spot to;
    };
    void MoveTogether(int frame, const QList<MarkerSpot> &moves, int drag);
    // A player of `frame` turns to the next facing (clockwise), or with
    // `back` to the one before.
    void Turn(int frame, Kind kind, int index, bool back = false);
    // What is typed into `frame`'s comment: one step per `run`.
    void TypeComment(int frame, const QString &comment, int run);
    // What a view shows of a comment becomes the comment, as no step.
    void KeepShownComment(int frame, const QString &comment);

    // The Edit commands on the current frame, a step unless nothing changed.
    void CopyFromPrevious();
    void CopyFromNext();
    void ClearFrame();
    // The frames as a timeline, each one step (model/Timeline.h); the views
    // are shown the frame the command leaves current. A copy of `frame`
    // after it, shown; refused, with why, when nothing may fall off the end.
    [[nodiscard]] QString InsertFrame(int frame);
    // Frame `frame` goes; the board stays at its place.
    void DeleteFrame(int frame);
    // Frame `from` goes to `to`, shown there; the frames between shift.
    void MoveFrame(int from, int to);
    void Undo() { history_.undo(); }
    void Redo() { history_.redo(); }

    // A fresh play named DefaultFileName, as one step; nothing unsaved.
    void New();
    // Reads the data file `path`, as one step; nothing unsaved. On failure
    // the reader's message, and the play as it was.
    [[nodiscard]] QString Load(const QString &path);
    // Writes the play to `path`, which becomes DataFileName; nothing
    // unsaved. On failure the writer's message, and the name as it was.
    [[nodiscard]] QString Save(const QString &path);
    // Reads the data file `path` (a ready-made play) as a new play without a
    // file (DefaultFileName), unsaved, as one step, titled by its own name
    // (ReadyMadeName) until saved. On failure the reader's message, and the
    // play as it was.
    [[nodiscard]] QString NewFromTemplate(const QString &path);

    // Whole-play turns of the court (model/Reflect.h), each one step over
    // frames 1 to 255; the current frame stays current.
    void MirrorLeftRight();
    void TurnToOtherHalf();
    // The eleven names the file keeps (frame 1's): a step unless nothing changed.
    void SetNames(const PlayNames &names);

    // Whether a run that is gone left an unsaved play.
    [[nodiscard]] bool CanRestore() const;
    struct Restored {
        std::optional<Recovery::Earlier> copy;   // the copy that is the play now
        QList<Recovery::Damaged> damaged;        // newer ones that do not read
    };
    // The newest such play that reads replaces this one as one step, and is
    // kept in this run's recovery file before the earlier file goes.
    Restored Restore();

signals:
    // An Edit command, an undo, a redo, a new play, a load or a restore
    // changed the play: `frame` is now current, and views show it.
    void showFrame(int frame);
    // DataFileName changed.
    void fileNameChanged();

private:
    void editFrame(const QString &what, void (FrameStore::*operation)());
    QString read(const QString &path, const QString &name, const QString &what, bool saved);
    void replaced(const QString &what, History::PlaySnapshot before, bool saved);
    void changeWholePlay(const QString &what, const std::function<void(FrameStore &)> &change);
    void markSaved();
    void show(int frame);

    FrameStore store_;
    History::Document document_{store_, [this](int frame) { show(frame); }, [this] { emit fileNameChanged(); }};
    QUndoStack history_;
    // Last: it asks the history whether the play is saved, up to its last
    // write when the play goes.
    std::unique_ptr<Recovery> recovery_;
};
