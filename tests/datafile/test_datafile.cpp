/*
 * Plays the writer and the reader of the data file against each other and against bytes put
 * together by hand. A test usually takes a created store, fills it, encodes it, perhaps alters
 * single fields of the bytes, reads them into a second store and compares the two. Both directions
 * return an empty string on success and otherwise a message in Japanese, whose place and cause the
 * tests look for. The layout behind all the numbers is four header lines and then one record per
 * frame, so line L holds frame L - 4. A refusal must leave everything as it was: the store, the
 * output bytes and the files on disk.
 */
#include "datafile/Cp932.h"
#include "datafile/DataFile.h"
#include "datafile/TextRule.h"
#include "datafile/Limits.h"
#include "PlayFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

// A small play of known values, built field by field here rather than by the writer.
QByteArray creationPlayBytes(const QByteArray &path)
{
    // The path goes in as it is, so it must hold no quote, which the writer would double.
    QByteArray expected = '"' + path + '"' + CrLf;
    expected += "\"Ball\"" + CrLf;
    expected += "\"No.1\",\"No.2\",\"No.3\",\"No.4\",\"No.5\"" + CrLf;
    expected += "\"No.1\",\"No.2\",\"No.3\",\"No.4\",\"No.5\"" + CrLf;
    // A record has 34 fields: the number, the ball's x and y, x, y and facing of five reds and
    // then of five blacks, and the comment. Field numbers in the tests below count along this
    // order.
    for (int n = 1; n <= 255; ++n) {
        expected += QByteArray::number(n) + ",5880,4920,";
        // Players stand 600 apart: red 3 gets y = 1080 + 600 * 2 = 2280, and black 3 gets 6360 +
        // 1200 = 7560.
        for (int k = 1; k <= 5; ++k)
            expected += "5760," + QByteArray::number(1080 + 600 * (k - 1)) + ",6,";
        for (int k = 1; k <= 5; ++k)
            expected += "5760," + QByteArray::number(6360 + 600 * (k - 1)) + ",0,";
        expected += "\"COMMENTS " + QByteArray::number(n) + '"' + CrLf;
    }
    return expected;
}

// Only for files whose texts hold no line break.
QList<QByteArray> splitLines(QByteArray bytes)
{
    // Without the chop, the final line end would give an empty extra element, and a play would
    // count 260 lines instead of 259. The line ends are reduced to one character first because
    // split takes only a single one.
    if (bytes.endsWith(CrLf))
        bytes.chop(2);
    return bytes.replace(CrLf, "\n").split('\n');
}

// Puts a line end after the last line too, so it undoes splitLines only for bytes that ended with
// one.
QByteArray joinLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + CrLf;
    return bytes;
}

// Lines and fields counted from 1; only for texts without commas.
void setField(QList<QByteArray> &lines, int line, int field, const QByteArray &text)
{
    // A comma inside a text would count as a separator and shift the fields after it. Line and
    // field must exist, since neither index is checked.
    QList<QByteArray> fields = lines[line - 1].split(',');
    fields[field - 1] = text;
    lines[line - 1] = fields.join(',');
}

// The text goes in raw, quotes included, so a row can plant an unterminated or unquoted field. The
// caller's bytes stay as they are.
QByteArray withField(const QByteArray &bytes, int line, int field, const QByteArray &text)
{
    QList<QByteArray> lines = splitLines(bytes);
    setField(lines, line, field, text);
    return joinLines(lines);
}

// `bytes` cut right after field `field` of line `line`.
QByteArray cutAfter(const QByteArray &bytes, int line, int field)
{
    QList<QByteArray> lines = splitLines(bytes).mid(0, line);
    lines.last() = lines.last().split(',').mid(0, field).join(',');
    QByteArray result = joinLines(lines);
    result.chop(2);
    return result;
}

// qFail records the failure but does not end the calling test, which goes on with whatever `bytes`
// holds. Look at the first failure reported, as later ones may only follow from it.
QByteArray encoded(const FrameStore &store)
{
    QByteArray bytes;
    // Every play these tests encode is one the writer must accept.
    if (const QString why = EncodeDataFile(store, bytes); !why.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("the writer refused the play: ") + why), __FILE__, __LINE__);
    return bytes;
}

// Hands the buffer over unopened. Tests that ask how far the reader got open the buffer themselves
// and keep it for its pos().
QString readBytes(const QByteArray &bytes, FrameStore &store)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return ReadDataFrom(buffer, store);
}

} // namespace

// Stores, buffers and temporary folders are local to each test, so no test depends on one that ran
// before.
class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void creationPlay_writesTheWorkedExampleByteForByte();
    void renewedPlay_everyRecordEndsWithComments();
    void numbers_areWrittenAsPlainDecimals_data();
    void numbers_areWrittenAsPlainDecimals();
    void quotesInTexts_areWrittenDoubled();
    void variedPlay_roundTripsThroughAFile();
    void longComment_roundTrips();
    void layoutVariants_readTheSameFrames_data();
    void layoutVariants_readTheSameFrames();
    void wrongFrameNumbers_stillFillFramesInOrder();
    void otherPathInLine1_readsTheSameFramesAndKeepsDataFileName();
    void names_goIntoFrame1Only();
    void frame0AndNumFields_areNeitherWrittenNorRead();
    void acceptedNumbers_readAsTheirValue_data();
    void acceptedNumbers_readAsTheirValue();
    void malformedFile_isRefusedAndStoreUnchanged_data();
    void malformedFile_isRefusedAndStoreUnchanged();
    void unreadablePath_isRefusedNamingTheFile_data();
    void unreadablePath_isRefusedNamingTheFile();
    void controlCharacterInTheFileName_isASpaceInTheMessage_data();
    void controlCharacterInTheFileName_isASpaceInTheMessage();
    void randomBytes_areRefusedWithoutReadingThemAll();
    void bytesAfterTheLastField_areNotRead();
    void unencodableText_refusesTheSaveNamingPlaceAndCharacter_data();
    void unencodableText_refusesTheSaveNamingPlaceAndCharacter();
    void nonFinitePosition_refusesTheSave();
    void playBeyondTheReadersLimits_isRefusedBeforeWriting_data();
    void playBeyondTheReadersLimits_isRefusedBeforeWriting();
    void lookAlike_isSavedAsTheCharacterTheFileHolds_data();
    void lookAlike_isSavedAsTheCharacterTheFileHolds();
    void characterTheConverterWouldDrop_refusesTheSave();
    void playAtTheReadersLimits_roundTrips_data();
    void playAtTheReadersLimits_roundTrips();
    void failedSave_leavesTheOldFileAsItWas_data();
    void failedSave_leavesTheOldFileAsItWas();
    void pathOutsideCodePage932_isStoredWithQuestionMarks();
};

void TestDataFile::creationPlay_writesTheWorkedExampleByteForByte()
{
    QTemporaryDir dir;
    FrameStore store = createdStore();
    store.DataFileName = dir.filePath(QStringLiteral("play.txt"));
    QCOMPARE(WriteDataFile(store), QString());

    // toLatin1 agrees with code page 932 only for ASCII, so this comparison relies on the
    // temporary folder having an ASCII path.
    const QByteArray expected = creationPlayBytes(store.DataFileName.toLatin1());
    // Four header lines and 255 records, each with its line end.
    QCOMPARE(expected.count(CrLf), 259);
    // A literal record checks the helper itself, whose formulas could otherwise share a mistake
    // with the writer.
    QVERIFY(expected.contains("\r\n1,5880,4920,5760,1080,6,5760,1680,6,5760,2280,6,5760,2880,6,5760,3480,6,5760,"
                              "6360,0,5760,6960,0,5760,7560,0,5760,8160,0,5760,8760,0,\"COMMENTS 1\"\r\n"));
    QCOMPARE(fileBytes(store.DataFileName), expected);
    // Saving must change neither the path nor the frame the user is at.
    QCOMPARE(store.DataFileName, dir.filePath(QStringLiteral("play.txt")));
    QCOMPARE(store.CurrentFrame, 1);
}

void TestDataFile::renewedPlay_everyRecordEndsWithComments()
{
    FrameStore store = createdStore();
    store.RenewFrames();
    const QList<QByteArray> lines = splitLines(encoded(store));
    QCOMPARE(lines.size(), 259);
    for (int line = 5; line <= 259; ++line)
        QVERIFY2(lines[line - 1].endsWith(",\"COMMENTS\""), lines[line - 1].constData());
}

void TestDataFile::numbers_areWrittenAsPlainDecimals_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("whole") << 5760.0f << QByteArray("5760");
    QTest::newRow("whole, large") << 100000.0f << QByteArray("100000");
    // 1e10 is exact as a float (9765625 * 1024), so its decimal text has no rounding in it.
    QTest::newRow("whole, beyond exponent form") << 1e10f << QByteArray("10000000000");
    QTest::newRow("negative whole") << -3.0f << QByteArray("-3");
    QTest::newRow("zero") << 0.0f << QByteArray("0");
    // The sign of a zero is not kept; -0 would otherwise appear as "-0".
    QTest::newRow("negative zero") << -0.0f << QByteArray("0");
    QTest::newRow("half") << 0.5f << QByteArray("0.5");
    QTest::newRow("negative half") << -0.5f << QByteArray("-0.5");
    QTest::newRow("fraction") << 123.5f << QByteArray("123.5");
    // The float nearest to 0.1 is about 0.1000000015. The writer has to choose the shortest text
    // that reads back as the same float.
    QTest::newRow("shortest text, not the binary expansion") << 0.1f << QByteArray("0.1");
    QTest::newRow("small") << 0.000123f << QByteArray("0.000123");
}

void TestDataFile::numbers_areWrittenAsPlainDecimals()
{
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    FrameStore store = createdStore();
    store.Frames(1).PutBall_x(value);
    QCOMPARE(splitLines(encoded(store))[4].split(',')[1], text);
}

void TestDataFile::quotesInTexts_areWrittenDoubled()
{
    FrameStore store = createdStore();
    store.Frames(1).PutComment(QStringLiteral("say \"hi\""));
    store.Frames(2).PutComment(QStringLiteral("\""));
    store.Frames(3).PutComment(QString());
    store.Frames(1).PutRED_name(1, QStringLiteral("\"A\""));
    const QList<QByteArray> lines = splitLines(encoded(store));
    // One quote opens the field, each quote of the text becomes two and one quote closes it, so
    // "A" has three quotes on either side. By the same rule a comment of a single quote is written
    // as four.
    QVERIFY(lines[2].startsWith("\"\"\"A\"\"\",\"No.2\""));
    QVERIFY(lines[4].endsWith(",\"say \"\"hi\"\"\""));
    QVERIFY(lines[5].endsWith(",0,\"\"\"\""));
    // A null string is written as an empty quoted field, not left out, so the record keeps its 34
    // fields.
    QVERIFY(lines[6].endsWith(",0,\"\""));
}

void TestDataFile::variedPlay_roundTripsThroughAFile()
{
    QTemporaryDir dir;
    FrameStore written = createdStore();
    fillVariedPlay(written);
    written.DataFileName = dir.filePath(QStringLiteral("varied.txt"));
    QCOMPARE(WriteDataFile(written), QString());

    FrameStore read = createdStore();
    read.DataFileName = written.DataFileName;
    // A value other than the starting 1, so that a read which reset the current frame would be
    // noticed below.
    read.CurrentFrame = 42;
    QCOMPARE(ReadDataFile(read), QString());
    QVERIFY(samePlay(read, written));
    // Comparing floats with == cannot tell -0 from 0, so the sign bit is looked at separately.
    QVERIFY(std::signbit(read.Frames(8).GetRED_x(1)) == false);
    // The smallest positive float, about 1.4e-45, needs more than forty zeros after the point in
    // plain decimals. It shows that neither side cuts long fractions.
    QCOMPARE(read.Frames(8).GetBall_x(), std::numeric_limits<float>::denorm_min());
    // A line break inside quotes belongs to the text and must not end the field.
    QCOMPARE(read.Frames(1).GetBLK_name(4), QStringLiteral("二行\r\nの名前"));
    QCOMPARE(read.CurrentFrame, 42);
    QCOMPARE(read.DataFileName, written.DataFileName);
}

void TestDataFile::longComment_roundTrips()
{
    FrameStore written = createdStore();
    // Each of these characters takes two bytes, so the field has 600000 bytes, still below the
    // limit of 1 MiB.
    written.Frames(100).PutComment(QString(300000, QChar(u'技')));
    FrameStore read = createdStore();
    QCOMPARE(readBytes(encoded(written), read), QString());
    QVERIFY(samePlay(read, written));
}

void TestDataFile::layoutVariants_readTheSameFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    FrameStore store = createdStore();
    fillPlainPlay(store);
    const QByteArray base = encoded(store);
    QList<QByteArray> lines = splitLines(base);

    QList<QByteArray> ownLines = lines;
    // Indexes 2 and 3 are the lines of the red and the black names. Replacing their commas puts
    // each name on its own line, so a line end has to separate fields just as a comma does.
    ownLines[2].replace(',', CrLf);
    ownLines[3].replace(',', CrLf);
    QTest::newRow("names on lines of their own") << joinLines(ownLines);

    QList<QByteArray> joined = lines;
    // The right side of += is evaluated first, so joined[4] is looked up after takeAt has
    // shortened the list. Frames 1 and 2 end up on one line.
    joined[4] += ',' + joined.takeAt(5);
    // The first join has moved later lines up by one, so index 100 is now the record of frame 98.
    // Taking index 101 twice appends frames 99 and 100 to it.
    for (int i = 0; i < 2; ++i)
        joined[100] += ',' + joined.takeAt(101);
    QTest::newRow("records joined with a comma") << joinLines(joined);

    QByteArray mixed;
    const QByteArray ends[] = {"\r\n", "\n", "\r"};
    // The three line ends take turns, so each kind occurs among the header lines and among the
    // records.
    for (qsizetype i = 0; i < lines.size(); ++i)
        mixed += lines[i] + ends[i % 3];
    QTest::newRow("mixed line ends") << mixed;
    QTest::newRow("LF line ends") << QByteArray(base).replace(CrLf, "\n");
    QTest::newRow("CR line ends") << QByteArray(base).replace(CrLf, "\r");
    // Blanks are put around every comma in the bytes, which works only because the plain play has
    // no commas in its texts. The blanks after the last line end test that trailing blanks do no
    // harm.
    QTest::newRow("blanks around fields") << QByteArray(base).replace(",", " \t, ").replace(CrLf, "\t \r\n  ");
    QTest::newRow("no line end after the last record") << base.chopped(2);
    QTest::newRow("empty lines after the last record") << base + CrLf + CrLf;
}

void TestDataFile::layoutVariants_readTheSameFrames()
{
    QFETCH(QByteArray, bytes);
    FrameStore expected = createdStore();
    fillPlainPlay(expected);
    FrameStore read = createdStore();
    QCOMPARE(readBytes(bytes, read), QString());
    QVERIFY(samePlay(read, expected));
}

void TestDataFile::wrongFrameNumbers_stillFillFramesInOrder()
{
    FrameStore written = createdStore();
    fillPlainPlay(written);
    QList<QByteArray> lines = splitLines(encoded(written));
    const QByteArray numbers[] = {"0", "-7", "32767", "1", "255", "3"};
    for (int line = 5; line <= 259; ++line)
        setField(lines, line, 1, line % 2 ? numbers[line % 6] : QByteArray::number(264 - line));
    FrameStore read = createdStore();
    QCOMPARE(readBytes(joinLines(lines), read), QString());
    QVERIFY(samePlay(read, written));
}

void TestDataFile::otherPathInLine1_readsTheSameFramesAndKeepsDataFileName()
{
    QTemporaryDir dir;
    FrameStore written = createdStore();
    fillPlainPlay(written);
    const QString path = dir.filePath(QStringLiteral("copy.txt"));
    QVERIFY(writeBytes(path, withField(encoded(written), 1, 1, "\"D:\\plays\\original.txt\"")));

    FrameStore read = createdStore();
    read.DataFileName = path;
    QCOMPARE(ReadDataFile(read), QString());
    QVERIFY(samePlay(read, written));
    QCOMPARE(read.DataFileName, path);
}

void TestDataFile::names_goIntoFrame1Only()
{
    FrameStore written = createdStore();
    fillPlainPlay(written);
    FrameStore read = createdStore();
    QCOMPARE(readBytes(encoded(written), read), QString());
    QCOMPARE(read.Frames(1).GetBall_name(), QStringLiteral("ボール"));
    QCOMPARE(read.Frames(1).GetRED_name(3), QStringLiteral("赤3番"));
    QCOMPARE(read.Frames(1).GetBLK_name(5), QStringLiteral("ｸﾛ5"));
    const ClassFrame fresh;
    // Frame 0, the frames next to frame 1 and the last one stand for the rest. They must keep the
    // names of a newly made frame.
    for (int n : {0, 2, 3, 255}) {
        QCOMPARE(read.Frames(n).GetBall_name(), fresh.GetBall_name());
        for (int k = 1; k <= 5; ++k) {
            QCOMPARE(read.Frames(n).GetRED_name(k), fresh.GetRED_name(k));
            QCOMPARE(read.Frames(n).GetBLK_name(k), fresh.GetBLK_name(k));
        }
    }
}

void TestDataFile::frame0AndNumFields_areNeitherWrittenNorRead()
{
    FrameStore written = createdStore();
    fillPlainPlay(written);
    const QByteArray bytes = encoded(written);
    written.Frames(0).PutBall_x(1);
    written.Frames(0).PutComment(QStringLiteral("changed"));
    written.Frames(9).PutRED_num(2, 77);
    // The bytes were encoded before the changes to frame 0 and to a num field, so equality shows
    // that neither reaches the file.
    QCOMPARE(encoded(written), bytes);

    FrameStore read = createdStore();
    read.Frames(0).PutRED_x(3, -5);
    read.Frames(0).PutComment(QStringLiteral("line-up"));
    // Set before the read and expected afterwards: the file has no place for these fields, so the
    // reader must leave them alone instead of resetting them.
    for (int n = 0; n <= 255; ++n) {
        read.Frames(n).PutRED_num(1, facing(n));
        read.Frames(n).PutBLK_num(5, facing(-n));
    }
    // A copy of the whole frame, so that a change to any part that its comparison covers is found,
    // not only to the two set above.
    const ClassFrame frame0 = read.Frames(0);
    QCOMPARE(readBytes(bytes, read), QString());
    QVERIFY(read.Frames(0) == frame0);
    for (int n = 0; n <= 255; ++n) {
        QCOMPARE(read.Frames(n).GetRED_num(1), facing(n));
        QCOMPARE(read.Frames(n).GetBLK_num(5), facing(-n));
        QCOMPARE(read.Frames(n).GetRED_num(2), facing(2));
    }
}

void TestDataFile::acceptedNumbers_readAsTheirValue_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<float>("value");
    // Field 2 is the ball's x of frame 1, field 6 red 1's facing.
    QTest::newRow("minus, no leading zero") << 2 << QByteArray("-.5") << -0.5f;
    QTest::newRow("leading zero") << 2 << QByteArray("0.5") << 0.5f;
    QTest::newRow("no leading zero") << 2 << QByteArray(".5") << 0.5f;
    QTest::newRow("point, no fraction") << 2 << QByteArray("5.") << 5.0f;
    QTest::newRow("whole") << 2 << QByteArray("12") << 12.0f;
    QTest::newRow("negative zero") << 2 << QByteArray("-0") << 0.0f;
    // More digits than a float holds. The literal in the next column is rounded in the same way,
    // so the comparison may be exact.
    QTest::newRow("many digits") << 2 << QByteArray("3.14159265358979") << 3.14159265358979f;
    // Nine digits at most take the reader's quick way for whole numbers; ten
    // would overflow its int.
    QTest::newRow("nine digits") << 2 << QByteArray("999999999") << 999999999.0f;
    // 2147483648 is 2^31, one more than the largest 32-bit int.
    QTest::newRow("ten digits, just beyond int") << 2 << QByteArray("2147483648") << 2147483648.0f;
    QTest::newRow("ten digits") << 2 << QByteArray("9999999999") << 9999999999.0f;
    // This is -(2^32 + 1). Cut to 32 bits it would become -1, a plausible number and so easy to
    // miss.
    QTest::newRow("ten digits, negative") << 2 << QByteArray("-4294967297") << -4294967297.0f;
    QTest::newRow("blanks around") << 2 << QByteArray(" \t7.25\t ") << 7.25f;
    QTest::newRow("facing, lowest") << 6 << QByteArray("-32768") << -32768.0f;
    QTest::newRow("facing, highest") << 6 << QByteArray("32767") << 32767.0f;
    QTest::newRow("facing, leading zeros") << 6 << QByteArray("007") << 7.0f;
    // The reader checks facings only against the 16-bit range, so 12 is kept as it is and neither
    // refused nor wrapped.
    QTest::newRow("facing, outside 0 to 11") << 6 << QByteArray("12") << 12.0f;
}

void TestDataFile::acceptedNumbers_readAsTheirValue()
{
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    QFETCH(float, value);
    FrameStore read = createdStore();
    QCOMPARE(readBytes(withField(creationPlayBytes("p.txt"), 5, field, text), read), QString());
    const float got = field == 2 ? read.Frames(1).GetBall_x() : read.Frames(1).GetRED_rot(1);
    QCOMPARE(got, value);
}

void TestDataFile::malformedFile_isRefusedAndStoreUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    const QByteArray good = creationPlayBytes("C:\\plays\\play.txt");
    const QString number = QStringLiteral("12 行目の 5 番目の項目（フレーム 8 の赤 1 の y 座標）に数値が必要です");
    const QString integer = QStringLiteral("30 行目の 6 番目の項目（フレーム 26 の赤 1 の向き）に -32768 から 32767 までの整数が必要です");
    const QString text = QStringLiteral("に二重引用符で囲んだ文字列が必要です");

    QTest::newRow("empty file") << QByteArray() << QStringLiteral("ファイルが空です");
    QTest::newRow("only the header") << joinLines(splitLines(good).mid(0, 4))
                                     << QStringLiteral("ファイルが途中で終わっています。5 行目の 1 番目の項目（フレーム 1 の番号）");
    // Red k has fields 3k + 1 to 3k + 3, so red 3's x is field 10 and the missing y is field 11.
    QTest::newRow("cut inside a record") << cutAfter(good, 100, 10)
                                         << QStringLiteral("ファイルが途中で終わっています。100 行目の 11 番目の項目（フレーム 96 の赤 3 の y 座標）に数値が必要です");
    QTest::newRow("cut before the last comment") << cutAfter(good, 259, 33) + ','
                                                 << QStringLiteral("259 行目の 34 番目の項目（フレーム 255 のコメント）");
    // Three bytes are the line end and the closing quote, so the text runs to the end of the
    // input.
    QTest::newRow("last comment unterminated") << good.chopped(3)
                                               << QStringLiteral("259 行目の 34 番目の項目（フレーム 255 のコメント）の文字列を閉じる二重引用符がありません");
    QTest::newRow("comment closed on a later line") << withField(good, 200, 34, "\"open") + "more"
                                                         << QStringLiteral("200 行目の 34 番目の項目");
    // The name runs over the line end up to the opening quote of "No.1", which closes it. The N
    // after that quote is what gets reported, hence a missing separator and not a missing quote.
    QTest::newRow("ball name unterminated") << withField(good, 2, 1, "\"Ball")
                                            << QStringLiteral("2 行目の 1 番目の項目（ボールの名前）の文字列の後に、コンマか改行が必要です");
    QTest::newRow("letters for a float") << withField(good, 12, 5, "abc") << number + QStringLiteral("（「abc」とあります）");
    // Common float parsers take nan, inf, exponents, hexadecimal or a plus sign. The file format
    // knows none of them, so the rows from here on keep the reader from handing raw text to such a
    // parser.
    QTest::newRow("nan") << withField(good, 12, 5, "nan") << number;
    QTest::newRow("inf") << withField(good, 12, 5, "inf") << number;
    QTest::newRow("negative inf") << withField(good, 12, 5, "-inf") << number;
    QTest::newRow("exponent") << withField(good, 12, 5, "1e5") << number;
    QTest::newRow("empty float") << withField(good, 12, 5, "") << number + QStringLiteral("（空です）");
    QTest::newRow("plus sign") << withField(good, 12, 5, "+5") << number;
    QTest::newRow("quoted number") << withField(good, 12, 5, "\"5\"") << number;
    QTest::newRow("minus alone") << withField(good, 12, 5, "-") << number;
    QTest::newRow("point alone") << withField(good, 12, 5, ".") << number;
    QTest::newRow("two points") << withField(good, 12, 5, "1.2.3") << number;
    QTest::newRow("hexadecimal") << withField(good, 12, 5, "0x10") << number;
    QTest::newRow("inner blank") << withField(good, 12, 5, "12 34") << number;
    // Sixty nines are well-formed but far above the largest float, about 3.4e38, so the message
    // differs from the one for text that is no number.
    QTest::newRow("float beyond range") << withField(good, 12, 5, QByteArray(60, '9'))
                                        << QStringLiteral("12 行目の 5 番目の項目（フレーム 8 の赤 1 の y 座標）の数値は、扱える範囲");
    QTest::newRow("integer too large") << withField(good, 30, 6, "32768") << integer;
    QTest::newRow("integer too small") << withField(good, 30, 6, "-32769") << integer;
    QTest::newRow("integer beyond int") << withField(good, 30, 6, "99999999999999") << integer;
    QTest::newRow("fraction for an integer") << withField(good, 30, 6, "6.5") << integer;
    QTest::newRow("empty integer") << withField(good, 30, 6, "") << integer;
    QTest::newRow("bad frame number") << withField(good, 5, 1, "one")
                                      << QStringLiteral("5 行目の 1 番目の項目（フレーム 1 の番号）に -32768");
    QTest::newRow("name without quotes") << withField(good, 2, 1, "Ball") << QStringLiteral("2 行目の 1 番目の項目（ボールの名前）") + text;
    QTest::newRow("text after a closing quote") << withField(good, 3, 2, "\"No.2\"x")
                                                << QStringLiteral("3 行目の 2 番目の項目（赤 2 の名前）の文字列の後に、コンマか改行が必要です");
    // 0x81 starts a double-byte character, and 0x20 cannot be its second byte.
    QTest::newRow("bad code page 932 in a comment") << withField(good, 50, 34, "\"\x81\x20\"")
                                                    << QStringLiteral("50 行目の 34 番目の項目（フレーム 46 のコメント）に、コードページ 932（Shift-JIS）として読めないバイトがあります");
    QTest::newRow("bad code page 932 in a name") << withField(good, 4, 3, "\"\xff\"")
                                                 << QStringLiteral("4 行目の 3 番目の項目（黒 3 の名前）に、コードページ 932");
    // The length is given because a NUL would otherwise end the literal: 11 bytes with both quotes
    // and the NUL.
    QTest::newRow("NUL in a comment") << withField(good, 60, 34, QByteArray("\"COM\0MENTS\"", 11))
                                      << QStringLiteral("60 行目に NUL バイトがあります");
    QTest::newRow("NUL in a number") << withField(good, 61, 2, QByteArray("58\0" "80", 5))
                                     << QStringLiteral("61 行目に NUL バイトがあります");
    // The first byte is not a quote, so the refusal comes at the first field, before the NUL bytes
    // further on are reached.
    QTest::newRow("a PNG picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)
                                   << QStringLiteral("1 行目の 1 番目の項目（保存されたパス）") + text;
    QTest::newRow("a text of more than 1 MiB")
        << withField(good, 7, 34, '"' + QByteArray((1 << 20) + 1, 'a') + '"')
        << QStringLiteral("7 行目の 34 番目の項目（フレーム 3 のコメント）が長すぎます（1 項目は 1 MiB まで）");
    QList<QByteArray> large = splitLines(good);
    // Forty comments, each 16 bytes under the limit for one field, make about 40 MiB. Only the
    // limit for the whole file can refuse them.
    for (int line = 5; line < 45; ++line)
        setField(large, line, 34, '"' + QByteArray((1 << 20) - 16, 'b') + '"');
    QTest::newRow("a file beyond 32 MiB") << joinLines(large) << QStringLiteral("ファイルが大きすぎます（データファイルは 32 MiB まで）");
}

void TestDataFile::malformedFile_isRefusedAndStoreUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    FrameStore store = createdStore();
    // The store starts with a varied play, so frames overwritten before the fault was found would
    // show. A file that is wrong only in its last field must leave frame 1 untouched as well.
    fillVariedPlay(store);
    store.CurrentFrame = 17;
    const StoreState before(store);
    const QString result = readBytes(bytes, store);
    QVERIFY2(result.contains(why), qPrintable(result));
    QVERIFY(StoreState(store) == before);
}

void TestDataFile::unreadablePath_isRefusedNamingTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    QTest::newRow("no such file") << QStringLiteral("missing.txt") << QStringLiteral("ファイルがありません");
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << QStringLiteral("フォルダーです");
    QTest::newRow("not a data file") << QStringLiteral("picture.png") << QStringLiteral("二重引用符で囲んだ文字列が必要です");
    // Opening a pipe for reading would wait for a writer for ever.
    QTest::newRow("a named pipe") << QStringLiteral("pipe.txt") << QStringLiteral("通常のファイルではありません");
    // The system's causes, in Japanese: a file that opens and then fails to
    // read (the kernel answers EIO at offset 0), and one the user may not read.
    QTest::newRow("a read error") << QStringLiteral("/proc/self/mem")
                                  << QStringLiteral("読み込み中にエラーが起きました（ディスクの読み書きでエラーが起きました（入出力エラー））");
    QTest::newRow("not readable") << QStringLiteral("locked.txt")
                                  << QStringLiteral("ファイルを開けません（アクセスが許可されていません）");
}

void TestDataFile::unreadablePath_isRefusedNamingTheFile()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    QTemporaryDir dir;
    // Every row gets all the fixtures, though it uses at most one of them.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("picture.png")), QByteArray("\x89PNG\r\n\x1a\n", 8)));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("locked.txt")), QByteArray("\"x\"")));
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked.txt")), {}));
    // Permissions do not stop root, so the row would fail there for a reason unrelated to the
    // reader.
    if (name == QLatin1String("locked.txt") && ::geteuid() == 0)
        QSKIP("root reads every file");
    FrameStore store = createdStore();
    // A name with a leading slash is used as it stands, for the /proc row; others are placed in
    // the temporary folder.
    store.DataFileName = name.startsWith(u'/') ? name : dir.filePath(name);
    const StoreState before(store);
    const QString result = ReadDataFile(store);
    QVERIFY2(result.startsWith(QStringLiteral("「%1」を読み込めませんでした。").arg(store.DataFileName)), qPrintable(result));
    QVERIFY2(result.contains(why), qPrintable(result));
    QVERIFY(StoreState(store) == before);
}

// A name with U+202E turns the rest of its line around ("bad<U+202E>txt.gpj.txt"
// shows as "badtxt.jpg.txt" and the message's own words backwards), and an
// escape or a line break garbles it: the messages show each as a space.
void TestDataFile::controlCharacterInTheFileName_isASpaceInTheMessage_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("read, U+202E") << false << QStringLiteral("bad\u202Etxt.gpj.txt") << QStringLiteral("bad txt.gpj.txt");
    QTest::newRow("read, an escape") << false << QStringLiteral("esc\x1b[2J.txt") << QStringLiteral("esc [2J.txt");
    QTest::newRow("read, a line break") << false << QStringLiteral("two\nlines.txt") << QStringLiteral("two lines.txt");
    QTest::newRow("save onto a pipe, U+2067") << true << QStringLiteral("pipe\u2067txt.gpj.txt") << QStringLiteral("pipe txt.gpj.txt");
}

void TestDataFile::controlCharacterInTheFileName_isASpaceInTheMessage()
{
    QFETCH(bool, save);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Saving is made to fail by a pipe in the place of the file, and reading by a text that never
    // ends. Either way a message with the file name appears.
    if (save)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(writeBytes(path, QByteArray("\"half a play")));
    FrameStore store = createdStore();
    store.DataFileName = path;
    const QString message = save ? WriteDataFile(store) : ReadDataFile(store);
    // Both values go into one arg call, so a %2 inside the path would not be replaced in its turn.
    const QString head = QStringLiteral("「%1」%2").arg(dir.filePath(shown), save ? QStringLiteral("に保存できませんでした。") : QStringLiteral("を読み込めませんでした。"));
    QVERIFY2(message.startsWith(head + u'\n'), qPrintable(message));
    // The one line break allowed is that between the heading and the cause. A second would mean
    // that one came in from the file name.
    QCOMPARE(message.count(u'\n'), 1);
    for (const QChar c : message)
        QVERIFY2(c == u'\n' || !TextRule::IsControl(c.unicode()), qPrintable(message));
}

void TestDataFile::randomBytes_areRefusedWithoutReadingThemAll()
{
    QByteArray noise(50 * 1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(932);
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    // Plain noise is likely to fail at the first byte. With a quote in front the reader starts
    // inside a text, and then it is the content or the field limit that has to stop it.
    for (const QByteArray &start : {QByteArray(), QByteArray("\"")}) {
        QBuffer buffer;
        buffer.setData(start + noise);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        FrameStore store = createdStore();
        const StoreState before(store);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!ReadDataFrom(buffer, store).isEmpty());
        QVERIFY(timer.elapsed() < 5000);
        // A field may have 1 MiB, so 2 MiB leaves room for that and for reading ahead, yet is far
        // below the 50 MiB on offer.
        QVERIFY2(buffer.pos() <= 2 * 1024 * 1024, qPrintable(QString::number(buffer.pos())));
        QVERIFY(StoreState(store) == before);
    }

    QTemporaryDir dir;
    FrameStore store = createdStore();
    store.DataFileName = dir.filePath(QStringLiteral("noise.txt"));
    QVERIFY(writeBytes(store.DataFileName, noise));
    const StoreState before(store);
    QVERIFY(ReadDataFile(store).startsWith(QStringLiteral("「%1」を読み込めませんでした。").arg(store.DataFileName)));
    QVERIFY(StoreState(store) == before);
}

void TestDataFile::bytesAfterTheLastField_areNotRead()
{
    FrameStore written = createdStore();
    fillPlainPlay(written);
    // Without its line end, the last closing quote is directly followed by an x. After any earlier
    // text that is an error, but the reader is done once it has the last field.
    const QByteArray bytes = encoded(written).chopped(2);
    QBuffer buffer;
    buffer.setData(bytes + "x\0\"unterminated,\r\n" + QByteArray(50 * 1024 * 1024, '\0'));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    FrameStore read = createdStore();
    QCOMPARE(ReadDataFrom(buffer, read), QString());
    QVERIFY(samePlay(read, written));
    // Allows for 64 KiB read ahead in one piece; the 50 MiB of zeros behind must stay unread.
    QVERIFY(buffer.pos() <= bytes.size() + 64 * 1024);
}

void TestDataFile::unencodableText_refusesTheSaveNamingPlaceAndCharacter_data()
{
    QTest::addColumn<QString>("text");   // which text of frame `frame` gets the character
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("why");
    QTest::newRow("comment of frame 17") << QStringLiteral("comment") << 17 << QStringLiteral("フレーム 17 のコメントに");
    QTest::newRow("ball's name") << QStringLiteral("ball") << 1 << QStringLiteral("2 行目のボールの名前に");
    QTest::newRow("red 3's name") << QStringLiteral("red 3") << 1 << QStringLiteral("3 行目の赤 3 の名前に");
    QTest::newRow("black 5's name") << QStringLiteral("black 5") << 1 << QStringLiteral("4 行目の黒 5 の名前に");
}

void TestDataFile::unencodableText_refusesTheSaveNamingPlaceAndCharacter()
{
    QFETCH(QString, text);
    QFETCH(int, frame);
    QFETCH(QString, why);
    // The two kanji can be encoded, so the message has to pick out the third character and not
    // blame the whole text.
    const QString emoji = QStringLiteral("作戦😀");
    FrameStore store = createdStore();
    ClassFrame &f = store.Frames(frame);
    if (text == "comment")
        f.PutComment(emoji);
    else if (text == "ball")
        f.PutBall_name(emoji);
    else if (text == "red 3")
        f.PutRED_name(3, emoji);
    else
        f.PutBLK_name(5, emoji);
    // The preset bytes show that a refused save does not hand out a half-written play.
    QByteArray bytes("untouched");
    const QString result = EncodeDataFile(store, bytes);
    QVERIFY2(result.startsWith(why), qPrintable(result));
    QVERIFY2(result.contains(QStringLiteral("「😀」（U+1F600）")), qPrintable(result));
    QCOMPARE(bytes, QByteArray("untouched"));
}

void TestDataFile::nonFinitePosition_refusesTheSave()
{
    FrameStore store = createdStore();
    store.Frames(30).PutBLK_y(2, std::numeric_limits<float>::infinity());
    QByteArray bytes;
    QCOMPARE(EncodeDataFile(store, bytes), QStringLiteral("フレーム 30 の黒 2 の y 座標が数値ではありません（無限大または NaN）"));
    // Frame 30 is put right first, otherwise the writer would report it again and never get to
    // frame 31.
    store.Frames(30).PutBLK_y(2, 0);
    store.Frames(31).PutBall_x(std::numeric_limits<float>::quiet_NaN());
    QVERIFY(EncodeDataFile(store, bytes).startsWith(QStringLiteral("フレーム 31 のボールの x 座標")));
}

namespace {

// `what` names the texts a row fills: "comment 3" (frame 3's comment),
// "red 2" (frame 1's name of red 2), "comments 1-32" (the comments of frames
// 1 to 32), each with `text`.
void fillTexts(FrameStore &store, const QString &what, const QString &text)
{
    if (what == "red 2") {
        store.Frames(1).PutRED_name(2, text);
    } else if (what.startsWith("comments 1-")) {
        // "comments 1-" has 11 characters, so mid(11) is the last frame number: 32 for "comments
        // 1-32".
        for (int n = 1; n <= what.mid(11).toInt(); ++n)
            store.Frames(n).PutComment(text);
    } else {
        // "comment " has 8 characters. A misspelt `what` would turn into 0 here and fill frame 0,
        // which is not written, so the test would check nothing.
        store.Frames(what.mid(8).toInt()).PutComment(text);
    }
}

} // namespace

void TestDataFile::playBeyondTheReadersLimits_isRefusedBeforeWriting_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    const qsizetype max = DataFileLimits::MaxFieldBytes;
    QTest::newRow("comment one byte beyond 1 MiB")
        << "comment 3" << QString(max + 1, u'a')
        << QStringLiteral("フレーム 3 のコメントが長すぎます（コードページ 932 で 1048577 バイト。1 項目は 1048576 バイト（1 MiB）まで）");
    // 524289 characters of two bytes are 1048578 bytes. The limit counts encoded bytes; counted in
    // characters, this comment would pass.
    QTest::newRow("comment of 2-byte characters beyond 1 MiB")
        << "comment 200" << QString(max / 2 + 1, u'作')
        << QStringLiteral("フレーム 200 のコメントが長すぎます（コードページ 932 で 1048578 バイト");
    QTest::newRow("name beyond 1 MiB")
        << "red 2" << QString(max + 1, u'x') << QStringLiteral("3 行目の赤 2 の名前が長すぎます");
    // Thirty-two comments of 1 MiB are already the full 33554432 bytes. The quotes, numbers and
    // names come on top, so the limit is passed in frame 32.
    QTest::newRow("play beyond 32 MiB")
        << "comments 1-32" << QString(max, u'a')
        << QStringLiteral("フレーム 32 までで、ファイルが 32 MiB（33554432 バイト）を超えます");
    QTest::newRow("NUL in a comment")
        << "comment 9" << QStringLiteral("前%1後").arg(QChar(0))
        << QStringLiteral("フレーム 9 のコメントに NUL 文字（U+0000）があります");
    QTest::newRow("NUL in a name")
        << "red 2" << QString(QChar(0)) << QStringLiteral("3 行目の赤 2 の名前に NUL 文字（U+0000）があります");
}

void TestDataFile::playBeyondTheReadersLimits_isRefusedBeforeWriting()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(QString, why);
    FrameStore store = createdStore();
    fillTexts(store, what, text);
    QByteArray bytes("untouched");
    const QString result = EncodeDataFile(store, bytes);
    QVERIFY2(result.startsWith(why), qPrintable(result));
    QCOMPARE(bytes, QByteArray("untouched"));

    QTemporaryDir dir;
    store.DataFileName = dir.filePath(QStringLiteral("play.txt"));
    QVERIFY(WriteDataFile(store).contains(why));
    // The save must be refused before anything is created, so not even a hidden temporary file may
    // remain.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden));
}

void TestDataFile::lookAlike_isSavedAsTheCharacterTheFileHolds_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("wave dash in a comment") << "comment 3" << "9時〜10時" << QByteArray("\"9\x8e\x9e\x81\x60" "10\x8e\x9e\"");
    QTest::newRow("yen sign in a name") << "red 2" << "¥500" << QByteArray("\"\\500\"");
}

void TestDataFile::lookAlike_isSavedAsTheCharacterTheFileHolds()
{
    QFETCH(QString, what);
    QFETCH(QString, typed);
    QFETCH(QByteArray, field);
    FrameStore store = createdStore();
    fillTexts(store, what, typed);
    const QByteArray bytes = encoded(store);
    QVERIFY(bytes.contains(field));

    // What comes back is what the comment box shows for the typed text.
    FrameStore read = createdStore();
    QCOMPARE(readBytes(bytes, read), QString());
    const QString shown = Cp932::Canonical(typed);
    QCOMPARE(what == "red 2" ? read.Frames(1).GetRED_name(2) : read.Frames(3).GetComment(), shown);
    // Saving what was read must give the same bytes again, so the change from typed to held
    // character happens once and does not go on with each save.
    fillTexts(store, what, shown);
    QCOMPARE(encoded(store), bytes);
}

// The converter writes nothing for a tag character and reports no error.
void TestDataFile::characterTheConverterWouldDrop_refusesTheSave()
{
    FrameStore store = createdStore();
    const char32_t tag = 0xe0041;
    store.Frames(40).PutComment(QStringLiteral("A%1B").arg(QString::fromUcs4(&tag, 1)));
    // The preset value must survive: without the check, "AB" would be saved and the character lost
    // unnoticed.
    QByteArray bytes("untouched");
    const QString why = EncodeDataFile(store, bytes);
    QVERIFY2(why.startsWith(QStringLiteral("フレーム 40 のコメントに、コードページ 932（Shift-JIS）で保存できない文字")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("（U+E0041）")), qPrintable(why));
    QCOMPARE(bytes, QByteArray("untouched"));
}

void TestDataFile::playAtTheReadersLimits_roundTrips_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    const qsizetype max = DataFileLimits::MaxFieldBytes;
    QTest::newRow("comment of exactly 1 MiB") << "comment 3" << QString(max, u'a');
    // In the file this field takes 2 MiB, since each quote is doubled. Writer and reader must both
    // count the text before doubling, or one would refuse what the other accepts.
    QTest::newRow("comment of 1 MiB of quotes, doubled in the file") << "comment 4" << QString(max, u'"');
    QTest::newRow("comment of 1 MiB of 2-byte characters") << "comment 5" << QString(max / 2, u'作');
    // 31 MiB of comments leave 1 MiB for everything else, and 255 records of numbers need only a
    // small part of that.
    QTest::newRow("play just under 32 MiB") << "comments 1-31" << QString(max, u'a');
}

void TestDataFile::playAtTheReadersLimits_roundTrips()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    FrameStore store = createdStore();
    fillTexts(store, what, text);
    FrameStore read = createdStore();
    QCOMPARE(readBytes(encoded(store), read), QString());
    QVERIFY(samePlay(read, store));
}

void TestDataFile::failedSave_leavesTheOldFileAsItWas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("why");
    QTest::newRow("text outside code page 932") << QStringLiteral("play.txt") << QStringLiteral("🏀")
                                                << QStringLiteral("フレーム 5 のコメントに");
    QTest::newRow("folder does not exist") << QStringLiteral("nowhere/play.txt") << QString()
                                           << QStringLiteral("保存先のフォルダーがありません");
    QTest::newRow("a folder of that name") << QStringLiteral("folder.txt") << QString()
                                           << QStringLiteral("同じ名前のフォルダーがあります");
}

void TestDataFile::failedSave_leavesTheOldFileAsItWas()
{
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QByteArray old("old play\r\n");
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("play.txt")), old));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    // A file inside the folder shows that a refused save does not clear or replace the folder.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("folder.txt/inside")), old));

    FrameStore store = createdStore();
    // Only the first row brings a comment; the other two fail because of the path, with a play
    // that could be saved.
    if (!comment.isEmpty())
        store.Frames(5).PutComment(comment);
    store.DataFileName = dir.filePath(name);
    const StoreState before(store);
    const QString result = WriteDataFile(store);
    QVERIFY2(result.startsWith(QStringLiteral("「%1」に保存できませんでした。\n").arg(store.DataFileName)), qPrintable(result));
    QVERIFY2(result.contains(why), qPrintable(result));
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("play.txt"))), old);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("folder.txt/inside"))), old);
    // The names come sorted. Any further entry would be something the failed save left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({QStringLiteral("folder.txt"), QStringLiteral("play.txt")}));
    QVERIFY(StoreState(store) == before);
}

void TestDataFile::pathOutsideCodePage932_isStoredWithQuestionMarks()
{
    QTemporaryDir dir;
    FrameStore store = createdStore();
    // The name has a letter outside code page 932, a quote and two kanji inside it, one for each
    // way a path character can be written.
    store.DataFileName = dir.filePath(QStringLiteral("José\"s 作戦.txt"));
    QCOMPARE(WriteDataFile(store), QString());
    const QByteArray firstLine = splitLines(fileBytes(store.DataFileName)).first();
    QVERIFY(firstLine.endsWith(QByteArray("/Jos?\"\"s ") + QByteArray("\x8d\xec\x90\xed", 4) + ".txt\""));

    FrameStore read = createdStore();
    read.DataFileName = store.DataFileName;
    QCOMPARE(ReadDataFile(read), QString());
    QVERIFY(samePlay(read, store));
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "test_datafile.moc"
