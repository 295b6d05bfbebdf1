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
// restore or when the coach discards a damaged copy. A pair without a lock
// file (of an earlier version) is gone when its pid and start time are.
//
// Every failure to write the copy is announced once by keepingFailed(), and
// its end by keepingResumed(); while it fails, the write is tried again.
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
    // Writes the play and its state now. Empty on success, else why not.
    QString WriteNow();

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
    // Removes the saved pairs of runs that are gone, and the lock files of
    // runs that ended before they wrote a state.
    void RemoveSavedLeftovers() const;
    // Reads `earlier` into `into` (frames 1 to 255, frame 1's names and
    // DataFileName). The load's message on failure, and `into` unchanged.
    [[nodiscard]] static QString Read(const Earlier &earlier, FrameStore &into);
    static void Remove(const Earlier &earlier);

    // What the coach is told after `copy` is restored, when it is older than
    // its run's latest change: how much older. Empty otherwise.
    [[nodiscard]] static QString OlderNote(const Earlier &copy);
    // The question for copies that do not read: each with the load's reason;
    // Yes discards them.
    [[nodiscard]] static QString DamagedQuestion(const QList<Damaged> &damaged);
    // What keepingFailed() and keepingResumed() are shown as.
    [[nodiscard]] static QString FailedMessage(const QString &why);
    [[nodiscard]] static QString ResumedMessage();

    // This run's pair; before its first write, where that write goes unless
    // another play of this process holds the name by then.
    QString PlayPath() const;
    QString StatePath() const;
    bool Pending() const { return timer_.isActive(); }

signals:
    // The copy could not be written, the first time since it last could.
    void keepingFailed(const QString &why);
    // It is written again after a failure.
    void keepingResumed();

private:
    QString write();
    QString claim();
    QString writeState(bool unsaved) const;
    void noteChange() const;
    void tell(const QString &why);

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
