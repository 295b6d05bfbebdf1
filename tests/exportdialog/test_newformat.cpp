/*
 * Takes one extra export format along both ways to a file: through the menu with its dialogs, and
 * through a parsed command line. Either way the writer leaves lines of key=value, which are
 * compared with the choices made. The format is registered and the settings are cleared once for
 * the whole run, so what the dialog test remembers is still stored when the command line tests
 * run. These nevertheless expect the defaults, 12 fps and captions on, so remembered choices must
 * not reach the command line.
 */
#include "ExportBoard.h"
#include "TestFormat.h"
#include "app/CommandLine.h"
#include "datafile/DataFile.h"
#include "exportdialog/ExportChoices.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// A format is its descriptor and nothing more: the test's own format
// (TestFormat.h), registered beside those built in, is in the export menu,
// its dialog shows exactly the fields it takes, its choices are remembered,
// and the command line takes its extension and its options, refuses the
// others and writes it through its writer. (The output rules take it in
// tests/files/test_outputrules.)
class TestNewFormat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void menu_listsIt_beforeTheBook();
    void dialog_showsItsFields_andItsWriterWritesThem();
    void commandLine_takesItsOptions_andRefusesTheOthers_data();
    void commandLine_takesItsOptions_andRefusesTheOthers();
    void commandLine_writesItThroughItsWriter();

private:
    QTemporaryDir home_;
};

void TestNewFormat::initTestCase()
{
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
    userSettings().clear();
    // Registration comes before a test makes a board or parses a command line, so that both can
    // find the format.
    test_format::Register();
}

void TestNewFormat::menu_listsIt_beforeTheBook()
{
    ExportBoard b;
    QStringList names;
    for (const QAction *a : b.form.ExportMenu()->actions())
        names << a->objectName();
    // Only the end of the menu is compared, so another built-in format ahead of these three does
    // not disturb the test.
    QCOMPARE(names.mid(names.size() - 3), (QStringList{"ExportTest", "ExportBook", "ExportRecording"}));
    QCOMPARE(b.item("ExportTest")->text(), QStringLiteral("テスト形式(&Z)..."));
}

void TestNewFormat::dialog_showsItsFields_andItsWriterWritesThem()
{
    QTemporaryDir dir;
    ExportBoard b;
    b.makeAThreeFramePlay();
    // The comment belongs to frame 2 alone, and the board is moved to that frame. Finding it in
    // the file shows that the dialog's frame number reached the writer with the play's data.
    b.store.Frames(2).PutComment(QStringLiteral("二つ目"));
    b.scrollBar()->setValue(2);
    b.dialogs.fileAnswers.push_back(dir.filePath("out"));
    QStringList present, rates;
    ExportDialogAnswer answer([&](ExportDialog &d) {
        for (const char *name :
             {"First", "Last", "Frame", "SecondsPerFrame", "Size", "Fps", "Court", "Title", "Captions", "Arrows", "Names"})
            if (d.findChild<QWidget *>(QString::fromLatin1(name)))
                present << QString::fromLatin1(name);
        auto *fps = field<QComboBox>(d, "Fps");
        for (int i = 0; i < fps->count(); ++i)
            rates << fps->itemText(i);
        // Index 1 is 24 fps. Names is not touched, so the file must show captions=0 beside
        // names=1.
        fps->setCurrentIndex(1);
        field<QCheckBox>(d, "Captions")->setChecked(false);
    });
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportTest")->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.title(), QStringLiteral("テスト形式の書き出し"));
    // Four of the eleven names tried; the others must be absent from the dialog, not just
    // disabled.
    QCOMPARE(present, (QStringList{"Frame", "Fps", "Captions", "Names"}));
    QCOMPARE(rates, (QStringList{"12 fps", "24 fps"}));
    QCOMPARE(b.dialogs.asked[0].filter, QStringLiteral("テスト形式 (*.kvt)"));

    QVERIFY(ended.wait(20000));
    QCOMPARE(ended[0][1].toString(), QString());
    const QByteArray written = contents(dir.filePath("out.kvt"));
    QVERIFY2(test_format::Whole(written), written.constData());
    QVERIFY2(written.contains("frame=2\nfps=24\ncaptions=0\nnames=1\ncomment=二つ目\n"), written.constData());

    // Remembered under its key, and only what it takes.
    QCOMPARE(userSettings().value("Export/Test/Fps").toString(), QStringLiteral("24"));
    QCOMPARE(userSettings().value("Export/Test/Captions").toString(), QStringLiteral("0"));
    // The format takes no size and no arrows, so no key may be stored for them, not even with a
    // default value.
    QVERIFY(!userSettings().contains("Export/Test/Size"));
    QVERIFY(!userSettings().contains("Export/Test/Arrows"));
    // Reads the stored texts back into typed settings: "24" becomes the number 24 and "0" turns
    // captions off.
    const ExportSettings again = RememberedSettings(test_format::Format());
    QCOMPARE(again.fps, 24);
    QVERIFY(!again.captions);
}

void TestNewFormat::commandLine_takesItsOptions_andRefusesTheOthers_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refusal");   // empty: taken
    QTest::newRow("--frame") << QStringList{"--frame", "3"} << QString();
    QTest::newRow("--fps of its own") << QStringList{"--fps", "24"} << QString();
    // The format has a fixed set of rates, so 30 is refused with a message that lists the two it
    // takes.
    QTest::newRow("--fps not its own") << QStringList{"--fps", "30"} << QStringLiteral("テストの --fps は 12 か 24 です: 30");
    QTest::newRow("--no-captions") << QStringList{"--no-captions"} << QString();
    QTest::newRow("--no-names") << QStringList{"--no-names"} << QString();
    // For options the format does not take, the expected text is just the start of the message,
    // such as "--size は ". Its final space is the mark by which the test knows to look for the
    // extension as well.
    for (const QStringList &other : {QStringList{"--frames", "1-2"}, {"--seconds-per-frame", "2"}, {"--size", "640x480"},
                                     {"--court", "top"}, {"--title", "x"}, {"--no-arrows"}})
        QTest::addRow("%s", qPrintable(other[0])) << other << QStringLiteral("%1 は ").arg(other[0]);
}

void TestNewFormat::commandLine_takesItsOptions_andRefusesTheOthers()
{
    QFETCH(QStringList, options);
    QFETCH(QString, refusal);
    // The capitals in "a.KVT" check that the extension is matched regardless of case. The line is
    // only parsed, so neither file has to exist.
    const CommandLine line = ParseCommandLine(QStringList{"--export", "a.KVT"} + options + QStringList{"p.txt"});
    if (refusal.isEmpty()) {
        QVERIFY2(line.action == CommandLine::Action::Export, qPrintable(line.error));
        QCOMPARE(line.settings.format, &test_format::Format());
        // The row with --fps 24 gives 24; the other accepted rows leave the format's default of
        // 12.
        QCOMPARE(line.settings.fps, options.contains("24") ? 24 : 12);
        return;
    }
    QCOMPARE(int(line.action), int(CommandLine::Action::Error));
    QVERIFY2(line.error.startsWith(refusal), qPrintable(line.error));
    if (refusal.endsWith(u' '))
        QVERIFY2(line.error.contains(QStringLiteral("（.kvt には使えません）")), qPrintable(line.error));
}

void TestNewFormat::commandLine_writesItThroughItsWriter()
{
    QVERIFY2(CommandLineHelp().contains(QStringLiteral(".kvt）")), qPrintable(CommandLineHelp()));
    QTemporaryDir dir;
    FrameStore play;
    play.CreateFrames();
    play.Frames(3).PutComment(QStringLiteral("三つ目"));
    play.DataFileName = dir.filePath("play.txt");
    // The play has to be on disk, because the command is given its path and not the object. An
    // empty text means that it was written.
    QCOMPARE(WriteDataFile(play), QString());
    const CommandLine line = ParseCommandLine({"--export", dir.filePath("out.kvt"), "--frame", "3", "--no-names",
                                               play.DataFileName});
    QVERIFY2(line.action == CommandLine::Action::Export, qPrintable(line.error));
    QString errors;
    QTextStream stream(&errors);
    // A success is a return value of 0 together with an empty error stream.
    QCOMPARE(RunExportCommand(line, stream), 0);
    QCOMPARE(errors, QString());
    const QByteArray written = contents(dir.filePath("out.kvt"));
    // The frame and the names follow the options, while fps=12 and captions=1 are defaults that no
    // option changed.
    QVERIFY2(written.contains("frame=3\nfps=12\ncaptions=1\nnames=0\ncomment=三つ目\n"), written.constData());
}

QTEST_MAIN(TestNewFormat)
#include "test_newformat.moc"
