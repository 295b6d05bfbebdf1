#include "app/CommandLine.h"
#include "app/Home.h"
#include "app/Program.h"
#include "app/QuitSignals.h"
#include "datafile/TextRule.h"
#include "files/OutputFile.h"
#include "files/Signals.h"
#include "toolkit/Translation.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

int Board(int argc, char **argv, const QString &play)
{
    QApplication app(argc, argv);
    LoadJapaneseTranslation(app);

    Program program;   // the one play and its window, for the whole run
    FormMAIN &form = program.form;
    ExportCommands &exports = program.exports;
    // SIGINT, SIGTERM or SIGHUP: out of every loop with status 1. Leaving this
    // function then cancels a running export (its temporary goes) and the
    // play keeps its last changes in its recovery file.
    QuitSignals quit;
    QObject::connect(&quit, &QuitSignals::received, [&exports] {
        if (exports.Running())
            std::fprintf(stderr, "korvante: %s\n", OutputFile::StoppedText().toUtf8().constData());
        QCoreApplication::exit(1);
    });
    form.show();
    // Once the window is up, so that a failure's message stands over it.
    if (!play.isEmpty())
        QTimer::singleShot(0, &form, [&form, play] { form.LoadPlay(play); });
    return app.exec();
}

int Main(int argc, char **argv)
{
    // Under a file size limit a write fails with EFBIG and says so, in the
    // board and on the command line alike, rather than the program dying.
    IgnoreFileSizeSignal();
    TakeHomeFromAccount();
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        // A name that does not come back as the same bytes would be read
        // or written under another name.
        if (QFile::encodeName(argument) != QByteArray(argv[i])) {
            const QString why = QStringLiteral("「%1」は UTF-8 の名前ではないため、そのままでは扱えません")
                                  .arg(TextRule::WithoutControls(argument));
            std::fprintf(stderr, "korvante: %s\n", why.toUtf8().constData());
            return 1;
        }
        arguments << argument;
    }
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
        StopWritingOnSignals();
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
        errors << "korvante: " << TextRule::WithoutControls(line.error) << Qt::endl;   // it may name an argument
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    return Main(argc, argv);
}
