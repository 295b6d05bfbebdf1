/*
 * Checks FrameStore, a row of frames numbered 0 to 255 with a current frame that the edits work
 * on. CreateFrames has to come first; after that, frame 0 serves as the line-up that ClearFrame
 * copies from, and the other edits copy from the neighbour on either side. An edit takes over
 * positions, facings and the comment but leaves names and numbers alone, so the helpers come in
 * two kinds: movePlay and samePlay for the first group, nameAll and namesAndNumbers for the
 * second.
 */
#include "model/FrameStore.h"

#include <QtTest>

#include <stdexcept>

class TestFrameStore : public QObject {
    Q_OBJECT
private slots:
    void createFrames_numbersTheComments();
    void renewFrames_resetsFrames1To255AndKeepsFrame0();
    void clearFrame_afterNewPlay_givesComment0();
    void copyFromPrevious_atFrame1_readsFrame0();
    void copyFromNext_atFrame254_copiesFrame255();
    void copyFromNext_atFrame255_changesNothing();
    void edits_keepTheCurrentFramesNames();
    void edits_copyNoNamesOrNumbers_data();
    void edits_copyNoNamesOrNumbers();
    void copies_areIndependent();
    void badFrameIndex_isRefused_data();
    void badFrameIndex_isRefused();
};

// Gives every player a different shift and facing, so that a copy which swaps players is noticed.
// With dx 10, red 3 moves by 30 and faces 3, while black 3 moves by -30 and faces 8. The comment
// is left alone.
static void movePlay(ClassFrame &f, float dx)
{
    f.PutBall_x(f.GetBall_x() + dx);
    f.PutBall_y(f.GetBall_y() - dx);
    for (int k = 1; k <= 5; ++k) {
        f.PutRED_x(k, f.GetRED_x(k) + dx * k);
        f.PutRED_y(k, f.GetRED_y(k) + 1);
        f.PutRED_rot(k, static_cast<std::int16_t>(k));
        f.PutBLK_x(k, f.GetBLK_x(k) - dx * k);
        f.PutBLK_y(k, f.GetBLK_y(k) - 1);
        f.PutBLK_rot(k, static_cast<std::int16_t>(11 - k));
    }
}

// Compares just what an edit copies; names and numbers are left out on purpose. Exact comparison
// of the floats is right here, because copied values do not change.
static bool samePlay(const ClassFrame &a, const ClassFrame &b)
{
    if (a.GetBall_x() != b.GetBall_x() || a.GetBall_y() != b.GetBall_y() || a.GetComment() != b.GetComment())
        return false;
    for (int k = 1; k <= 5; ++k) {
        if (a.GetRED_x(k) != b.GetRED_x(k) || a.GetRED_y(k) != b.GetRED_y(k) || a.GetRED_rot(k) != b.GetRED_rot(k)
            || a.GetBLK_x(k) != b.GetBLK_x(k) || a.GetBLK_y(k) != b.GetBLK_y(k) || a.GetBLK_rot(k) != b.GetBLK_rot(k))
            return false;
    }
    return true;
}

void TestFrameStore::createFrames_numbersTheComments()
{
    FrameStore s;
    // Before CreateFrames there are no frames, and even a valid index is refused.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.Frames(1));
    s.CreateFrames();
    QCOMPARE(s.Frames(0).GetComment(), QStringLiteral("COMMENTS 0"));
    QCOMPARE(s.Frames(1).GetComment(), QStringLiteral("COMMENTS 1"));
    QCOMPARE(s.Frames(255).GetComment(), QStringLiteral("COMMENTS 255"));
    // One frame is reused for all 256 comparisons, since nothing but the comment differs between
    // them.
    ClassFrame fresh;
    for (int i = 0; i <= 255; ++i) {
        fresh.PutComment(QStringLiteral("COMMENTS %1").arg(i));
        QVERIFY2(s.Frames(i) == fresh, qPrintable(QString::number(i)));
    }
    QCOMPARE(s.CurrentFrame, 1);
    QCOMPARE(s.DataFileName, QStringLiteral("デフォルト"));
}

void TestFrameStore::renewFrames_resetsFrames1To255AndKeepsFrame0()
{
    FrameStore s;
    s.CreateFrames();
    movePlay(s.Frames(5), 300);
    // Names are reset too, unlike in the edits, which keep them.
    s.Frames(5).PutRED_name(1, "changed");
    // Neither the current frame nor the file name belongs to a frame, so both have to survive the
    // reset.
    s.CurrentFrame = 7;
    s.DataFileName = "/tmp/x.txt";
    s.RenewFrames();
    QCOMPARE(s.Frames(0).GetComment(), QStringLiteral("COMMENTS 0"));
    for (int i = 1; i <= 255; ++i)
        QVERIFY(s.Frames(i) == ClassFrame());
    QCOMPARE(s.CurrentFrame, 7);
    QCOMPARE(s.DataFileName, QStringLiteral("/tmp/x.txt"));
}

// RenewFrames leaves frame 0 with its numbered comment, and ClearFrame copies that comment along
// with the play. Frame 7 therefore reads COMMENTS 0, while the untouched frame 8 has the plain
// text.
void TestFrameStore::clearFrame_afterNewPlay_givesComment0()
{
    FrameStore s;
    s.CreateFrames();
    s.RenewFrames();
    s.CurrentFrame = 7;
    movePlay(s.Frames(7), 100);
    s.ClearFrame();
    QVERIFY(samePlay(s.Frames(7), s.Frames(0)));
    QCOMPARE(s.Frames(7).GetComment(), QStringLiteral("COMMENTS 0"));
    QCOMPARE(s.Frames(8).GetComment(), QStringLiteral("COMMENTS"));
}

// Frame 0 is a valid source although it is the line-up, so there is no special case at the lower
// end.
void TestFrameStore::copyFromPrevious_atFrame1_readsFrame0()
{
    FrameStore s;
    s.CreateFrames();
    movePlay(s.Frames(1), 50);
    s.CurrentFrame = 1;
    s.CopyFromPrevious();
    QVERIFY(samePlay(s.Frames(1), s.Frames(0)));
    QCOMPARE(s.Frames(1).GetComment(), QStringLiteral("COMMENTS 0"));
}

// The highest frame that still has a next one.
void TestFrameStore::copyFromNext_atFrame254_copiesFrame255()
{
    FrameStore s;
    s.CreateFrames();
    movePlay(s.Frames(255), -40);
    const ClassFrame last = s.Frames(255);
    s.CurrentFrame = 254;
    s.CopyFromNext();
    QVERIFY(samePlay(s.Frames(254), last));
    QVERIFY(s.Frames(255) == last);
}

// There is no frame 256 to copy from. The call does nothing and does not throw, unlike a bad index
// given directly.
void TestFrameStore::copyFromNext_atFrame255_changesNothing()
{
    FrameStore s;
    s.CreateFrames();
    movePlay(s.Frames(255), 20);
    const ClassFrame last = s.Frames(255);
    s.CurrentFrame = 255;
    s.CopyFromNext();
    QVERIFY(s.Frames(255) == last);
    QCOMPARE(s.CurrentFrame, 255);
}

// Runs all three edits in a row on frame 1, with frames 0, 2 and 0 as sources. Each of those still
// has its creation names, so a copied name would replace the ones set here.
void TestFrameStore::edits_keepTheCurrentFramesNames()
{
    FrameStore s;
    s.CreateFrames();
    s.Frames(1).PutRED_name(2, "ガード");
    s.Frames(1).PutBall_name("ボール");
    s.Frames(1).PutBLK_num(3, 42);
    s.CurrentFrame = 1;
    s.ClearFrame();
    s.CopyFromNext();
    s.CopyFromPrevious();
    QCOMPARE(s.Frames(1).GetRED_name(2), QStringLiteral("ガード"));
    QCOMPARE(s.Frames(1).GetBall_name(), QStringLiteral("ボール"));
    QCOMPARE(s.Frames(1).GetBLK_num(3), 42);
}

// Every name and number of a frame, to tell two frames' apart.
static QStringList namesAndNumbers(const ClassFrame &f)
{
    QStringList all{f.GetBall_name()};
    for (int k = 1; k <= 5; ++k)
        all << f.GetRED_name(k) << QString::number(f.GetRED_num(k)) << f.GetBLK_name(k)
            << QString::number(f.GetBLK_num(k));
    return all;
}

// Makes all names and numbers of a frame its own. Base 100 gives red 101 to 105 and black 111 to
// 115, so base 200 cannot overlap with it.
static void nameAll(ClassFrame &f, const QString &prefix, std::int16_t base)
{
    f.PutBall_name(prefix + QStringLiteral("ボール"));
    for (int k = 1; k <= 5; ++k) {
        f.PutRED_name(k, prefix + QStringLiteral("赤%1").arg(k));
        f.PutRED_num(k, static_cast<std::int16_t>(base + k));
        f.PutBLK_name(k, prefix + QStringLiteral("黒%1").arg(k));
        f.PutBLK_num(k, static_cast<std::int16_t>(base + 10 + k));
    }
}

void TestFrameStore::edits_copyNoNamesOrNumbers_data()
{
    QTest::addColumn<int>("current");
    // The frame that the edit is expected to read, used by the test to prepare and compare it, not
    // passed to the store.
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("edit");   // 0 clear, 1 from previous, 2 from next
    QTest::newRow("clear from the line-up") << 7 << 0 << 0;
    QTest::newRow("copy from the previous") << 7 << 6 << 1;
    QTest::newRow("copy from the next") << 7 << 8 << 2;
    // The previous frame of 1 is the line-up, which a user may have named differently.
    QTest::newRow("copy into frame 1 from the line-up") << 1 << 0 << 1;
}

void TestFrameStore::edits_copyNoNamesOrNumbers()
{
    QFETCH(int, current);
    QFETCH(int, source);
    QFETCH(int, edit);
    FrameStore s;
    s.CreateFrames();
    nameAll(s.Frames(source), QStringLiteral("元"), 100);
    nameAll(s.Frames(current), QStringLiteral("先"), 200);
    // Makes the source's play differ from the target's, so that the copy can be seen: red 3 is
    // moved by 90.
    movePlay(s.Frames(source), 30);
    const QStringList sourceNames = namesAndNumbers(s.Frames(source));
    const QStringList targetNames = namesAndNumbers(s.Frames(current));
    s.CurrentFrame = static_cast<std::int16_t>(current);
    if (edit == 0)
        s.ClearFrame();
    else if (edit == 1)
        s.CopyFromPrevious();
    else
        s.CopyFromNext();
    // Without this check an edit that did nothing at all would pass the two name checks below.
    QCOMPARE(s.Frames(current).GetRED_x(3), s.Frames(source).GetRED_x(3));   // the edit was made
    QCOMPARE(namesAndNumbers(s.Frames(current)), targetNames);
    QCOMPARE(namesAndNumbers(s.Frames(source)), sourceNames);
}

// Changes the copy and then checks the source, so shared data between two frames would show.
void TestFrameStore::copies_areIndependent()
{
    FrameStore s;
    s.CreateFrames();
    movePlay(s.Frames(2), 10);
    s.Frames(2).PutComment("two");
    const ClassFrame two = s.Frames(2);
    s.CurrentFrame = 3;
    s.CopyFromPrevious();
    s.Frames(3).PutRED_x(1, 1);
    s.Frames(3).PutComment("three");
    QVERIFY(s.Frames(2) == two);
}

void TestFrameStore::badFrameIndex_isRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("256") << 256;
    // Cut to 16 bits this would be 0, a valid frame, so the check has to be made on the full
    // value.
    QTest::newRow("65536") << 65536;
}

void TestFrameStore::badFrameIndex_isRefused()
{
    QFETCH(int, index);
    FrameStore s;
    s.CreateFrames();
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.Frames(index));
    // Source and target are both checked, whichever of them is the bad one.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.CopyFrame(1, index));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.CopyFrame(index, 1));
    QCOMPARE(s.Frames(1).GetComment(), QStringLiteral("COMMENTS 1"));
}

QTEST_GUILESS_MAIN(TestFrameStore)
#include "test_framestore.moc"
