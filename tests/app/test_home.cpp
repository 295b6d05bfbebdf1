// Where the program keeps its files when it was started with no HOME.
#include "app/Home.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

class TestHome : public QObject {
    Q_OBJECT
private slots:
    void home_data();
    void home();
};

void TestHome::home_data()
{
    // The expected home is read from the password database, so the rows hold for whichever account
    // runs the test.
    const QString account = QString::fromLocal8Bit(getpwuid(getuid())->pw_dir);
    // Tells a HOME that is unset from one that is set but empty; given alone can't.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QString>("expected");
    // Without the account's home Qt would say "/", and the recovery copies
    // would be written to "/.local/share".
    QTest::newRow("env -i: no HOME") << false << QByteArray() << account;
    QTest::newRow("an empty HOME") << true << QByteArray() << account;
    QTest::newRow("a HOME of its own is kept") << true << QByteArray("/tmp/elsewhere") << QStringLiteral("/tmp/elsewhere");
}

void TestHome::home()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, given);
    QFETCH(QString, expected);
    const QByteArray before = qgetenv("HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    // Set, it would decide GenericDataLocation by itself and hide what HOME does.
    qunsetenv("XDG_DATA_HOME");
    if (set)
        qputenv("HOME", given);
    else
        qunsetenv("HOME");

    TakeHomeFromAccount();
    const QString home = QDir::homePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString recovery = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);

    // The environment is put back before the first QCOMPARE, because a failing one returns at once
    // and would leave the changed HOME to the next row.
    qputenv("HOME", before);
    // qgetenv() gives a null array for an unset variable, so one that was unset stays unset.
    if (!data.isNull())
        qputenv("XDG_DATA_HOME", data);
    QCOMPARE(home, expected);
    QCOMPARE(documents, expected + QStringLiteral("/Documents"));
    QCOMPARE(recovery, expected + QStringLiteral("/.local/share"));
}

QTEST_GUILESS_MAIN(TestHome)
#include "test_home.moc"
