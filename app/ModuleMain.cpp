#include "board/FormMAIN.h"
#include "export/CommandLine.h"
#include "export/Export.h"
#include "exportdialog/ExportCommands.h"
#include "commands/FileSizeSignal.h"
#include "model/FrameStore.h"
#include "present/PresentationMode.h"
#include "toolkit/QtDialogs.h"
#include "toolkit/Translation.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

int Board(int argc, char **argv, const QString &play)
{
    IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    LoadJapaneseTranslation(app);

    FrameStore store;   // the one play, for the whole run
    QtDialogs dialogs;
    FormMAIN form(store, dialogs);
    dialogs.SetOwner(&form);
    // After the window, so that it goes first: a running export is
    // cancelled and waited for before the window closes down.
    ExportCommands exports(form.ExportMenu(), store, dialogs, &form);
    PresentationMode presenting(store, {&form, form.PresentAction(), [&form] { return form.SecondsPerFrame(); },
                                        [&form](int frame) { form.MakeFrameCurrent(frame); }});
    form.show();
    // Once the window is up, so that a failure's message stands over it.
    if (!play.isEmpty())
        QTimer::singleShot(0, &form, [&form, play] { form.LoadPlay(play); });
    return app.exec();
}

int Main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);
    if (line.action == CommandLine::Action::Board)
        return Board(argc, argv, line.play);

    QTextStream out(stdout);
    QTextStream errors(stderr);
    if (line.action == CommandLine::Action::Export) {
        // Drawn off screen: an export needs no display. Qt's own notes
        // (such as a missing runtime folder) would break the promise of one
        // line on standard error for a failure, and nothing else.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(message));
        });
        QGuiApplication app(argc, argv);
        return RunExportCommand(line, errors);
    }
    QCoreApplication app(argc, argv);
    switch (line.action) {
    case CommandLine::Action::Help:
        out << CommandLineHelp();
        return 0;
    case CommandLine::Action::Version:
        out << "korvante " << KORVANTE_VERSION << Qt::endl;
        return 0;
    default:
        errors << "korvante: " << line.error << Qt::endl;
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    return Main(argc, argv);
}
