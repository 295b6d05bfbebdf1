/*
 * Checks that an output file appears under its own name only once it is complete. begin opens a
 * hidden temporary in the destination's folder, the caller writes to temporaryPath(), and commit
 * moves that file into place; discard, or destruction without commit, removes it. Each test works
 * in a temporary folder of its own and lists what remains there. When begin fails, the message
 * must name the folder and the kind of trouble.
 */
#include "export/AtomicOutput.h"

#include "ExternalTools.h"

#include <QtTest>

#include <unistd.h>

class TestAtomicOutput : public QObject {
    Q_OBJECT
private slots:
    void begin_makesAHiddenTemporaryBesideTheDestination();
    void commit_movesTheTemporaryIntoPlace();
    void commit_replacesAnExistingFile();
    void discard_leavesNothing();
    void destroyingWithoutCommit_leavesNothing();
    void beginInABadFolder_namesTheFolder_data();
    void beginInABadFolder_namesTheFolder();
};

// True only if the whole text was accepted. The file is closed on return, so commit or a later
// read finds the bytes in it.
static bool writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

void TestAtomicOutput::begin_makesAHiddenTemporaryBesideTheDestination()
{
    // dir is declared before out and so destroyed after it: the temporary is dealt with while its
    // folder still exists.
    QTemporaryDir dir;
    AtomicOutput out;
    QString error;
    QVERIFY2(out.begin(dir.filePath("play.mp4"), &error), qPrintable(error));
    const QFileInfo temp(out.temporaryPath());
    QCOMPARE(temp.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QVERIFY(temp.fileName().startsWith(".play.mp4."));
    QVERIFY(temp.fileName().endsWith(".part"));
    QVERIFY(temp.exists());
    QVERIFY(!QFileInfo::exists(dir.filePath("play.mp4")));
}

void TestAtomicOutput::commit_movesTheTemporaryIntoPlace()
{
    QTemporaryDir dir;
    AtomicOutput out;
    QString error;
    QVERIFY(out.begin(dir.filePath("play.gif"), &error));
    QVERIFY(writeText(out.temporaryPath(), "GIF89a"));
    QVERIFY2(out.commit(&error), qPrintable(error));
    QCOMPARE(ExternalTools::leftovers(dir.path()), QStringList{"play.gif"});
    QFile f(dir.filePath("play.gif"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("GIF89a"));
    // Temporary files are commonly created for their owner alone; the finished file must be
    // readable by others as well.
    QVERIFY(f.permissions() & QFile::ReadOther);
}

void TestAtomicOutput::commit_replacesAnExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(writeText(dir.filePath("play.gif"), "old"));
    AtomicOutput out;
    QString error;
    QVERIFY(out.begin(dir.filePath("play.gif"), &error));
    QVERIFY(writeText(out.temporaryPath(), "new"));
    QVERIFY2(out.commit(&error), qPrintable(error));
    QFile f(dir.filePath("play.gif"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
    QCOMPARE(ExternalTools::leftovers(dir.path()).size(), 1);
}

void TestAtomicOutput::discard_leavesNothing()
{
    QTemporaryDir dir;
    AtomicOutput out;
    QString error;
    QVERIFY(out.begin(dir.filePath("play.mp4"), &error));
    QVERIFY(writeText(out.temporaryPath(), "half a file"));
    out.discard();
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
    // After discard there is nothing to move, so commit has to fail and must not create the
    // destination either.
    QVERIFY(!out.commit(&error));
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
}

void TestAtomicOutput::destroyingWithoutCommit_leavesNothing()
{
    QTemporaryDir dir;
    {
        // The inner block ends the life of out before the folder is listed, so its destructor has
        // already run.
        AtomicOutput out;
        QString error;
        QVERIFY(out.begin(dir.filePath("play.mp4"), &error));
        QVERIFY(writeText(out.temporaryPath(), "half a file"));
    }
    QVERIFY(ExternalTools::leftovers(dir.path()).isEmpty());
}

void TestAtomicOutput::beginInABadFolder_namesTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    // %1 stands for the temporary folder, which does not exist yet when the rows are made; the
    // test fills it in.
    QTest::newRow("missing") << QStringLiteral("%1/no such folder") << QStringLiteral("見つかりません");
    QTest::newRow("a file, not a folder") << QStringLiteral("%1/a file") << QStringLiteral("見つかりません");
    // Even root cannot create files in /proc.
    QTest::newRow("proc") << QStringLiteral("/proc") << QStringLiteral("書き込めません");
    QTest::newRow("read-only folder") << QStringLiteral("%1/locked") << QStringLiteral("書き込めません");
}

void TestAtomicOutput::beginInABadFolder_namesTheFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(writeText(dir.filePath("a file"), "x"));
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    // Without write permission the owner can still list and enter the folder but not create files
    // in it. Root is not bound by these bits, hence the skip below.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    if (QTest::currentDataTag() == QLatin1String("read-only folder") && geteuid() == 0)
        QSKIP("root writes into read-only folders");
    if (folder.contains(QLatin1String("%1")))
        folder = folder.arg(dir.path());
    AtomicOutput out;
    QString error;
    QVERIFY(!out.begin(folder + "/play.mp4", &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(folder)), qPrintable(error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    QVERIFY(!out.isOpen());
    // The folder "locked" is also in dir but is not taken off this list, so the check relies on
    // leftovers listing files and not folders. That is why "locked" is listed separately below.
    QStringList left = ExternalTools::leftovers(dir.path());
    left.removeOne("a file");
    QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    QVERIFY(ExternalTools::leftovers(dir.filePath("locked")).isEmpty());
}

QTEST_APPLESS_MAIN(TestAtomicOutput)
#include "test_atomicoutput.moc"
