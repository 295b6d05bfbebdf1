#pragma once

#include "board/FormMAIN.h"
#include "document/Play.h"
#include "exportdialog/ExportCommands.h"
#include "narration/RecordedPresenting.h"
#include "present/PresentationMode.h"
#include "toolkit/QtDialogs.h"

// The program as a coach starts it: the one play, the board window as its
// view, the Qt dialogs behind the seam and the export menu. `main` and the
// benchmark make it the same way; it needs a QApplication.
struct Program {
    Play play;
    QtDialogs dialogs;
    FormMAIN form{play, dialogs};
    // After the window, so that it goes first: a running export is
    // cancelled and waited for before the window closes down.
    ExportCommands exports{form.ExportMenu(), play, dialogs, &form};
    PresentationMode presenting{play, {&form, form.PresentAction(), [this] { return form.SecondsPerFrame(); },
                                               [this](int frame) { form.MakeFrameCurrent(frame); }}};

    // Presenting with a recording; when it ends, the narrated video is
    // offered (once the presenting windows are gone).
    RecordedPresenting recording{presenting, play.Store(), dialogs,
                                 {&form, form.RecordAction(), [this] { return form.SecondsPerFrame(); }, {}}};

    Program()
    {
        dialogs.SetOwner(&form);
        QObject::connect(&recording, &RecordedPresenting::recorded, &exports,
                         [this](const QString &folder, const QStringList &problems) { exports.RunNarration(folder, problems); },
                         Qt::QueuedConnection);
    }
};
