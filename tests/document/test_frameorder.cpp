/*
 * Drives a play through one frame command per table row and compares the outcome in memory, in the
 * saved file and across undo and redo. fill turns a string into frames, while letters and
 * savedLetters turn frames or file lines back into a string, so one expected text serves both the
 * store and the disk. Snapshots taken around the command are what undo and redo are measured
 * against. The remaining tests cover refusals: a full play, an insert at frame 255 and frame
 * numbers out of range must leave the frames as they were.
 */
#include "document/Play.h"
#include "model/Timeline.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Inserting, deleting and moving frames: plays before and after as
// tables, each undone and redone exactly, and the file saved after each
// read back with iconv.
class TestFrameOrder : public QObject {
    Q_OBJECT
private slots:
    void command_changesThePlay_andUndoRedoExactly_data();
    void command_changesThePlay_andUndoRedoExactly();
    void insert_intoAFullPlay_isRefused_andChangesNothing();
    void insert_atFrame255_isRefused();
    void moveFrame_outsideThePlay_isRefusedBeforeAnythingChanges();
};

namespace {

using History::PlaySnapshot;

// A play written as letters: frame n of "ABC" has the comment "A", "B" or
// "C" and red 1 standing where its letter says; the frames after it stand
// in the line-up with a comment the store gave ("COMMENTS", "COMMENTS n"),
// written "-".
void fill(FrameStore &store, const QString &frames)
{
    // Frames count from 1 and the string from 0, so frames[n - 1] belongs to frame n. For "A",
    // code 65, red 1 gets x 6500 and the ball y 455, which ties the markers to the comment:
    // letters gives "?" when a comment and red 1 come from different frames.
    for (int n = 1; n <= frames.size(); ++n) {
        ClassFrame &f = store.Frames(n);
        const QChar letter = frames[n - 1];
        f.PutComment(letter);
        f.PutRED_x(1, 100.0f * letter.unicode());
        f.PutBall_y(7.0f * letter.unicode());
    }
}

// The letters of frames 1..count; "-" for a fresh frame, "?" for anything else.
QString letters(const FrameStore &store, int count)
{
    QString result;
    const ClassFrame fresh;
    for (int n = 1; n <= count; ++n) {
        const ClassFrame &f = store.Frames(n);
        // Lay a fresh frame's content over a copy of f, then give the copy its own comment back.
        // If it still equals f, f held nothing but the line-up. Parts that CopyFrameContent leaves
        // alone came from f and cannot spoil the match.
        ClassFrame content = f;
        CopyFrameContent(fresh, content);
        content.PutComment(f.GetComment());
        if (content == f && f.GetComment().startsWith(QStringLiteral("COMMENTS")))
            result += QLatin1Char('-');
        else if (f.GetComment().size() == 1 && f.GetRED_x(1) == 100.0f * f.GetComment()[0].unicode())
            result += f.GetComment();
        else
            result += QLatin1Char('?');
    }
    return result;
}

// The comments of frames 1..count in the saved file, decoded by iconv.
QString savedLetters(const QString &path, int count)
{
    QProcess iconv;
    // An outside decoder is used so that a mistake shared by the program's own writer and reader
    // cannot cancel itself out. The test needs iconv on the search path.
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP932"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), path});
    // The text returned here matches no expected row, so a missing iconv, a timeout or bytes that
    // are not CP932 fail the comparison in the caller.
    if (!iconv.waitForFinished(10000) || iconv.exitCode() != 0)
        return QStringLiteral("iconv failed");
    const QStringList lines = QString::fromUtf8(iconv.readAllStandardOutput()).split(QStringLiteral("\r\n"));
    QString result;
    for (int n = 1; n <= count; ++n) {
        // Frame n stands at index 3 + n, so frame 1 is at index 4. Its comment is the last field,
        // still in quotes: three characters for A, of which mid(1, 1) keeps the letter. A comma
        // inside a comment would cut it short, so the plays here use none.
        const QString comment = lines.value(3 + n).section(QLatin1Char(','), -1);
        result += comment.startsWith(QStringLiteral("\"COMMENTS")) ? QStringLiteral("-") : comment.mid(1, comment.size() - 2);
    }
    // The first field at index 2 is red 1's name with its quotes, so the result for one frame ends
    // in a bar and the quoted name.
    return result + QLatin1Char('|') + lines.value(2).section(QLatin1Char(','), 0, 0);
}

bool same(const PlaySnapshot &a, const PlaySnapshot &b)
{
    // The snapshot's third member takes no part, which is why a caller may give {} for it.
    return a.frames == b.frames && a.dataFileName == b.dataFileName;
}

} // namespace

void TestFrameOrder::command_changesThePlay_andUndoRedoExactly_data()
{
    QTest::addColumn<QString>("play");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");     // frames 1 .. its length
    QTest::addColumn<int>("shown");         // the frame the board shows after it
    QTest::newRow("insert after the first") << "ABCD" << 1 << "insert" << "AABCD-" << 2;
    // The new frame is a copy of the current one, placed behind it and then shown: ABCD at 2
    // becomes ABBCD with frame 3 on the board.
    QTest::newRow("insert in the middle") << "ABCD" << 2 << "insert" << "ABBCD-" << 3;
    QTest::newRow("insert after the last") << "ABCD" << 4 << "insert" << "ABCDD-" << 5;
    QTest::newRow("insert after a fresh frame") << "AB" << 3 << "insert" << "AB--" << 4;
    QTest::newRow("delete the first") << "ABCD" << 1 << "delete" << "BCD--" << 1;
    // Later frames close the gap and a fresh one fills the end, while the shown number stays: at 3
    // the board now has D.
    QTest::newRow("delete in the middle") << "ABCD" << 3 << "delete" << "ABD--" << 3;
    QTest::newRow("delete the last") << "ABCD" << 4 << "delete" << "ABC--" << 4;
    QTest::newRow("delete the only frame") << "A" << 1 << "delete" << "--" << 1;
    QTest::newRow("earlier") << "ABCD" << 3 << "earlier" << "ACBD-" << 2;
    QTest::newRow("later") << "ABCD" << 2 << "later" << "ACBD-" << 3;
    // D changes places with fresh frame 5, so the play gets a fresh frame in its middle.
    QTest::newRow("later from the last") << "ABCD" << 4 << "later" << "ABC-D" << 5;
    QTest::newRow("first to last") << "ABCD" << 1 << "move 4" << "BCDA-" << 4;
    QTest::newRow("last to first") << "ABCD" << 4 << "move 1" << "DABC-" << 1;
    QTest::newRow("a full play's 255 deleted") << QString(255, QLatin1Char('F')) << 255 << "delete" << "FF-" << 255;
}

void TestFrameOrder::command_changesThePlay_andUndoRedoExactly()
{
    QFETCH(QString, play);
    QFETCH(int, current);
    QFETCH(QString, command);
    QFETCH(QString, after);
    QFETCH(int, shown);
    QTemporaryDir dir;
    Play document(dir.filePath(QStringLiteral("recovery")));
    FrameStore &store = document.Store();
    fill(store, play);
    store.Frames(1).PutRED_name(1, QStringLiteral("田中"));
    store.CurrentFrame = static_cast<std::int16_t>(current);
    const PlaySnapshot before = PlaySnapshot::Take(store);
    QSignalSpy shownFrames(&document, &Play::showFrame);

    if (command == "insert")
        QCOMPARE(document.InsertFrame(current), QString());
    else if (command == "delete")
        document.DeleteFrame(current);
    else if (command == "earlier")
        document.MoveFrame(current, current - 1);
    else if (command == "later")
        document.MoveFrame(current, current + 1);
    else
        document.MoveFrame(current, command.section(' ', 1).toInt());

    // A full play is checked at its end: 253 frames of F, then two more.
    const int checked = after.size();
    // For the full play, after is "FF-" and from is 253, so mid(252, 3) picks frames 253 to 255.
    // The other rows start at frame 1.
    const int from = play.size() == 255 ? 253 : 1;
    QCOMPARE(letters(store, 255).mid(from - 1, checked), after);
    QCOMPARE(store.CurrentFrame, shown);
    QCOMPARE(shownFrames.last().at(0).toInt(), shown);
    QCOMPARE(document.UndoHistory().count(), 1);
    // The names stay with frame 1, whatever frame now stands there.
    QCOMPARE(store.Frames(1).GetRED_name(1), QStringLiteral("田中"));
    const QString saved = dir.filePath(QStringLiteral("after.txt"));
    QCOMPARE(document.Save(saved), QString());
    QCOMPARE(savedLetters(saved, 255).mid(from - 1, checked), after);
    QVERIFY(savedLetters(saved, 1).endsWith(QStringLiteral("|\"田中\"")));

    // Taken after the save, so it holds the new file name along with the changed frames.
    const PlaySnapshot done = PlaySnapshot::Take(store);
    document.Undo();
    // Undo takes back the frames but not the save: the expected snapshot pairs the old frames with
    // the name Save gave.
    QVERIFY(same(PlaySnapshot::Take(store), {before.frames, saved, {}}));
    QCOMPARE(store.CurrentFrame, current);
    document.Redo();
    QVERIFY(same(PlaySnapshot::Take(store), done));
    QCOMPARE(store.CurrentFrame, shown);
    QCOMPARE(document.Save(saved), QString());
    QCOMPARE(savedLetters(saved, 255).mid(from - 1, checked), after);
}

void TestFrameOrder::insert_intoAFullPlay_isRefused_andChangesNothing()
{
    QTemporaryDir dir;
    Play document(dir.filePath(QStringLiteral("recovery")));
    FrameStore &store = document.Store();
    QString full;
    // Each frame gets a different character, so a shift by even one frame would show in the
    // snapshot.
    for (int n = 0; n < 255; ++n)
        full += QChar(0x4E00 + n);
    fill(store, full);
    store.CurrentFrame = 100;
    const PlaySnapshot before = PlaySnapshot::Take(store);
    const QString why = document.InsertFrame(100);
    QVERIFY(why.contains(QStringLiteral("255")));
    QVERIFY(why.contains(QStringLiteral("挿入できません")));
    QVERIFY(same(PlaySnapshot::Take(store), before));
    QCOMPARE(document.UndoHistory().count(), 0);
    QCOMPARE(store.CurrentFrame, 100);
}

void TestFrameOrder::insert_atFrame255_isRefused()
{
    QTemporaryDir dir;
    Play document(dir.filePath(QStringLiteral("recovery")));
    fill(document.Store(), QStringLiteral("AB"));
    const PlaySnapshot before = PlaySnapshot::Take(document.Store());
    // Only two frames are filled, so room is not the reason here: no frame 256 exists to take the
    // copy.
    QVERIFY(!document.InsertFrame(255).isEmpty());
    QVERIFY(same(PlaySnapshot::Take(document.Store()), before));
    QCOMPARE(document.UndoHistory().count(), 0);
}

void TestFrameOrder::moveFrame_outsideThePlay_isRefusedBeforeAnythingChanges()
{
    FrameStore store;
    store.CreateFrames();
    const FrameStore untouched = [] {
        FrameStore s;
        s.CreateFrames();
        return s;
    }();
    // Each move has one valid number, 3, beside a bad one, so both ends must be checked before the
    // first frame is touched.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, timeline::MoveFrame(store, 0, 3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, timeline::MoveFrame(store, 3, 256));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, timeline::Delete(store, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, timeline::InsertAfter(store, 255));
    for (int n = 0; n <= 255; ++n)
        QVERIFY(store.Frames(n) == untouched.Frames(n));
}

QTEST_GUILESS_MAIN(TestFrameOrder)
#include "test_frameorder.moc"
