#pragma once

#include "Dialogs.h"
#include "FrameStore.h"

#include <QString>

#include <functional>

// The File menu's new, load and save commands. Quit is the window's own.
// Every failure is shown here, as one message through Dialogs; a failed load
// or save leaves the store, DataFileName and the label as they were.
class FileCommands {
public:
    // What the commands need of the window.
    struct Board {
        std::function<void()> showFileName;       // caption of Label2 := "ファイル名：" + DataFileName
        std::function<void()> makeFrame1Current;  // the one shared rule; the window provides it
    };

    // `startFolder`: the folder both file dialogs open in.
    FileCommands(FrameStore &store, Dialogs &dialogs, Board board, QString startFolder);

    void New();
    void Load();
    enum class SaveOutcome { Saved, Cancelled, Failed };
    SaveOutcome Save();

private:
    FrameStore &store_;
    Dialogs &dialogs_;
    Board board_;
    QString startFolder_;
};
