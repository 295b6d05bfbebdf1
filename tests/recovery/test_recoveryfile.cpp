#include "recovery/Recovery.h"
#include "recovery/RecoveryText.h"
#include "datafile/DataFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// The recovery file alone, without a window, under pressure: runs that
// share a pid, copies of runs that ended, damaged copies, a folder that
// cannot be written and a copy older than its run's last change.
class TestRecoveryFile : public QObject {
    Q_OBJECT
private slots:
    void samePid_twoRunsNeverShareAFile();
    void samePidInTwoPidNamespaces_neverCollide();
    void savedCopyOfAnEndedRun_isNeverOffered();
    void damagedNewest_isNamed_andTheIntactOlderIsOffered();
    void damagedState_goesWithItsPair_unlessItsRunLives_data();
    void damagedState_goesWithItsPair_unlessItsRunLives();
    void lockThatIsNoFile_neverHoldsUpTheStart_data();
    void lockThatIsNoFile_neverHoldsUpTheStart();
    void failureToKeepTheCopy_isSaidOnce_andItsEnd_data();
    void failureToKeepTheCopy_isSaidOnce_andItsEnd();
    void copyOlderThanTheLastChange_saysHowOld();
};

namespace {

// A run of the board, as far as its recovery file goes: a play whose frame
// 7 says `comment`, with unsaved changes.
struct Run {
    FrameStore store;
    std::unique_ptr<Recovery> recovery;
    explicit Run(const QString &folder, const QString &comment = QStringLiteral("unsaved"))
    {
        store.CreateFrames();
        store.DataFileName = FrameStore::DefaultFileName;
        store.Frames(7).PutComment(comment);
        recovery = std::make_unique<Recovery>(store, [] { return true; }, folder);
    }
    QString change(const QString &comment)
    {
        store.Frames(7).PutComment(comment);
        recovery->Changed();
        const std::optional<RecoveryFault> fault = recovery->WriteNow();
        return fault ? RecoveryText::Fault(*fault) : QString();
    }
};

QString commentOf(const Recovery::Earlier &copy)
{
    FrameStore read;
    read.CreateFrames();
    const QString why = Recovery::Read(copy, read);
    return why.isEmpty() ? read.Frames(7).GetComment() : why;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A pair as a run of `pid` that is gone left it, written `age` seconds ago.
void leaveGoneRun(const QString &folder, const QString &stem, bool unsaved, const QByteArray &play, int age)
{
    const QString data = QDir(folder).filePath(stem + ".txt");
    const QString state = QDir(folder).filePath(stem + ".state");
    write(data, play);
    write(state, "unsaved=" + QByteArray(unsaved ? "1" : "0") + "\npid=999999999\nstarted=1\nname=\n");
    for (const QString &path : {data, state}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    }
}

QByteArray aPlay(const QString &comment)
{
    FrameStore play;
    play.CreateFrames();
    play.Frames(7).PutComment(comment);
    QByteArray bytes;
    if (const QString why = EncodeDataFile(play, bytes); !why.isEmpty())
        qFatal("%s", qPrintable(why));
    return bytes;
}

// A small file system of its own (a tmpfs), for a full or a read-only disk;
// only root may mount one.
struct SmallDisk {
    QTemporaryDir dir;
    bool mounted = false;
    explicit SmallDisk(const QString &options)
    {
        mounted = ::geteuid() == 0
               && QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", options, "tmpfs", dir.path()}) == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {"-l", dir.path()});
    }
    bool remount(const QString &options) const
    {
        return QProcess::execute(QStringLiteral("mount"), {"-o", "remount," + options, dir.path()}) == 0;
    }
};

// Fills a disk up to its last byte; removing `fill` frees it again.
void fill(const QString &fill)
{
    QFile f(fill);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'f');
    while (f.write(block) == block.size() && f.flush()) {
    }
}

} // namespace

// Two runs in one process have one pid, as two runs in two containers do:
// each writes a file of its own, and neither offers the other's while both live.
void TestRecoveryFile::samePid_twoRunsNeverShareAFile()
{
    QTemporaryDir folder;
    Run first(folder.path(), QStringLiteral("first"));
    Run second(folder.path(), QStringLiteral("second"));
    QCOMPARE(first.change(QStringLiteral("first")), QString());
    QCOMPARE(second.change(QStringLiteral("second")), QString());
    QVERIFY(first.recovery->PlayPath() != second.recovery->PlayPath());
    QCOMPARE(filesIn(folder.path()).size(), 6);
    QCOMPARE(first.change(QStringLiteral("first again")), QString());
    QVERIFY(!first.recovery->FindEarlier());
    QVERIFY(!second.recovery->FindEarlier());

    // The second run ends without a save: now it is offered, as it wrote it.
    second.recovery.reset();
    const std::optional<Recovery::Earlier> offered = first.recovery->FindEarlier();
    QVERIFY(offered);
    QCOMPARE(commentOf(*offered), QStringLiteral("second"));
}

// Two runs that are both pid 1, each in a pid namespace of its own: two
// pairs, each with its own play; the one whose run ends is offered.
void TestRecoveryFile::samePidInTwoPidNamespaces_neverCollide()
{
    QTemporaryDir folder;
    QStringList wrapper{"--pid", "--fork", "--mount-proc", "--kill-child"};
    if (::geteuid() != 0)
        wrapper.prepend(QStringLiteral("--map-root-user"));
    struct Child {
        QProcess process;
        QByteArray said;
    };
    Child children[2];
    for (int i = 0; i < 2; ++i) {
        children[i].process.start(QStringLiteral("unshare"),
                                  wrapper + QStringList{QCoreApplication::applicationFilePath(), "--child", folder.path(),
                                                        QStringLiteral("run %1").arg(i)});
        QVERIFY(children[i].process.waitForStarted());
    }
    for (Child &child : children) {
        while (!child.said.contains("written") && child.process.waitForReadyRead(20000))
            child.said += child.process.readAllStandardOutput();
        if (!child.said.contains("written")) {
            const QByteArray error = child.process.readAllStandardError();
            // Only where the system gives no pid namespace is there nothing to try.
            if (error.startsWith("unshare:"))
                QSKIP(error.constData());
            QFAIL(error.constData());
        }
        QVERIFY2(child.said.startsWith("pid 1\n"), child.said.constData());
    }
    QCOMPARE(QDir(folder.path()).entryList({"play-1-*.state"}, QDir::Files).size(), 2);

    Run here(folder.path());
    QVERIFY(!here.recovery->FindEarlier());
    ::kill(static_cast<pid_t>(children[0].process.processId()), SIGKILL);
    QVERIFY(children[0].process.waitForFinished());
    QTRY_VERIFY(here.recovery->FindAllEarlier().size() == 1);
    QCOMPARE(commentOf(here.recovery->FindAllEarlier().first()), QStringLiteral("run 0"));
    children[1].process.kill();
    children[1].process.waitForFinished();
}

// A run that saved and ended left a pair that says so: it is never offered,
// also when it is newer than an unsaved one, and with no start-up tidying.
void TestRecoveryFile::savedCopyOfAnEndedRun_isNeverOffered()
{
    QTemporaryDir folder;
    {
        Run saved(folder.path());
        QCOMPARE(saved.change(QStringLiteral("saved")), QString());
        saved.recovery->MarkClean();
    }
    Run next(folder.path());
    QVERIFY(!next.recovery->FindEarlier());
    QVERIFY(!next.recovery->NewestReadable(next.store, *std::make_unique<QList<Recovery::Damaged>>()));

    leaveGoneRun(folder.path(), QStringLiteral("play-5-old"), true, aPlay(QStringLiteral("older, unsaved")), 600);
    leaveGoneRun(folder.path(), QStringLiteral("play-6-new"), false, aPlay(QStringLiteral("newer, saved")), 10);
    QCOMPARE(next.recovery->FindAllEarlier().size(), 1);
    QCOMPARE(commentOf(*next.recovery->FindEarlier()), QStringLiteral("older, unsaved"));
    write(QDir(folder.path()).filePath("play-8-ended-early.lock"), "changed=1\n");
    next.recovery->RemoveSavedLeftovers();
    QCOMPARE(filesIn(folder.path()), (QStringList{"play-5-old.state", "play-5-old.txt"}));
}

void TestRecoveryFile::damagedNewest_isNamed_andTheIntactOlderIsOffered()
{
    QTemporaryDir folder;
    QByteArray damaged = aPlay(QStringLiteral("newest"));
    damaged.truncate(damaged.size() / 2);
    leaveGoneRun(folder.path(), QStringLiteral("play-7-a"), true, aPlay(QStringLiteral("oldest")), 900);
    leaveGoneRun(folder.path(), QStringLiteral("play-7-b"), true, aPlay(QStringLiteral("intact")), 600);
    leaveGoneRun(folder.path(), QStringLiteral("play-7-c"), true, damaged, 10);
    Run next(folder.path());
    QList<Recovery::Damaged> found;
    const std::optional<Recovery::Earlier> offered = next.recovery->NewestReadable(next.store, found);
    QVERIFY(offered);
    QCOMPARE(offered->play, QDir(folder.path()).filePath("play-7-b.txt"));
    QCOMPARE(next.store.Frames(7).GetComment(), QStringLiteral("intact"));
    QCOMPARE(found.size(), 1);
    const QString question = RecoveryText::DamagedQuestion(found);
    QVERIFY2(question.contains(QStringLiteral("「%1」を読み込めませんでした。").arg(folder.filePath("play-7-c.txt"))),
             qPrintable(question));
    // Discarded, it no longer hides anything.
    Recovery::Remove(found.first().copy);
    QCOMPARE(next.recovery->FindEarlier()->play, offered->play);
}

// A state file that does not read can never be offered: at start-up it is
// removed with its copy and lock, but not while its run holds the lock.
void TestRecoveryFile::damagedState_goesWithItsPair_unlessItsRunLives_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("bytes") << QByteArray("\xff\xfe\x00\x01 unsaved 1", 14);
    QTest::newRow("no pid") << QByteArray("unsaved=1\nname=a.txt\n");
    QTest::newRow("a pid that is no number") << QByteArray("unsaved=1\npid=12ab\n");
    QTest::newRow("beyond 64 KiB") << "unsaved=1\npid=999999999\n" + QByteArray(65 * 1024, '#');
}

void TestRecoveryFile::damagedState_goesWithItsPair_unlessItsRunLives()
{
    QFETCH(QByteArray, state);
    QTemporaryDir folder;
    auto live = std::make_unique<Run>(folder.path());
    QCOMPARE(live->change(QStringLiteral("unsaved")), QString());
    write(live->recovery->StatePath(), state);
    QCOMPARE(filesIn(folder.path()).size(), 3);

    Run(folder.path()).recovery->RemoveSavedLeftovers();
    QCOMPARE(filesIn(folder.path()).size(), 3);

    live.reset();
    Run next(folder.path());
    next.recovery->RemoveSavedLeftovers();
    QCOMPARE(filesIn(folder.path()), QStringList());
    QVERIFY(!next.recovery->FindEarlier());
}

// A lock that is a pipe (opening one to read waits for a writer, for ever)
// is no lock a run wrote: the start-up does not wait on it and goes by the
// state's pid, as for a pair without a lock.
void TestRecoveryFile::lockThatIsNoFile_neverHoldsUpTheStart_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("beside a state that reads, of a run that is gone")
        << QByteArray("unsaved=1\npid=999999999\nstarted=1\nname=\n")
        << QStringList{"play-9-pipe.lock", "play-9-pipe.state", "play-9-pipe.txt"};
    QTest::newRow("beside a state that does not read") << QByteArray("unsaved=1\n") << QStringList();
}

void TestRecoveryFile::lockThatIsNoFile_neverHoldsUpTheStart()
{
    QFETCH(QByteArray, state);
    QFETCH(QStringList, left);
    QTemporaryDir folder;
    const QString stem = folder.filePath("play-9-pipe");
    write(stem + ".txt", aPlay(QStringLiteral("beside a pipe")));
    write(stem + ".state", state);
    QCOMPARE(::mkfifo(QFile::encodeName(stem + ".lock").constData(), 0600), 0);

    Run next(folder.path());
    next.recovery->RemoveSavedLeftovers();
    const std::optional<Recovery::Earlier> copy = next.recovery->FindEarlier();
    QCOMPARE(bool(copy), !left.isEmpty());
    if (copy)
        QCOMPARE(commentOf(*copy), QStringLiteral("beside a pipe"));
    QCOMPARE(QDir(folder.path()).entryList({"play-9-*"}, QDir::AllEntries | QDir::System, QDir::Name), left);
}

// Every way the copy cannot be kept is said once, and its end once.
void TestRecoveryFile::failureToKeepTheCopy_isSaidOnce_andItsEnd_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("why");
    QTest::newRow("the folder is a file") << "file" << QStringLiteral("同じ名前のファイルがすでにあります");
    QTest::newRow("a read-only disk") << "read-only" << QStringLiteral("読み取り専用の場所には書き込めません");
    QTest::newRow("a full disk") << "full" << QStringLiteral("ディスクの空き容量が足りません");
}

void TestRecoveryFile::failureToKeepTheCopy_isSaidOnce_andItsEnd()
{
    QFETCH(QString, how);
    QFETCH(QString, why);
    SmallDisk disk(QStringLiteral("size=1m"));
    if (how != "file" && !disk.mounted)
        QSKIP("mounting a small disk needs root");
    const QString folder = disk.dir.filePath("korvante");
    Run run(folder);
    QSignalSpy failed(run.recovery.get(), &Recovery::keepingFailed);
    QSignalSpy resumed(run.recovery.get(), &Recovery::keepingResumed);
    if (how == "file") {
        write(folder, "not a folder");
    } else if (how == "read-only") {
        // Made read-only before the run writes: a disk with files open for
        // writing cannot become read-only.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(disk.remount("ro"));
    } else {
        QCOMPARE(run.change(QStringLiteral("kept")), QString());
        fill(disk.dir.filePath("fill"));
    }
    QVERIFY(!run.change(QStringLiteral("lost 1")).isEmpty());
    QVERIFY(!run.change(QStringLiteral("lost 2")).isEmpty());
    QCOMPARE(failed.size(), 1);
    const QString said = RecoveryText::Fault(failed.first().first().value<RecoveryFault>());
    QVERIFY2(said.contains(why), qPrintable(said));
    // The writer's cause is not wrapped in a step of its own kind again.
    QVERIFY2(said.count(QStringLiteral("書き込めません")) <= 1, qPrintable(said));
    QCOMPARE(resumed.size(), 0);
    // While it fails, it is tried again without a further change.
    QVERIFY(run.recovery->Pending());

    if (how == "file")
        QVERIFY(QFile::remove(folder));
    else if (how == "read-only")
        QVERIFY(disk.remount("rw"));
    else
        QVERIFY(QFile::remove(disk.dir.filePath("fill")));
    QTRY_COMPARE_WITH_TIMEOUT(resumed.size(), 1, 3 * Recovery::DelayMs);
    QCOMPARE(failed.size(), 1);
    FrameStore read;
    read.CreateFrames();
    read.DataFileName = run.recovery->PlayPath();
    QCOMPARE(ReadDataFile(read), QString());
    QCOMPARE(read.Frames(7).GetComment(), QStringLiteral("lost 2"));
}

// A run whose disk filled up ends: its copy holds an earlier state than its
// last change, and the restore says by how much.
void TestRecoveryFile::copyOlderThanTheLastChange_saysHowOld()
{
    SmallDisk disk(QStringLiteral("size=1m"));
    if (!disk.mounted)
        QSKIP("mounting a small disk needs root");
    const QString folder = disk.dir.filePath("korvante");
    {
        Run ended(folder);
        QCOMPARE(ended.change(QStringLiteral("the last kept")), QString());
        fill(disk.dir.filePath("fill"));
        QTest::qWait(2100);
        QVERIFY(!ended.change(QStringLiteral("never kept")).isEmpty());
    }
    Run next(folder);
    QList<Recovery::Damaged> damaged;
    const std::optional<Recovery::Earlier> copy = next.recovery->NewestReadable(next.store, damaged);
    QVERIFY(copy);
    QCOMPARE(next.store.Frames(7).GetComment(), QStringLiteral("the last kept"));
    const QString note = RecoveryText::OlderNote(*copy);
    QVERIFY2(note.contains(QStringLiteral("より 2 秒 古く")), qPrintable(note));

    // A copy that holds its run's last change says nothing.
    QVERIFY(QFile::remove(disk.dir.filePath("fill")));
    Recovery::Remove(*copy);
    {
        Run ended(folder);
        QCOMPARE(ended.change(QStringLiteral("all kept")), QString());
    }
    QCOMPARE(RecoveryText::OlderNote(*next.recovery->FindEarlier()), QString());
}

namespace {

// A run in a pid namespace of its own: writes its copy, says so, waits.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Run run(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (const QString why = run.change(QString::fromLocal8Bit(argv[3])); !why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    std::printf("pid %lld\nwritten\n", static_cast<long long>(QCoreApplication::applicationPid()));
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestRecoveryFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recoveryfile.moc"
