#pragma once

#include "model/FrameStore.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// The recovery file: the play as a data file, written a moment after each
// change, so that a run that ends without a save (killed, crashed, the power
// gone) can be brought back by the next run.
//
// In `folder` each run keeps two files named after its process id:
//   play-<pid>.txt    the data file format; its first line holds DataFileName
//   play-<pid>.state  lines "key=value": unsaved (1 or 0), pid, started (the
//                     process's start time, so that a reused pid does not pass
//                     for the run that wrote the files) and name
//                     (DataFileName exactly, UTF-8).
// A run writes only its own pair, so two runs at once never write over each
// other; it offers only the unsaved pairs of runs that are gone, and removes
// only the saved ones of runs that are gone. Nothing here removes a pair
// with unsaved changes except Remove(), after a restore.
class Recovery : public QObject {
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
        QString name;    // the DataFileName it belonged to
        QDateTime written;
    };
    // The latest unsaved play of a run that is gone.
    [[nodiscard]] std::optional<Earlier> FindEarlier() const;
    // Removes the saved pairs of runs that are gone.
    void RemoveSavedLeftovers() const;
    // Reads `earlier` into `into` (frames 1 to 255, frame 1's names and
    // DataFileName). The load's message on failure, and `into` unchanged.
    [[nodiscard]] static QString Read(const Earlier &earlier, FrameStore &into);
    static void Remove(const Earlier &earlier);

    QString PlayPath() const;
    QString StatePath() const;
    bool Pending() const { return timer_.isActive(); }

private:
    QString writeState(bool unsaved) const;

    const FrameStore &store_;
    std::function<bool()> unsaved_;
    QString folder_;
    QTimer timer_;
    bool written_ = false;   // this run's pair exists
};
