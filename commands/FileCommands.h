#pragma once

#include "commands/Dialogs.h"
#include "model/FrameStore.h"

#include <QString>

#include <functional>

// The File menu's new, load and save commands. Quit is the window's own.
// Every failure is shown here, as one message through Dialogs; a failed load
// or save leaves the store, DataFileName and the label as they were.
class FileCommands {
public:
    // What the commands need of the window; the first two are always given.
    struct Board {
        std::function<void()> showFileName;       // the file name label shows DataFileName
        std::function<void()> makeFrame1Current;  // the board shows frame 1, redrawn once
        // Runs just before a new play or a load may replace the play (after
        // the new play's own save), so the window can keep what it was.
        std::function<void()> replacingPlay = {};
    };

    // `startFolder`: the folder both file dialogs open in.
    FileCommands(FrameStore &store, Dialogs &dialogs, Board board, QString startFolder);

    void New();
    void Load();
    // Loads `path` as Load() does once the dialog has given it.
    void LoadFile(const QString &path);
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome Save();

private:
    FrameStore &store_;
    Dialogs &dialogs_;
    Board board_;
    QString startFolder_;
};
