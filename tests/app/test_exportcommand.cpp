/*
 * Runs the built program as a child process and judges it from outside: by exit status, standard
 * output and error, and the files it leaves. Each test writes a play into a temporary folder that
 * is emptied beforehand, starts the program on it, and lists the folder afterwards, hidden files
 * included, so that a forgotten temporary is noticed. Plain runs go through one shared helper;
 * tests that send a signal or need a shell around the program start their own process. The failure
 * cases cover bad input, odd file names, stop signals, a file size limit and a full disk. In all
 * of them an older output file must survive, where there is one.
 */
#include "datafile/TextRule.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <utility>

// korvante --export from a shell without a display: a complete output and
// exit status 0, or exit status 1, one line on standard error and nothing
// left behind.
class TestExportCommand : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before each row of its table, so no
    // row sees the files of the one before.
    void init();
    void export_writesTheOutput_data();
    void export_writesTheOutput();
    void failure_saysOneLineAndLeavesNothing_data();
    void failure_saysOneLineAndLeavesNothing();
    void pathWithControls_isNamedWithSpaces_data();
    void pathWithControls_isNamedWithSpaces();
    void helpAndVersion_printAndSucceed();
    void repeatedLastFrames_areNotPartOfTheVideo();
    void stopSignal_removesTheTemporaryAndSaysSo_data();
    void stopSignal_removesTheTemporaryAndSaysSo();
    void fileSizeLimit_failsWithItsCause_data();
    void fileSizeLimit_failsWithItsCause();
    void nameThatIsNotUtf8_isRefused();
    void fullDisk_saysOneLineAndKeepsTheOldFile_data();
    void fullDisk_saysOneLineAndKeepsTheOldFile();
    void boardStopSignal_quitsWithStatusOne_data();
    void boardStopSignal_quitsWithStatusOne();

private:
    // What a finished process left behind, with the two output streams kept as raw bytes so that a
    // test can decode or compare them itself.
    struct Run {
        int exitCode;
        QByteArray out;
        QByteArray err;
    };
    Run run(const QStringList &arguments);
    QString writePlay(const QString &name, const QByteArray &bytes);

    // Lives as long as the test object and removes the folder with it.
    QTemporaryDir dir_;
};

namespace {

// A play in the data file's own format, frame 2 with red 1 moved and a
// comment, the rest at the line-up.
// Red 1 moves in frames 2 and 3; frames 3 to 255 are all alike, each with
// the comment the store gives it.
QByteArray heldPlay()
{
    QByteArray bytes = "\"play\"\r\n\"Ball\"\r\n\"No.1\",\"No.2\",\"No.3\",\"No.4\",\"No.5\"\r\n"
                       "\"No.1\",\"No.2\",\"No.3\",\"No.4\",\"No.5\"\r\n";
    for (int n = 1; n <= 255; ++n) {
        // Red 1 stands at 5760, then 4000, then 2500 from frame 3 on. Frame 3 is thus the last one
        // with a change, which the video length test depends on.
        const int redX = n == 1 ? 5760 : n == 2 ? 4000 : 2500;
        bytes += QByteArray::number(n) + ",5880,4920," + QByteArray::number(redX) + ",1080,6";
        for (int y : {1680, 2280, 2880, 3480})
            bytes += ",5760," + QByteArray::number(y) + ",6";
        for (int y : {6360, 6960, 7560, 8160, 8760})
            bytes += ",5760," + QByteArray::number(y) + ",0";
        bytes += ",\"COMMENTS " + QByteArray::number(n) + "\"\r\n";
    }
    return bytes;
}

// Only frame 2 differs: red 1 is at 2500 instead of 5760 and the comment is "cut". Frame 3 is back
// at the line-up. Most tests use this play because its content hardly matters to them.
QByteArray smallPlay()
{
    QByteArray bytes = "\"play\"\r\n\"Ball\"\r\n\"No.1\",\"No.2\",\"No.3\",\"No.4\",\"No.5\"\r\n"
                       "\"No.1\",\"No.2\",\"No.3\",\"No.4\",\"No.5\"\r\n";
    for (int n = 1; n <= 255; ++n) {
        const int redX = n == 2 ? 2500 : 5760;
        bytes += QByteArray::number(n) + ",5880,4920," + QByteArray::number(redX) + ",1080,6";
        for (int y : {1680, 2280, 2880, 3480})
            bytes += ",5760," + QByteArray::number(y) + ",6";
        for (int y : {6360, 6960, 7560, 8160, 8760})
            bytes += ",5760," + QByteArray::number(y) + ",0";
        bytes += n == 2 ? ",\"cut\"\r\n" : ",\"COMMENTS " + QByteArray::number(n) + "\"\r\n";
    }
    return bytes;
}

} // namespace

// The recursive removal takes the folder itself away too, so it has to be made again under the
// same path.
void TestExportCommand::init()
{
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
}

// Starts the program, waits for its end and returns everything it said. It suits runs that end by
// themselves; a test that has to act while the program is running needs its own QProcess.
TestExportCommand::Run TestExportCommand::run(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");            // works where no X server runs
    // A platform chosen in the tester's shell, such as "offscreen", would hide that the program
    // cannot manage without one.
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KORVANTE_PROGRAM), arguments);
    // qFatal, because the QVERIFY macros return without a value and cannot be used in a function
    // that returns one. The two minutes only bound a hang.
    if (!process.waitForFinished(120000))
        qFatal("korvante did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Writes any bytes, not only plays: one test uses it to lay down the old output file. A short
// write ends the whole run, as later checks would mean nothing. The file is closed on return,
// before the program is started on it.
QString TestExportCommand::writePlay(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(dir_.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// `magic` is the mark by which the format is known, and the small sizes keep the encoding short.
void TestExportCommand::export_writesTheOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("video") << "play.mp4" << QStringList{"--size", "640x360"} << QByteArray("ftyp");
    QTest::newRow("GIF") << "play.gif" << QStringList{"--size", "320x268", "--fps", "10"} << QByteArray("GIF89a");
    QTest::newRow("picture") << "play.png" << QStringList{"--frame", "2", "--size", "640x480"} << QByteArray("PNG");
    QTest::newRow("storyboard") << "play.pdf" << QStringList{"--frames", "1-7"} << QByteArray("%PDF");
    QTest::newRow("SVG") << "play.svg" << QStringList{"--frame", "2", "--court", "top", "--title", "速攻"} << QByteArray("<?xml");
}

// The mark is looked for within the first 16 bytes, not at the very start: an MP4 has a four-byte
// length before "ftyp", and a PNG one byte before its letters.
void TestExportCommand::export_writesTheOutput()
{
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, magic);
    const QString play = writePlay("play.txt", smallPlay());
    const QString path = QDir(dir_.path()).filePath(output);
    const Run r = run(QStringList{"--export", path} + options + QStringList{play});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Success is silent: even a harmless note on standard error fails the test.
    QCOMPARE(r.err, QByteArray());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(16).contains(magic));
    // entryList sorts by name, and each output here sorts before "play.txt", so the expected order
    // is fixed. Any further file, hidden or not, breaks the comparison.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{output, "play.txt"}));
}

// Frames 1 to 3 at a second a frame, with a hold of a second at each end:
// 4 s, not 256.
void TestExportCommand::repeatedLastFrames_areNotPartOfTheVideo()
{
    // The length is read by a separate tool, so the check does not rest on the program's own
    // account. Without the tool the test is skipped, not failed.
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty())
        QSKIP("ffprobe is not installed (./run.sh --test-setup installs it)");
    const QString play = writePlay("held.txt", heldPlay());
    const QString path = QDir(dir_.path()).filePath("held.mp4");
    const Run r = run({"--export", path, "--size", "320x180", play});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QProcess probe;
    // Asks for the bare duration, without section or field names, so that the output can be turned
    // into a number directly.
    probe.start(ffprobe, {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path});
    QVERIFY(probe.waitForFinished(30000));
    // Two moves of one second and two holds make 2 + 2 = 4. With all 255 frames it would be 254 +
    // 2 = 256. Output that is no number gives 0 and fails below.
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble();
    // At the default 30 fps a picture lasts about 0.033 s, so the tolerance allows for one picture
    // more or less but not for two.
    QVERIFY2(std::abs(seconds - 4) < 0.05, qPrintable(QString::number(seconds)));
}

// The rows cannot name real paths, since the temporary folder is known only at run time; the test
// puts them in. `why` is the part of the message that shows the right cause was found.
void TestExportCommand::failure_saysOneLineAndLeavesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");   // OUT and PLAY stand for the paths
    QTest::addColumn<QString>("why");
    QTest::newRow("a bad play file") << QStringList{"--export", "OUT.mp4", "BAD"} << QStringLiteral("5 行目");
    QTest::newRow("no such play") << QStringList{"--export", "OUT.mp4", "MISSING"} << QStringLiteral("ファイルがありません");
    QTest::newRow("a missing folder") << QStringList{"--export", "NOFOLDER/x.mp4", "PLAY"} << QStringLiteral("no-such-folder");
    QTest::newRow("an unknown extension") << QStringList{"--export", "OUT.avi", "PLAY"} << QStringLiteral(".mp4、.gif");
    QTest::newRow("a bad option") << QStringList{"--export", "OUT.mp4", "--speed", "2", "PLAY"} << QStringLiteral("--speed");
    QTest::newRow("a bad value") << QStringList{"--export", "OUT.mp4", "--frames", "9-3", "PLAY"} << QStringLiteral("--frames");
    QTest::newRow("--frames for a picture") << QStringList{"--export", "OUT.png", "--frames", "1-3", "PLAY"}
                                            << QStringLiteral("--frames は .mp4、.gif と .pdf の書き出しにだけ使えます（.png には使えません）");
    QTest::newRow("seconds out of range") << QStringList{"--export", "OUT.gif", "--seconds-per-frame", "20", "PLAY"}
                                          << QStringLiteral("0.25 から 10");
}

void TestExportCommand::failure_saysOneLineAndLeavesNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, why);
    const QString play = writePlay("play.txt", smallPlay());
    QByteArray bad = smallPlay();
    bad.replace("1,5880,4920", "1,5880,x920");
    const QString badPlay = writePlay("bad.txt", bad);
    const QDir d(dir_.path());
    for (QString &a : arguments) {
        a.replace("NOFOLDER", d.filePath("no-such-folder"));
        a.replace("OUT", d.filePath("out"));
        if (a == "PLAY")
            a = play;
        else if (a == "BAD")
            a = badPlay;
        else if (a == "MISSING")
            a = d.filePath("missing.txt");
    }
    const Run r = run(arguments);
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromUtf8(r.err);
    // Exactly one line break, and that at the end: neither an empty message nor a second line
    // passes.
    QVERIFY2(err.endsWith(u'\n') && err.count(u'\n') == 1, qPrintable(err));
    QVERIFY2(err.contains(why), qPrintable(err));
    // Both plays are written for every row, whichever the row uses, so the expected list is the
    // same for all of them.
    QCOMPARE(d.entryList(QDir::Files | QDir::Hidden), (QStringList{"bad.txt", "play.txt"}));
}

// `shown` is the name as the message must print it, with a space for each control or direction
// character. The rows reach the message by different ways: an output that cannot be replaced, a
// missing folder, an unknown extension and a play that is not there.
void TestExportCommand::pathWithControls_isNamedWithSpaces_data()
{
    QTest::addColumn<QString>("kind");   // what stands at the output's path: fifo, folder or nothing
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("play");   // PLAY: a play that reads
    QTest::addColumn<QString>("shown");
    QTest::newRow("a FIFO named with U+202E") << "fifo" << QStringLiteral("pipe\u202Egnp.txt.png") << "PLAY"
                                             << QStringLiteral("pipe gnp.txt.png");
    // Only the escape character itself becomes a space. The "[2J" after it is plain text and
    // stays, but without the escape a terminal no longer takes it for an order to clear the
    // screen.
    QTest::newRow("a folder named with an escape") << "folder" << QStringLiteral("d\x1b[2J.png") << "PLAY"
                                                  << QStringLiteral("d [2J.png");
    QTest::newRow("a missing folder with U+2067") << "" << QStringLiteral("no\u2067ne/x.svg") << "PLAY"
                                                 << QStringLiteral("no ne");
    QTest::newRow("an unknown extension after U+200F") << "" << QStringLiteral("out\u200F.avi") << "PLAY"
                                                      << QStringLiteral("out .avi");
    // The line break would split the message in two and U+202E would turn the text after it round;
    // each becomes one space, giving "mis sing .txt".
    QTest::newRow("a missing play with a line break") << "" << QStringLiteral("out.png")
                                                     << QStringLiteral("mis\nsing\u202E.txt")
                                                     << QStringLiteral("mis sing .txt");
    // U+009B is a single character with the meaning of escape and "[" together, so a filter that
    // looks for the escape alone would miss it.
    QTest::newRow("a missing play with C1's CSI") << "" << QStringLiteral("out.png") << QStringLiteral("c\u009B2J.txt")
                                                 << QStringLiteral("c 2J.txt");
}

// The one line on standard error names the path, its control and direction
// characters as spaces, so that it reads as the name the coach gave.
void TestExportCommand::pathWithControls_isNamedWithSpaces()
{
    QFETCH(QString, kind);
    QFETCH(QString, output);
    QFETCH(QString, play);
    QFETCH(QString, shown);
    const QDir d(dir_.path());
    const QString out = d.filePath(output);
    // Put in place before the run, so that the output's path is already taken by something that is
    // not a regular file. With any other kind nothing is made there.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(d.mkdir(output));
    // The play file is written only for rows that want a readable one. Otherwise the path leads to
    // a file that was never made, and that name is the one to appear in the message.
    const Run r = run({"--export", out, play == "PLAY" ? writePlay("play.txt", smallPlay()) : d.filePath(play)});
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.endsWith(u'\n') && err.count(u'\n') == 1, qPrintable(err));
    // The closing line break is left out, as it belongs there. A failure prints the character's
    // code in hexadecimal, since the character itself may be invisible.
    for (const QChar c : err.chopped(1))
        QVERIFY2(!TextRule::IsControl(c.unicode()), qPrintable(QString::number(c.unicode(), 16) + ' ' + err));
    QVERIFY2(err.contains(shown), qPrintable(err));
}

// The help is read from standard output, not from standard error, so that it can be piped.
void TestExportCommand::helpAndVersion_printAndSucceed()
{
    const Run help = run({"--help"});
    QCOMPARE(help.exitCode, 0);
    for (const char *option : {"--export", "--frames", "--frame", "--seconds-per-frame", "--fps", "--size", "--no-captions", "--no-arrows"})
        QVERIFY2(help.out.contains(option), option);
    const Run version = run({"--version"});
    QCOMPARE(version.exitCode, 0);
    // Only the start is compared, so anything may follow "3.1".
    QVERIFY(version.out.startsWith("korvante 3.1"));
}

namespace {

// The temporaries are recognised by name: a leading dot, then ".korvante-" and a ".tmp" ending.
// The stop test waits for such a file, so a change to the naming has to be made here as well.
// QDir::Hidden is needed because of the dot.
QStringList hidden(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.korvante-*.tmp")}, QDir::Files | QDir::Hidden);
}

} // namespace

// A long export, stopped once its temporary is there.
void TestExportCommand::stopSignal_removesTheTemporaryAndSaysSo_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("output");
    // Three signals by two formats give six rows. The first pair spells out its type so that the
    // braces after it can be read as the same one.
    for (const auto &[name, signal] : {std::pair{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}})
        for (const char *output : {"play.mp4", "play.gif"})
            QTest::addRow("%s, %s", name, output) << signal << QString::fromLatin1(output);
}

// The process is started here and not through run(), which returns only after the end, too late to
// send a signal.
void TestExportCommand::stopSignal_removesTheTemporaryAndSaysSo()
{
    QFETCH(int, signal);
    QFETCH(QString, output);
    const QString play = writePlay("play.txt", smallPlay());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    process.setProcessEnvironment(env);
    // 255 frames at 10 s each: far longer than the test waits.
    process.start(QStringLiteral(KORVANTE_PROGRAM),
                  {"--export", QDir(dir_.path()).filePath(output), "--frames", "1-255", "--seconds-per-frame", "10", play});
    QVERIFY(process.waitForStarted());
    // The temporary shows that the export has passed its checks and begun to write. A signal sent
    // earlier would prove nothing about removing it.
    QTRY_VERIFY_WITH_TIMEOUT(!hidden(dir_.path()).isEmpty(), 20000);
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(20000));
    // A process ended by the signal itself would be reported as a crash. NormalExit shows that the
    // program caught it, cleaned up and left on its own.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QStringLiteral("korvante: 書き出しを中止しました\n"));
    // Neither the temporary nor a half-written output remains; only the play does.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"play.txt"});
}

// Under `ulimit -f` the write fails with its cause, as in the board, rather
// than the program dying of SIGXFSZ; the old file stays.
void TestExportCommand::fileSizeLimit_failsWithItsCause_data()
{
    // The same rows serve the full disk test, so both kinds of failure are tried with every output
    // listed here.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("video") << "play.mp4" << QStringList{"--size", "640x360"};
    QTest::newRow("GIF") << "play.gif" << QStringList{"--size", "640x360"};
    QTest::newRow("picture") << "play.png" << QStringList{};
    QTest::newRow("storyboard") << "play.pdf" << QStringList{};
    // PLAY stands for the play: twice, a playbook.
    QTest::newRow("playbook") << "book.pdf" << QStringList{"PLAY"};
}

void TestExportCommand::fileSizeLimit_failsWithItsCause()
{
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    const QString play = writePlay("play.txt", smallPlay());
    options.replaceInStrings(QStringLiteral("PLAY"), play);
    // An earlier output, twelve bytes long, lies at the target path. The failed export must not
    // touch it.
    const QString path = writePlay(output, "the old file");
    // The shell sets the limit for itself and then becomes the program through exec, so the exit
    // status read below is the program's own. The extra "sh" fills $0; without it the program's
    // path would be taken for that and be missing from "$@". The limit is 8 x 512 = 4096 bytes,
    // far above the old file.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    process.setProcessEnvironment(env);
    // 8 blocks of 512 bytes.
    process.start(QStringLiteral("/bin/sh"), QStringList{"-c", "ulimit -f 8 && exec \"$@\"", "sh", KORVANTE_PROGRAM,
                                                        "--export", path} + options + QStringList{play});
    QVERIFY(process.waitForFinished(60000));
    // Going over the limit raises SIGXFSZ, which kills a process by default and would show as a
    // crash here.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.count(u'\n') == 1 && err.contains(QStringLiteral("ファイルの大きさの上限を超えます")), qPrintable(err));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the old file"));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{output, "play.txt"}));
}

// A name that is not UTF-8 would come back from Qt as another name.
void TestExportCommand::nameThatIsNotUtf8_isRefused()
{
    const QString play = writePlay("play.txt", smallPlay());
    QProcess process;
    // The output is given as a bare name, so it would land in this folder, where the listing at
    // the end would find it.
    process.setWorkingDirectory(dir_.path());
    // The shell makes the name, because a QString cannot carry the byte. printf turns \377 into
    // 0xFF, a byte that occurs nowhere in UTF-8. The program is $0 and the play $1.
    process.start(QStringLiteral("/bin/sh"),
                  {"-c", "exec \"$0\" --export \"$(printf 'play\\377.png')\" \"$1\"", KORVANTE_PROGRAM, play});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.count(u'\n') == 1 && err.contains(QStringLiteral("UTF-8 の名前ではない")), qPrintable(err));
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"play.txt"});
}

// No second line from a library (libpng's "libpng error", FFmpeg's notes).
void TestExportCommand::fullDisk_saysOneLineAndKeepsTheOldFile_data()
{
    // Takes over the rows of the file size test, the playbook included.
    fileSizeLimit_failsWithItsCause_data();
}

void TestExportCommand::fullDisk_saysOneLineAndKeepsTheOldFile()
{
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    const QString play = writePlay("play.txt", smallPlay());
    options.replaceInStrings(QStringLiteral("PLAY"), play);
    const QString disk = QDir(dir_.path()).filePath("disk");
    QVERIFY(QDir().mkdir(disk));
    // The old file's page and two more.
    if (::mount("korvante-test", QFile::encodeName(disk).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=12k") != 0)
        QSKIP("a small disk of its own needs the right to mount one (root)");
    // Runs on every way out from here on, also when a check fails and returns early; a disk still
    // mounted would keep init() from clearing the folder for the next row. MNT_DETACH takes it
    // away even while a file on it is open. The guard stands after the skip because there is
    // nothing to unmount before.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QString path = disk + "/" + output;
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old file") == 12);
    // Closed so that the bytes are on the disk and count against its space before the program
    // starts; the same object is opened again for reading at the end. The disk holds three pages
    // of 4 KiB, one of them now used.
    old.close();
    const Run r = run(QStringList{"--export", path} + options + QStringList{play});
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.count(u'\n') == 1 && err.contains(QStringLiteral("ディスクの空き容量が足りません")), qPrintable(err));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old file"));
    // The play lies outside the small disk, so the old output is the only name allowed on it.
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{output});
}

// The board ends through its event loop, with status 1, not killed.
void TestExportCommand::boardStopSignal_quitsWithStatusOne_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestExportCommand::boardStopSignal_quitsWithStatusOne()
{
    QFETCH(int, signal);
    // A home of its own, used for the settings and data folders below, keeps the tester's own
    // settings from being read or changed by the board.
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The board needs a window, unlike an export; the offscreen platform provides one without a
    // display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KORVANTE_PROGRAM), {writePlay("play.txt", smallPlay())});
    QVERIFY(process.waitForStarted());
    QTest::qWait(1500);   // the window up and the play loaded
    // Had the board already ended by itself, for instance over the play file, the signal would
    // prove nothing.
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(20000));
    // As with the export, NormalExit tells a program that left by itself from one that the signal
    // killed; the status of 1 still marks the stop.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
}

// The test process opens no window itself, so a QCoreApplication is enough even for the board
// test: the window belongs to the child.
QTEST_GUILESS_MAIN(TestExportCommand)
#include "test_exportcommand.moc"
