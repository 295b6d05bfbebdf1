#pragma once

#include "model/FrameStore.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// The recovery file: the play as a data file, written a moment after each
// change, so that a run that ends without a save (killed, crashed, the power
// gone) can be brought back by the next run.
//
// In `folder` each run keeps three files named play-<pid>-<random part>
// (the part drawn once a process, so that a run with the same pid, as every
// program in a container is pid 1, has another name; a second play of the
// same process adds "-2"):
//   .lock   made at the run's first write and locked (flock) while the run
//           lives, so that a pair whose lock can be taken is of a run that
//           is gone. It holds "changed=<ms since the epoch>" of the run's
//           latest change, overwritten in place, which needs no new room on
//           a full disk.
//   .txt    the data file format; its first line holds DataFileName
//   .state  lines "key=value": unsaved (1 or 0), pid, started (the process's
//           start time), name (DataFileName exactly, UTF-8) and holds (the
//           time of the latest change that the .txt holds).
// A run writes only the pair it created; it offers only the unsaved pairs of
// runs that are gone, and removes only the saved ones of runs that are gone.
// Nothing here removes a pair with unsaved changes except Remove(), after a
// restore or when the coach discards a damaged copy; a pair whose state does
// not read cannot say it has any, and goes at start-up. A pair without a lock
// file (of an earlier version) is gone when its pid and start time are.
//
// Every failure to write the copy is announced once by keepingFailed(), and
// its end by keepingResumed(); while it fails, the write is tried again.
//
// This is the mechanism only: it says what failed as a RecoveryFault, and
// RecoveryText.h holds every word the coach is shown about it.

// Why the copy was not written: the step, the file or folder it was about,
// and the cause in the words of the layer that found it (files/, datafile/).
struct RecoveryFault {
    enum class Step {
        Encode,       // the play could not be put in the data file format
        MakeFolder,   // `path` is the folder
        CreateLock,   // `path` is the lock file
        NoFreeName,   // every name of this process in `path`, the folder, is held
        Write,        // `path` is the copy or its state file
    };
    Step step = Step::Write;
    QString path;
    QString cause;
};
Q_DECLARE_METATYPE(RecoveryFault)

class Recovery : public QObject {
    Q_OBJECT
public:
    static constexpr int DelayMs = 2000;

    // `unsaved`: whether the play has changes that no file holds.
    Recovery(const FrameStore &store, std::function<bool()> unsaved, QString folder = DefaultFolder(),
             QObject *parent = nullptr);
    // Writes what the timer still waits for: the last change survives a quit.
    ~Recovery() override;

    static QString DefaultFolder();   // QStandardPaths::AppLocalDataLocation

    // After a change: the play is written when the timer runs out; while it
    // runs, further changes wait for the same write.
    void Changed();
    // After a save or a load: the state file says there is nothing to recover.
    void MarkClean();
    // Writes the play and its state now. Nothing on success, else why not.
    std::optional<RecoveryFault> WriteNow();

    struct Earlier {
        QString play;    // the data file
        QString state;   // its state file
        QString lock;    // its lock file
        QString name;    // the DataFileName it belonged to
        QDateTime written;      // when the copy was written
        QDateTime holds;        // the change it holds; invalid when not known
        QDateTime lastChange;   // its run's latest change; invalid when not known
    };
    // The unsaved copies of runs that are gone, newest first.
    [[nodiscard]] QList<Earlier> FindAllEarlier() const;
    // The newest of them.
    [[nodiscard]] std::optional<Earlier> FindEarlier() const;
    struct Damaged {
        Earlier copy;
        QString why;   // the load's message
    };
    // What Ctrl+R brings back: the newest copy that reads, read into `into`
    // (as Read does); each newer one that does not is added to `damaged`.
    [[nodiscard]] std::optional<Earlier> NewestReadable(FrameStore &into, QList<Damaged> &damaged) const;
    // Removes the saved pairs of runs that are gone, the pairs whose state
    // file does not read (unless a live run holds their lock), and the lock
    // files of runs that ended before they wrote a state.
    void RemoveSavedLeftovers() const;
    // Reads `earlier` into `into` (frames 1 to 255, frame 1's names and
    // DataFileName). The load's message on failure, and `into` unchanged.
    [[nodiscard]] static QString Read(const Earlier &earlier, FrameStore &into);
    static void Remove(const Earlier &earlier);

    // How much older `copy` is than its run's latest change; nothing when
    // either is not known.
    [[nodiscard]] static std::optional<qint64> OlderByMs(const Earlier &copy);

    // This run's pair; before its first write, where that write goes unless
    // another play of this process holds the name by then.
    QString PlayPath() const;
    QString StatePath() const;
    bool Pending() const { return timer_.isActive(); }

signals:
    // The copy could not be written, the first time since it last could.
    void keepingFailed(const RecoveryFault &fault);
    // It is written again after a failure.
    void keepingResumed();

private:
    std::optional<RecoveryFault> write();
    std::optional<RecoveryFault> claim();
    std::optional<RecoveryFault> writeState(bool unsaved) const;
    void noteChange() const;
    void tell(const std::optional<RecoveryFault> &fault);

    const FrameStore &store_;
    std::function<bool()> unsaved_;
    QString folder_;
    QString stem_;   // play-<pid>-<random>, once claimed
    int lock_ = -1;
    QTimer timer_;
    bool written_ = false;   // this run's pair exists
    bool failing_ = false;   // the last write failed
    qint64 changed_ = 0;     // the latest change, ms since the epoch
    qint64 held_ = 0;        // the change the written copy holds
};
