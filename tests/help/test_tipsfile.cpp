/*
 * Checks the reading of a tips file without any window, in three layers: SplitTipLines cuts text
 * into lines, ParseTips decodes code page 932 bytes and splits them, and ReadTipsFile adds the
 * checks on the file itself and reports a status. The tests follow the same order, so the first
 * failure points to the lowest layer at fault. Tests that need a file make it in a temporary
 * folder of their own, and the last one applies the same parser to the tips file that goes with
 * the program.
 */
#include "tips/TipsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTipsFile : public QObject {
    Q_OBJECT

private slots:
    void splitTipLines_data();
    void splitTipLines();
    void parseTips_codePage932_decodes();
    void parseTips_invalidBytes_givesNothingAndOffset();
    void readTipsFile_missingFolderOrHidden_isMissing_data();
    void readTipsFile_missingFolderOrHidden_isMissing();
    void readTipsFile_emptyFile_readsNoLines();
    void readTipsFile_atSizeLimit_reads();
    void readTipsFile_overSizeLimit_isRefused();
    void readTipsFile_invalidBytes_isNotCp932();
    void shippedTipsFile_besideProgram_isSound();
};

// The rows fix three rules: a carriage return ends a line, a line feed right after it belongs to
// the same end, and any other line feed is text. An end closes a line and does not start a new
// one, so a final end adds nothing.
void TestTipsFile::splitTipLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no text") << "" << QStringList();
    QTest::newRow("one line without end") << "A" << QStringList({"A"});
    QTest::newRow("crlf at the end adds no line") << "A\r\n" << QStringList({"A"});
    QTest::newRow("crlf between") << "A\r\nB" << QStringList({"A", "B"});
    QTest::newRow("cr alone ends a line") << "A\rB\r" << QStringList({"A", "B"});
    QTest::newRow("lf alone stays inside") << "A\nB" << QStringList({"A\nB"});
    QTest::newRow("lf before crlf stays") << "A\n\r\n" << QStringList({"A\n"});
    QTest::newRow("only crlf is one empty line") << "\r\n" << QStringList({""});
    QTest::newRow("empty line between") << "A\r\n\r\nB\r\n" << QStringList({"A", "", "B"});
    // The first carriage return ends A, then the pair ends a line with nothing in it.
    QTest::newRow("cr then crlf") << "A\r\r\n" << QStringList({"A", ""});
    QTest::newRow("only lf") << "\n" << QStringList({"\n"});
    // The line feed comes first here, so it stays in the text and the carriage return ends the
    // line.
    QTest::newRow("lf cr is two ends") << "A\n\rB" << QStringList({"A\n", "B"});
}

void TestTipsFile::splitTipLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitTipLines(text), lines);
}

// Covers one-byte and two-byte characters in one input, with a line end between them.
void TestTipsFile::parseTips_codePage932_decodes()
{
    // "ﾜﾝﾎﾟｲﾝﾄ" (half-width, one byte each), CR LF, "選手" (two bytes each).
    const QByteArray bytes = QByteArray::fromHex("dc dd ce df b2 dd c4 0d 0a 91 49 8e e8");
    const auto tips = ParseTips(bytes);
    QVERIFY(tips);
    QCOMPARE(*tips, QStringList({QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"), QStringLiteral("選手")}));
}

void TestTipsFile::parseTips_invalidBytes_givesNothingAndOffset()
{
    // Starts at a value that cannot be an offset, so the 4 below must have been set by ParseTips.
    qsizetype offset = -1;
    // The offset counts from zero: A, B, carriage return and line feed are 0 to 3, the bad byte is
    // 4.
    QVERIFY(!ParseTips(QByteArray("AB\r\n\x80", 5), &offset));
    QCOMPARE(offset, 4);
    // A lead byte followed by a line end is no character.
    QVERIFY(!ParseTips(QByteArray("\x82\r\n", 3)));
}

// Four different causes that have to end in the same status.
void TestTipsFile::readTipsFile_missingFolderOrHidden_isMissing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file") << "none";
    QTest::newRow("folder") << "folder";
    QTest::newRow("hidden file") << "hidden";
    QTest::newRow("empty path") << "empty";
}

void TestTipsFile::readTipsFile_missingFolderOrHidden_isMissing()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath("TIPOFDAY.TXT");
    if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("TIPOFDAY.TXT"));
    } else if (kind == "hidden") {
        // On Unix a leading dot hides a file. It gets valid contents below, so the name alone
        // decides the result.
        path = dir.filePath(".TIPOFDAY.TXT");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("A\r\n");
    } else if (kind == "empty") {
        path.clear();
    }
    QVERIFY(!OrdinaryFileExists(path));
    QCOMPARE(ReadTipsFile(path).status, TipsFileResult::Status::Missing);
}

namespace {

// The file is deleted together with dir, so callers keep dir alive until they have read it.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath("TIPOFDAY.TXT");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// Read with no lines, which callers can tell from Missing.
void TestTipsFile::readTipsFile_emptyFile_readsNoLines()
{
    QTemporaryDir dir;
    const TipsFileResult result = ReadTipsFile(writeFile(dir, {}));
    QCOMPARE(result.status, TipsFileResult::Status::Read);
    QVERIFY(result.lines.isEmpty());
}

void TestTipsFile::readTipsFile_atSizeLimit_reads()
{
    QTemporaryDir dir;
    QByteArray bytes(MaxTipsFileSize, 'A');
    // The last two bytes become a line end, so a file of exactly the limit holds one line that is
    // two characters shorter.
    bytes[MaxTipsFileSize - 2] = '\r';
    bytes[MaxTipsFileSize - 1] = '\n';
    const TipsFileResult result = ReadTipsFile(writeFile(dir, bytes));
    QCOMPARE(result.status, TipsFileResult::Status::Read);
    QCOMPARE(result.lines.size(), 1);
    QCOMPARE(result.lines.at(0).size(), MaxTipsFileSize - 2);
}

// With the test above this pins the limit: MaxTipsFileSize bytes are read, one more is refused and
// no part of the text is handed back.
void TestTipsFile::readTipsFile_overSizeLimit_isRefused()
{
    QTemporaryDir dir;
    const TipsFileResult result = ReadTipsFile(writeFile(dir, QByteArray(MaxTipsFileSize + 1, 'A')));
    QCOMPARE(result.status, TipsFileResult::Status::TooLarge);
    QVERIFY(result.lines.isEmpty());
}

void TestTipsFile::readTipsFile_invalidBytes_isNotCp932()
{
    QTemporaryDir dir;
    // OK and its line end take bytes 0 to 3, which puts the bad byte at 4. The good first line is
    // not returned either.
    const TipsFileResult result = ReadTipsFile(writeFile(dir, QByteArray("OK\r\n\xff\r\n", 6)));
    QCOMPARE(result.status, TipsFileResult::Status::NotCp932);
    QCOMPARE(result.badOffset, 4);
    QVERIFY(result.lines.isEmpty());
}

void TestTipsFile::shippedTipsFile_besideProgram_isSound()
{
    // Both paths are macros holding string literals, supplied by the build.
    QFile built(QStringLiteral(BUILT_TIPS_FILE));
    QFile source(QStringLiteral(SOURCE_TIPS_FILE));
    QVERIFY2(built.open(QIODevice::ReadOnly), BUILT_TIPS_FILE);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = built.readAll();
    // The copy beside the program has to match the source byte for byte, so converted line ends
    // would show up here.
    QCOMPARE(bytes, source.readAll());

    QVERIFY(bytes.endsWith("\r\n"));
    // Equal counts mean that each line feed belongs to a pair. A text such as A, line feed, B,
    // pair would count 2 against 1.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n")); // no lone line feed
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n")); // no lone carriage return
    const auto tips = ParseTips(bytes);
    QVERIFY(tips);
    QVERIFY(tips->size() >= 10);
    for (const QString &tip : *tips) {
        // The parser accepts blank lines as tips, but the shipped file must not have any.
        QVERIFY(!tip.trimmed().isEmpty());
        QVERIFY2(tip.size() <= 110, qPrintable(tip)); // fits the label
    }
}

// No widgets are involved, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestTipsFile)
#include "test_tipsfile.moc"
