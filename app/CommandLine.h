#pragma once

#include "export/ExportSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the program was asked to do by its arguments.
struct CommandLine {
    enum class Action { Board, Export, Help, Version, Error };

    Action action = Action::Board;
    QString play;            // the play file to open or export; may be empty for the board
    QStringList plays;       // Export to .pdf: every play given (more than one: a playbook)
    QString output;          // Export: the file to write
    ExportSettings settings; // Export: all but the frames' default
    bool framesGiven = false;// false: the frames are 1 to the play's length
    bool titleGiven = false; // false: the title is the play file's name
    QString recording;       // Export to .mp4: a recorded presentation's folder, drawn again as a narrated video
    QString error;           // Error: one line, in Japanese
};

// `arguments` without the program's name. Never shows or exits anything.
CommandLine ParseCommandLine(const QStringList &arguments);

// What --help prints.
QString CommandLineHelp();

// What the program does for `korvante --export`: reads the play, writes the
// output, and on failure says why in one line on `errors`. The exit code:
// 0 when the output is complete, otherwise 1.
class QTextStream;
int RunExportCommand(const CommandLine &line, QTextStream &errors);
