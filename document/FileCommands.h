#pragma once

#include "dialogs/Dialogs.h"

#include <QString>

class Play;

// The File menu's new, load, save and restore commands: the questions and dialogs
// around the play document's own calls. Quit is the window's own. Every
// failure is shown here, as one message through Dialogs; a failed load or
// save leaves the play and DataFileName as they were.
class FileCommands {
public:
    // `startFolder`: the folder both file dialogs open in.
    FileCommands(Play &play, Dialogs &dialogs, QString startFolder);

    void New();
    void Load();
    // Loads `path` as Load() does once the dialog has given it.
    void LoadFile(const QString &path);
    // DialogOpen: a save dialog stood open already; it was brought to the
    // front and nothing was asked.
    enum class SaveOutcome { Saved, Cancelled, Failed, DialogOpen };
    SaveOutcome Save();
    // Ctrl+R: the newest unsaved play of a run that is gone and that reads
    // comes back (Play::Restore); newer copies that do not read are named
    // and discarded if the coach says so; a copy older than its run's last
    // change says how much older.
    void Restore();

private:
    Play &play_;
    Dialogs &dialogs_;
    QString startFolder_;
};
