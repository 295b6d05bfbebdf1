/*
 * Checks the estimate of the time an export still needs, and its wording, with one table each.
 * SecondsLeft is expected to give soFar * (total - done) / done, but only once a tenth of the
 * total, rounded up, is done; before that, or with impossible input, it gives no value.
 * TimeLeftText turns seconds into the Japanese text and rounds fractions up.
 */
#include "export/TimeLeft.h"

#include <QtTest>

class TestTimeLeft : public QObject {
    Q_OBJECT
private slots:
    void secondsLeft_data();
    void secondsLeft();
    void text_data();
    void text();
};

void TestTimeLeft::secondsLeft_data()
{
    QTest::addColumn<double>("soFar");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("left");   // < 0: nothing said
    QTest::newRow("nothing done") << 0.0 << 0 << 630 << -1.0;
    QTest::newRow("just under a tenth") << 1.0 << 62 << 630 << -1.0;
    // 63 of 630 is the first count that gives an estimate: 1.0 * 567 / 63 = 9.
    QTest::newRow("a tenth exactly") << 1.0 << 63 << 630 << 9.0;
    QTest::newRow("half") << 4.0 << 315 << 630 << 4.0;
    QTest::newRow("all but one") << 9.9 << 99 << 100 << 0.1;
    QTest::newRow("done") << 10.0 << 630 << 630 << 0.0;
    QTest::newRow("one picture of one") << 0.5 << 1 << 1 << 0.0;
    // A tenth of 9 is 0.9, rounded up to 1, so one picture is enough: 2.0 * 8 / 1 = 16. For 11 it
    // is 1.1, rounded up to 2, and one picture is too few.
    QTest::newRow("a tenth of nine rounds up") << 2.0 << 1 << 9 << 16.0;
    QTest::newRow("a tenth of eleven is two") << 1.0 << 1 << 11 << -1.0;
    // With nothing done and no total there is nothing to divide by, so no value may come back.
    QTest::newRow("no total yet") << 1.0 << 0 << 0 << -1.0;
    QTest::newRow("more done than all") << 1.0 << 7 << 5 << -1.0;
    QTest::newRow("clock went back") << -1.0 << 100 << 200 << -1.0;
    QTest::newRow("long export") << 60.0 << 200000 << 1000000 << 240.0;
}

void TestTimeLeft::secondsLeft()
{
    QFETCH(double, soFar);
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(double, left);
    const std::optional<double> got = SecondsLeft(soFar, done, total);
    if (left < 0) {
        // value_or keeps the message valid in the good case too, where there is no value to read.
        QVERIFY2(!got, qPrintable(QString::number(got.value_or(0))));
        return;
    }
    QVERIFY(got);
    // A tolerance, because results such as 9.9 / 99 have no exact binary form.
    QVERIFY2(qAbs(*got - left) < 1e-9, qPrintable(QString::number(*got)));
}

void TestTimeLeft::text_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing left still says a second") << 0.0 << QStringLiteral("残り 約 1 秒");
    QTest::newRow("a fraction rounds up") << 4.2 << QStringLiteral("残り 約 5 秒");
    QTest::newRow("whole seconds stay") << 5.0 << QStringLiteral("残り 約 5 秒");
    // Rounded up to 60 before minutes are split off; the other order would print 60 seconds.
    QTest::newRow("just under a minute") << 59.5 << QStringLiteral("残り 約 1 分 0 秒");
    QTest::newRow("a minute") << 60.0 << QStringLiteral("残り 約 1 分 0 秒");
    QTest::newRow("minutes and seconds") << 130.0 << QStringLiteral("残り 約 2 分 10 秒");
    // There is no unit above the minute: 3725 = 62 * 60 + 5.
    QTest::newRow("over an hour in minutes") << 3725.0 << QStringLiteral("残り 約 62 分 5 秒");
}

void TestTimeLeft::text()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(TimeLeftText(seconds), text);
}

QTEST_APPLESS_MAIN(TestTimeLeft)
#include "test_timeleft.moc"
