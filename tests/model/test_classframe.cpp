/*
 * Checks ClassFrame, which holds the ball, five red and five black players and a comment, through
 * its getters and setters. Player numbers run from 1 to 5, and a bad one has to throw before
 * anything is changed. Frames behave as values: a copy shares nothing with its source, and the
 * tests use that to compare a frame with an earlier state of itself. Setters keep what they are
 * given, while the rotate methods alone apply the wrap to a facing.
 */
#include "model/ClassFrame.h"

#include <QtTest>

#include <stdexcept>

class TestClassFrame : public QObject {
    Q_OBJECT
private slots:
    void newFrame_holdsCreationValues();
    void rotateNext_data();
    void rotateNext();
    void rotateTwelveTimes_returnsToFirstFacing();
    void badPlayerIndex_isRefusedAndChangesNothing_data();
    void badPlayerIndex_isRefusedAndChangesNothing();
    void names_areOwnedByEachFrame();
    void valuesAreStoredExactly();
};

void TestClassFrame::newFrame_holdsCreationValues()
{
    const ClassFrame f;
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(f.GetRED_x(i), 5760.0f);
        // Players stand 600 apart, so number 3 is at 1080 + 600 * 2 = 2280, which is checked again
        // as a plain number after the loop.
        QCOMPARE(f.GetRED_y(i), 1080.0f + 600.0f * (i - 1));
        QCOMPARE(f.GetRED_num(i), i);
        QCOMPARE(f.GetRED_rot(i), 6);
        QCOMPARE(f.GetRED_name(i), QStringLiteral("No.%1").arg(i));
        QCOMPARE(f.GetBLK_x(i), 5760.0f);
        QCOMPARE(f.GetBLK_y(i), 6360.0f + 600.0f * (i - 1));
        QCOMPARE(f.GetBLK_num(i), i);
        QCOMPARE(f.GetBLK_rot(i), 0);
        QCOMPARE(f.GetBLK_name(i), QStringLiteral("No.%1").arg(i));
    }
    QCOMPARE(f.GetRED_y(3), 2280.0f);
    QCOMPARE(f.GetBLK_y(5), 8760.0f);
    QCOMPARE(f.GetBall_x(), 5880.0f);
    QCOMPARE(f.GetBall_y(), 4920.0f);
    QCOMPARE(f.GetBall_name(), QStringLiteral("Ball"));
    QCOMPARE(f.GetComment(), QStringLiteral("COMMENTS"));
}

// A facing goes up by one, except that 11 and the largest 16-bit value go to 0. Other values
// outside 0 to 11 are not pulled back into range.
void TestClassFrame::rotateNext_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 to 1") << 0 << 1;
    QTest::newRow("6 to 7") << 6 << 7;
    QTest::newRow("11 wraps to 0") << 11 << 0;
    QTest::newRow("12 from a file goes to 13") << 12 << 13;
    QTest::newRow("-1 from a file goes to 0") << -1 << 0;
    QTest::newRow("-32768 goes up by one") << -32768 << -32767;
    QTest::newRow("32767 wraps to 0, never negative") << 32767 << 0;
}

void TestClassFrame::rotateNext()
{
    QFETCH(int, stored);
    QFETCH(int, expected);
    ClassFrame f;
    // Red 2 and black 4 are used so that a mix-up of teams or players would change red 4 or black
    // 2, which are checked at the end.
    f.PutRED_rot(2, static_cast<std::int16_t>(stored));
    f.PutBLK_rot(4, static_cast<std::int16_t>(stored));
    QCOMPARE(f.RotateNextRED(2), expected);
    QCOMPARE(f.GetRED_rot(2), expected);
    QCOMPARE(f.RotateNextBLK(4), expected);
    QCOMPARE(f.GetBLK_rot(4), expected);
    QCOMPARE(f.GetRED_rot(4), 6);   // the other players stay
    QCOMPARE(f.GetBLK_rot(2), 0);
}

void TestClassFrame::rotateTwelveTimes_returnsToFirstFacing()
{
    ClassFrame f;
    QCOMPARE(f.RotateNextRED(1), 7);
    // The first turn went from 6 to 7. Eleven more run through 11, wrap to 0 and end at 6, twelve
    // turns in all.
    for (int i = 0; i < 11; ++i)
        f.RotateNextRED(1);
    QCOMPARE(f.GetRED_rot(1), 6);
}

void TestClassFrame::badPlayerIndex_isRefusedAndChangesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("0") << 0;
    QTest::newRow("6") << 6;
    QTest::newRow("-1") << -1;
    // 65539 is 65536 + 3, so an index cut to 16 bits before the check would pass as player 3.
    QTest::newRow("65539 would truncate to 3") << 65539;
}

void TestClassFrame::badPlayerIndex_isRefusedAndChangesNothing()
{
    QFETCH(int, index);
    ClassFrame f;
    // A copy from before the bad calls; comparing whole frames shows that none of them wrote to a
    // neighbouring field.
    const ClassFrame before = f;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.GetRED_x(index));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.GetBLK_name(index));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.PutBLK_y(index, 100));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.PutRED_name(index, "x"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.RotateNextRED(index));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.RotateNextBLK(index));
    QVERIFY(f == before);
    try {
        f.GetRED_x(index);
    } catch (const std::out_of_range &e) {
        // The message has to name the index that was refused.
        QVERIFY(QString::fromUtf8(e.what()).contains(QString::number(index)));
    }
}

void TestClassFrame::names_areOwnedByEachFrame()
{
    ClassFrame a;
    // Copied before the name is changed, so b must keep the creation value.
    ClassFrame b = a;
    QString name = QStringLiteral("センター");
    a.PutRED_name(2, name);
    // Changes the caller's string after it was stored; the frame must not follow. The append
    // further down tests the same for a string handed out.
    name[0] = QLatin1Char('X');
    QCOMPARE(a.GetRED_name(2), QStringLiteral("センター"));
    QCOMPARE(a.GetBLK_name(2), QStringLiteral("No.2"));
    QCOMPARE(b.GetRED_name(2), QStringLiteral("No.2"));
    QString got = a.GetRED_name(2);
    got.append("!");
    QCOMPARE(a.GetRED_name(2), QStringLiteral("センター"));
}

void TestClassFrame::valuesAreStoredExactly()
{
    ClassFrame f;
    f.PutBall_x(123.5f);
    f.PutBall_y(-0.25f);
    f.PutRED_x(5, 1e7f);
    // Outside 0 to 11, yet kept as it is: the wrap belongs to turning, not to storing.
    f.PutBLK_rot(1, -7);
    f.PutRED_num(3, 99);
    QCOMPARE(f.GetBall_x(), 123.5f);
    QCOMPARE(f.GetBall_y(), -0.25f);
    QCOMPARE(f.GetRED_x(5), 1e7f);
    QCOMPARE(f.GetBLK_rot(1), -7);
    QCOMPARE(f.GetRED_num(3), 99);
}

QTEST_GUILESS_MAIN(TestClassFrame)
#include "test_classframe.moc"
