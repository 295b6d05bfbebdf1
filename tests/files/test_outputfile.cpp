/*
 * Tests the output writer against real temporary folders: Open makes a temporary, Write or Device
 * fills it, and Commit renames it to the target, while Discard or destruction drops it. Open and
 * Commit return an empty text on success and the reason on failure, so the tests compare with
 * QString() or search the text. Checks for leftovers list hidden entries too, because the
 * temporary's name starts with a dot. The sync tests replace the writer's data sync with one that
 * records into a single global, so only one such replacement may be active at a time.
 */
#include "files/OutputFile.h"
#include "files/Signals.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The one writer by itself: where its temporary goes, what a commit, a
// discard and a failure leave. Its rules on every kind of output are in
// test_outputrules.
class TestOutputFile : public QObject {
    Q_OBJECT
private slots:
    void open_makesAHiddenTemporaryBesideTheTarget();
    void commit_movesTheTemporaryIntoPlace();
    void commit_replacesAnExistingFile();
    void discard_leavesNothing();
    void destroyingWithoutCommit_leavesNothing();
    void device_writesThroughTheFile();
    void twoWritesOfOneName_atOnce_keepApart();
    void longName_getsAShortenedTemporary_data();
    void longName_getsAShortenedTemporary();
    void openInABadFolder_namesTheFolder_data();
    void openInABadFolder_namesTheFolder();
    void danglingLink_namesTheMissingFolderOfItsTarget();
    void commit_syncsTheDataBeforeTheRename();
    void commit_whenTheSyncFails_keepsTheOldFile();
    void commit_whenTheRenameFails_saysSoAndLeavesNothing();
};

namespace {

bool writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also shows that
// the file is there.
QByteArray readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden brings in the dotted temporaries, and System brings in entries such as dangling links,
// which QDir otherwise leaves out. Only one level is listed.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What the writer's data sync saw: how often it was called and what the
// target held at its first call.
struct SyncSeen {
    int calls = 0;
    QByteArray targetThen;
    QString target;
    // An errno value for the sync to fail with; 0 lets the real sync run.
    int failWith = 0;
};
// The replacement sync receives nothing but a descriptor, so what it records and how it should
// behave are kept outside it.
SyncSeen seen;

int watchedSync(int fd)
{
    // Only the first call reads the target, so a later sync cannot overwrite what was seen then.
    if (++seen.calls == 1)
        seen.targetThen = readText(seen.target);
    if (seen.failWith) {
        // Fails the way fdatasync does, with -1 and errno, so the writer can build its message
        // from the error.
        errno = seen.failWith;
        return -1;
    }
    return ::fdatasync(fd);
}

// The writer with watchedSync in place of fdatasync for one test.
struct WatchedSync {
    WatchedSync(const QString &target, int failWith = 0)
    {
        // Reset before the hook goes in, so that no count or error carries over from an earlier
        // test.
        seen = SyncSeen{0, {}, target, failWith};
        SetDataSync(watchedSync);
    }
    // Puts the real sync back even when a failed check returns from the test early.
    ~WatchedSync() { SetDataSync(nullptr); }
};

} // namespace

void TestOutputFile::open_makesAHiddenTemporaryBesideTheTarget()
{
    QTemporaryDir dir;
    OutputFile out;
    QCOMPARE(out.Open(dir.filePath("play.mp4")), QString());
    const QFileInfo temp(QFile::decodeName(out.TemporaryPath()));
    // The temporary has to share the target's folder, because a rename cannot cross file systems.
    QCOMPARE(temp.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QVERIFY2(temp.fileName().startsWith(".play.mp4.korvante-"), qPrintable(temp.fileName()));
    QVERIFY(temp.fileName().endsWith(".tmp"));
    QVERIFY(temp.exists());
    QVERIFY(!QFileInfo::exists(dir.filePath("play.mp4")));
}

void TestOutputFile::commit_movesTheTemporaryIntoPlace()
{
    QTemporaryDir dir;
    OutputFile out;
    QCOMPARE(out.Open(dir.filePath("play.gif")), QString());
    QVERIFY(out.Write(QByteArray("GIF89a")));
    QCOMPARE(out.Commit(), QString());
    QCOMPARE(entries(dir.path()), QStringList{"play.gif"});
    QCOMPARE(readText(dir.filePath("play.gif")), QByteArray("GIF89a"));
}

void TestOutputFile::commit_replacesAnExistingFile()
{
    QTemporaryDir dir;
    QVERIFY(writeText(dir.filePath("play.gif"), "old"));
    OutputFile out;
    QCOMPARE(out.Open(dir.filePath("play.gif")), QString());
    QVERIFY(out.Write(QByteArray("new")));
    // Until Commit, a reader of the target's name still gets the old bytes.
    QCOMPARE(readText(dir.filePath("play.gif")), QByteArray("old"));
    QCOMPARE(out.Commit(), QString());
    QCOMPARE(readText(dir.filePath("play.gif")), QByteArray("new"));
    QCOMPARE(entries(dir.path()).size(), 1);
}

void TestOutputFile::discard_leavesNothing()
{
    QTemporaryDir dir;
    OutputFile out;
    QCOMPARE(out.Open(dir.filePath("play.mp4")), QString());
    QVERIFY(out.Write(QByteArray("half a file")));
    out.Discard();
    QVERIFY(entries(dir.path()).isEmpty());
    // A commit after a discard must report an error and must not create the target.
    QVERIFY(!out.Commit().isEmpty());
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestOutputFile::destroyingWithoutCommit_leavesNothing()
{
    QTemporaryDir dir;
    {
        // The inner scope destroys the writer before the folder is listed.
        OutputFile out;
        QCOMPARE(out.Open(dir.filePath("play.mp4")), QString());
        QVERIFY(out.Write(QByteArray("half a file")));
    }
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestOutputFile::device_writesThroughTheFile()
{
    QTemporaryDir dir;
    OutputFile out;
    QCOMPARE(out.Open(dir.filePath("a.svg")), QString());
    QIODevice *device = out.Device();
    QVERIFY(device->isWritable());
    QCOMPARE(device->write("<svg/>"), qint64(6));
    // The device is neither flushed nor closed here, so Commit itself must get all six bytes into
    // the file.
    QCOMPARE(out.Commit(), QString());
    QCOMPARE(readText(dir.filePath("a.svg")), QByteArray("<svg/>"));
}

// Two exports of one process to one name (the board lets a second export
// run beside the first): neither removes the other's temporary.
void TestOutputFile::twoWritesOfOneName_atOnce_keepApart()
{
    QTemporaryDir dir;
    OutputFile first, second;
    QCOMPARE(first.Open(dir.filePath("play.gif")), QString());
    QVERIFY(first.Write(QByteArray("first")));
    // Opened while the first temporary still exists, so the two need different names. The later
    // commit then decides the content.
    QCOMPARE(second.Open(dir.filePath("play.gif")), QString());
    QVERIFY(first.TemporaryPath() != second.TemporaryPath());
    QVERIFY(QFileInfo::exists(QFile::decodeName(first.TemporaryPath())));
    QVERIFY(second.Write(QByteArray("second")));
    QCOMPARE(first.Commit(), QString());
    QCOMPARE(second.Commit(), QString());
    QCOMPARE(readText(dir.filePath("play.gif")), QByteArray("second"));
    QCOMPARE(entries(dir.path()), QStringList{"play.gif"});
}

void TestOutputFile::longName_getsAShortenedTemporary_data()
{
    QTest::addColumn<QString>("name");
    // 251 letters and the four of ".gif" make 255 bytes, the usual Linux limit for one name, so
    // nothing can be added without cutting.
    QTest::newRow("255 bytes of ASCII") << QString(251, u'a') + ".gif";
    // 84 characters of three bytes each: the cut must not split one.
    QTest::newRow("252 bytes of Japanese") << QString(84, u'作');
}

void TestOutputFile::longName_getsAShortenedTemporary()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    OutputFile out;
    QCOMPARE(out.Open(dir.filePath(name)), QString());
    const QByteArray temp = out.TemporaryPath().mid(out.TemporaryPath().lastIndexOf('/') + 1);
    QVERIFY(temp.size() <= 255);
    // A split character would decode to U+FFFD and encode back to different bytes, so the round
    // trip shows a bad cut.
    QVERIFY(QString::fromUtf8(temp).toUtf8() == temp);   // whole characters only
    QVERIFY(out.Write(QByteArray("x")));
    QCOMPARE(out.Commit(), QString());
    // Only the temporary is shortened; the committed file has its full name.
    QCOMPARE(entries(dir.path()), QStringList{name});
}

void TestOutputFile::openInABadFolder_namesTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QStringLiteral("%1/no such folder") << QStringLiteral("保存先のフォルダーがありません");
    QTest::newRow("a file, not a folder") << QStringLiteral("%1/a file") << QStringLiteral("はフォルダーではありません");
    // Even root cannot create files in /proc.
    QTest::newRow("proc") << QStringLiteral("/proc") << QStringLiteral("一時ファイルを作成できません");
    QTest::newRow("read-only folder") << QStringLiteral("%1/locked") << QStringLiteral("アクセスが許可されていません");
}

void TestOutputFile::openInABadFolder_namesTheFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(writeText(dir.filePath("a file"), "x"));
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    // The owner can list and enter this folder but not add to it. Since it stays empty, it can
    // still be removed along with its parent.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    if (QTest::currentDataTag() == QLatin1String("read-only folder") && geteuid() == 0)
        QSKIP("root writes into read-only folders (test_outputrules tries it as another user)");
    // The /proc row has no marker, and QString::arg warns when there is nothing to replace.
    if (folder.contains(QLatin1String("%1")))
        folder = folder.arg(dir.path());
    OutputFile out;
    const QString why = out.Open(folder + "/play.mp4");
    QVERIFY2(why.contains(folder), qPrintable(why));
    QVERIFY2(why.contains(expected), qPrintable(why));
    // After a failed Open there is no temporary to name, and Write must refuse.
    QVERIFY(out.TemporaryPath().isEmpty());
    QVERIFY(!out.Write(QByteArray("x")));
    // The two entries made above are taken out of the list, so whatever remains was left by the
    // writer.
    QStringList left = entries(dir.path());
    left.removeOne("a file");
    left.removeOne("locked");
    QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
    QVERIFY(entries(dir.filePath("locked")).isEmpty());
}

// The link's own folder is there; the one its target would go into is not.
void TestOutputFile::danglingLink_namesTheMissingFolderOfItsTarget()
{
    QTemporaryDir dir;
    QVERIFY(QFile::link(dir.filePath("gone/plays/play.txt"), dir.filePath("play.txt")));
    OutputFile out;
    const QString why = out.Open(dir.filePath("play.txt"));
    // The temporary folder may itself be reached through a link, so the expected path is the
    // canonical one.
    QCOMPARE(why, QStringLiteral("保存先のフォルダーがありません（%1）").arg(QDir(dir.path()).canonicalPath() + "/gone/plays"));
    QVERIFY(QFileInfo(dir.filePath("play.txt")).isSymLink());
}

// Without the sync before the rename a power cut could leave the new name
// on a file whose data never reached the disk.
void TestOutputFile::commit_syncsTheDataBeforeTheRename()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("play.txt");
    QVERIFY(writeText(path, "old"));
    // Installed after the old text is written and before Open, so it covers the writer's whole
    // run.
    const WatchedSync sync(path);
    OutputFile out;
    QCOMPARE(out.Open(path), QString());
    QVERIFY(out.Write(QByteArray("new")));
    QCOMPARE(out.Commit(), QString());
    QCOMPARE(seen.calls, 1);
    // Had the rename come first, the sync would have found "new" under the target's name.
    QCOMPARE(seen.targetThen, QByteArray("old"));
    QCOMPARE(readText(path), QByteArray("new"));
}

void TestOutputFile::commit_whenTheSyncFails_keepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("play.txt");
    QVERIFY(writeText(path, "old"));
    const WatchedSync sync(path, EIO);
    // ReplaceFile does the whole write in one call. Its text must give both the cause, here EIO,
    // and the assurance that the old file is unchanged.
    const QString why = ReplaceFile(path, "new");
    QVERIFY2(why.contains(QStringLiteral("入出力エラー")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("元のファイルはそのままです")), qPrintable(why));
    QCOMPARE(readText(path), QByteArray("old"));
    QCOMPARE(entries(dir.path()), QStringList{"play.txt"});
}

// A folder made at the target's name while the file was written: the
// rename fails, and the write must say so and remove its temporary.
void TestOutputFile::commit_whenTheRenameFails_saysSoAndLeavesNothing()
{
    QTemporaryDir dir;
    OutputFile out;
    QCOMPARE(out.Open(dir.filePath("play.png")), QString());
    QVERIFY(out.Write(QByteArray("new")));
    // Made after Open has succeeded, so it is Commit that meets it: a file cannot be renamed over
    // a folder.
    QVERIFY(QDir(dir.path()).mkdir("play.png"));
    const QString why = out.Commit();
    QVERIFY2(why.contains(QStringLiteral("ファイルを置き換えられません")), qPrintable(why));
    // The one entry left is the folder itself, so the temporary is gone.
    QCOMPARE(entries(dir.path()), QStringList{"play.png"});
    QVERIFY(QFileInfo(dir.filePath("play.png")).isDir());
}

// No windows are used, so a QCoreApplication is enough and the tests need no display.
QTEST_GUILESS_MAIN(TestOutputFile)
#include "test_outputfile.moc"
