// The rules of the one writer (files/OutputFile.h), tried on every kind of
// output the program writes: the save, the recovery file and each export.
// Each row is one kind of output before one hostile target; what a kind
// writes is read back whole by an independent reader where one exists.
#include "TestFormat.h"
#include "recovery/Recovery.h"
#include "recovery/RecoveryText.h"
#include "datafile/DataFile.h"
#include "export/Export.h"
#include "files/OutputFile.h"
#include "files/Signals.h"
#include "model/FrameStore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used as the user id and as the group id.
constexpr uid_t OtherUser = 65534;
// Unlike anything the program writes, so finding exactly these bytes proves that a file was not
// touched.
const QByteArray Old = "the old file\n";

FrameStore play()
{
    FrameStore store;
    store.CreateFrames();
    for (int n = 1; n <= 3; ++n) {
        // Gives x values of 1900, 2800 and 3700, so the three frames differ and an animation has
        // movement to show.
        store.Frames(n).PutRED_x(1, 1000 + 900 * n);
        // complete() looks for the third of these comments to tell that a data file was read
        // through to its last frame.
        store.Frames(n).PutComment(QStringLiteral("第%1場面").arg(n));
    }
    return store;
}

enum class Kind { Save, Recovery, Export };

struct Output {
    QByteArray name;
    Kind kind;
    QString extension;
    bool whole;   // written at once, so also in place where no temporary can be made
    const ExportFormat *format = nullptr;   // of an export
};

// The save, the recovery file and every export format there is, the test's
// own among them (TestFormat.h): a new format joins by its descriptor.
QList<Output> outputs()
{
    QList<Output> all{{"save", Kind::Save, QStringLiteral(".txt"), true},
                      {"recovery", Kind::Recovery, QStringLiteral(".txt"), true}};
    for (const ExportFormat *format : ExportFormats::All())
        all.append({format->extension.mid(1).toUpper().toLatin1(), Kind::Export, format->extension, format->atOnce, format});
    return all;
}

ExportSettings settingsOf(const ExportFormat &format)
{
    ExportSettings s = format.Defaults();
    s.first = 1;
    s.last = 3;
    s.secondsPerFrame = 0.25;
    s.size = {640, 360};
    return s;
}

// The recovery file's name is the run's own; everything else takes `path`.
QString targetOf(const Output &o, const QString &folder, const QString &name)
{
    if (o.kind == Kind::Recovery) {
        const FrameStore store;
        return Recovery(store, [] { return true; }, folder).PlayPath();
    }
    return QDir(folder).filePath(name + o.extension);
}

QString write(const Output &o, const QString &path)
{
    FrameStore store = play();
    switch (o.kind) {
    case Kind::Save:
        store.DataFileName = path;
        return WriteDataFile(store);
    case Kind::Recovery: {
        Recovery recovery(store, [] { return true; }, QFileInfo(path).path());
        if (recovery.PlayPath() != path)
            return QStringLiteral("the recovery file is not at %1").arg(path);
        const std::optional<RecoveryFault> fault = recovery.WriteNow();
        return fault ? RecoveryText::Fault(*fault) : QString();
    }
    case Kind::Export:
        return Export(store, settingsOf(*o.format), path, QStringLiteral("rules"));
    }
    return {};
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stricter than the exit code alone: anything printed to standard error counts as a failure, as
// does a program that cannot start or runs past a minute.
bool succeeds(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
        && p.readAllStandardError().trimmed().isEmpty();
}

// Whether `path` holds a whole output of its kind, as a reader of its own
// sees it: the data file reader, pdfinfo, ffprobe or ImageMagick (without
// them, the format's first bytes).
bool complete(const Output &o, const QString &path)
{
    const QByteArray head = bytesOf(path).left(16);
    const auto tool = [](const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); };
    switch (o.kind) {
    case Kind::Save:
    case Kind::Recovery: {
        FrameStore read;
        read.CreateFrames();
        read.DataFileName = path;
        return ReadDataFile(read).isEmpty() && read.Frames(3).GetComment() == QStringLiteral("第3場面");
    }
    case Kind::Export:
        break;
    }
    if (o.extension == ".pdf")
        return tool("pdfinfo").isEmpty() ? head.startsWith("%PDF") : succeeds(tool("pdfinfo"), {path});
    if (o.extension == ".mp4")
        return tool("ffprobe").isEmpty()
            ? head.mid(4, 4) == "ftyp"
            : succeeds(tool("ffprobe"), {"-v", "error", "-count_frames", "-show_entries", "stream=nb_read_frames", path});
    if (o.extension == ".svg") {
        const QTemporaryDir scratch;   // rsvg-convert writes only into a plain file
        return tool("rsvg-convert").isEmpty()
            ? head.startsWith("<?xml")
            : succeeds(tool("rsvg-convert"), {"-f", "png", "-o", scratch.filePath("check.png"), path});
    }
    if (o.extension == ".png" || o.extension == ".gif")
        return tool("identify").isEmpty() ? (head.startsWith("\x89PNG") || head.startsWith("GIF89a"))
                                          : succeeds(tool("identify"), {"-regard-warnings", path});
    if (o.format == &test_format::Format())
        return test_format::Whole(bytesOf(path));
    qFatal("no reader for %s: give the new format one here", qPrintable(o.extension));
}

QStringList temporaries(const QString &folder)
{
    // The names start with a dot, so the list would come back empty without the Hidden flag.
    return QDir(folder).entryList({QStringLiteral("*.korvante-*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

bool put(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    QFile file(path);
    // flush() makes a full disk show up in the result here instead of being lost when the file
    // closes. The mode is set afterwards by chmod, because the umask would narrow one given at
    // creation.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
        && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    // lstat() describes a link itself and not what it points to. The result holds the file type
    // along with the permissions, so callers mask it or use the S_IS macros; 0 means that there is
    // no such entry.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

const char *errnoName()
{
    // Has to be called right after the failing call, before anything else can change errno. The
    // GNU function returns null for a number it does not know.
    const char *name = strerrorname_np(errno);
    return name ? name : "?";
}

// Root passes every permission: the write then runs as another user.
struct AsOtherUser {
    // Does nothing unless asked to and run as root; an ordinary user is already held back by the
    // permissions.
    explicit AsOtherUser(bool on) : on_(on && ::geteuid() == 0)
    {
        // The group changes first, because the right to change it is lost with the root user id. A
        // failure ends the program, since going on as root would make the row meaningless.
        if (on_ && (::setegid(OtherUser) != 0 || ::seteuid(OtherUser) != 0))
            qFatal("cannot become user %u", unsigned(OtherUser));
    }
    ~AsOtherUser()
    {
        // The reverse order: root has to come back before the group can be set.
        if (on_ && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot become root again");
    }
    // Remembers the decision, since the effective user is no longer root when the destructor runs.
    bool on_;
};

} // namespace

class TestOutputRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test_format::Register(); }
    void everyOutput_keepsTheWritersRules_data();
    void everyOutput_keepsTheWritersRules();
};

void TestOutputRules::everyOutput_keepsTheWritersRules_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("diskPercent");
    const QStringList targets = {"new file",   "own link",     "another user's link in a sticky folder",
                                 "mode kept",  "folder takes no new files", "a 252-byte name",
                                 "a FIFO",     "a device",     "a folder",     "a stale temporary",
                                 "a file the user may not write", "root's file in a shared folder",
                                 "folder takes no new files, the sync fails",
                                 "folder takes no new files, a file size limit below the old file"};
    const QList<Output> all = outputs();
    for (int i = 0; i < int(all.size()); ++i) {
        for (const QString &target : targets)
            QTest::addRow("%s, %s", all[i].name.constData(), qPrintable(target)) << i << target << 0;
        // Room beside the old file for none of the new one, for parts of
        // it, and for all of it.
        for (int percent : {0, 20, 50, 80, 95, 200}) {
            QTest::addRow("%s, a full disk with room for %d%%", all[i].name.constData(), percent)
                << i << QStringLiteral("full disk") << percent;
            QTest::addRow("%s, folder takes no new files, a full disk with room for %d%%", all[i].name.constData(), percent)
                << i << QStringLiteral("full disk, folder takes no new files") << percent;
        }
    }
}

void TestOutputRules::everyOutput_keepsTheWritersRules()
{
    QFETCH(int, output);
    QFETCH(QString, target);
    QFETCH(int, diskPercent);
    const Output o = outputs().at(output);
    const bool root = ::geteuid() == 0;
    QTemporaryDir base;
    QVERIFY(base.isValid());
    QString folder = base.filePath("folder");
    QVERIFY(QDir().mkdir(folder));

    int diskKiB = 0;
    const bool fullDisk = target.startsWith(QLatin1String("full disk"));
    if (fullDisk) {
        // The whole output's size, then a disk with the old file's page and
        // that share of it.
        const QString measure = targetOf(o, base.path(), "measure");
        QCOMPARE(write(o, measure), QString());
        diskKiB = 4 + int(QFileInfo(measure).size() * diskPercent / 100 / 4096) * 4;
        if (o.kind == Kind::Recovery && target != "full disk")
            diskKiB += 4;   // the old state file's page too
        if (::mount("korvante-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    qPrintable(QStringLiteral("size=%1k").arg(diskKiB)))
            != 0)
            QSKIP(qPrintable(QStringLiteral("a small disk needs the right to mount one (%1)").arg(errnoName())));
    }
    const auto unmount = qScopeGuard([&] {
        if (fullDisk)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    });

    const QString path = targetOf(o, folder, target == "a 252-byte name" ? QString(252 - 4, u'a') : "play");
    QString why;
    // The old file (and the recovery file's pair) may be written, the folder
    // may not be added to: no temporary can be made beside it.
    const auto putAndLockFolder = [&] {
        bool ok = put(path, Old, 0666);
        if (o.kind == Kind::Recovery) {
            ok &= put(path.chopped(4) + ".state", Old, 0666);
            ok &= put(path.chopped(4) + ".lock", QByteArray(), 0666);
        }
        return ok && ::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0
            && ::chmod(QFile::encodeName(folder).constData(), 0555) == 0;
    };
    // The refusal of a stream that cannot be written in place.
    const auto refusedInPlace = [&] {
        return why.contains(QStringLiteral("一時ファイルを作成できません（アクセスが許可されていません）")) && why.contains(folder);
    };
    if (target == "new file") {
        why = write(o, path);
        QCOMPARE(why, QString());
        QVERIFY(complete(o, path));
        const mode_t mask = ::umask(022);
        ::umask(mask);
        QCOMPARE(modeOf(path) & 07777, 0666 & ~mask);
    } else if (target == "own link") {
        const QString real = base.filePath("real" + QFileInfo(path).suffix());
        QVERIFY(put(real, Old));
        QVERIFY(QFile::link(real, path));
        why = write(o, path);
        QCOMPARE(why, QString());
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(complete(o, real));
    } else if (target == "another user's link in a sticky folder") {
        if (!root)
            QSKIP("giving a link to another user needs root");
        const QString victim = base.filePath("victim");
        QVERIFY(put(victim, Old));
        QVERIFY(QFile::link(victim, path));
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), OtherUser, OtherUser), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        why = write(o, path);
        QVERIFY2(why.contains(QStringLiteral("別のユーザーが置いたシンボリックリンクです")), qPrintable(why));
        QCOMPARE(bytesOf(victim), Old);
        QVERIFY(QFileInfo(path).isSymLink());
    } else if (target == "mode kept") {
        QVERIFY(put(path, Old, 0640));
        why = write(o, path);
        QCOMPARE(why, QString());
        QVERIFY(complete(o, path));
        QCOMPARE(modeOf(path) & 07777, 0640u);
    } else if (target == "folder takes no new files") {
        QVERIFY(putAndLockFolder());
        {
            const AsOtherUser other(true);
            why = write(o, path);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        if (o.whole) {
            QCOMPARE(why, QString());
            QVERIFY(complete(o, path));
        } else {
            // A stream written in place would leave half a file on a failure.
            QVERIFY2(why.contains(QStringLiteral("一時ファイルを作成できません（アクセスが許可されていません）")), qPrintable(why));
            QVERIFY2(why.contains(folder), qPrintable(why));
            QCOMPARE(bytesOf(path), Old);
        }
    } else if (target == "a 252-byte name") {
        if (o.kind == Kind::Recovery)
            QSKIP("the recovery file's name is the program's own");
        QCOMPARE(QFile::encodeName(QFileInfo(path).fileName()).size(), 252);
        why = write(o, path);
        QCOMPARE(why, QString());
        QVERIFY(complete(o, path));
    } else if (target == "a FIFO") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        why = write(o, path);
        QVERIFY2(why.contains(QStringLiteral("通常のファイルではないため、置き換えません")), qPrintable(why));
        QVERIFY(S_ISFIFO(modeOf(path)));
    } else if (target == "a device") {
        // Through one's own link, which is followed: /dev/null stays a device.
        QVERIFY(QFile::link("/dev/null", path));
        why = write(o, path);
        QVERIFY2(why.contains(QStringLiteral("通常のファイルではないため、置き換えません")), qPrintable(why));
        QVERIFY(S_ISCHR(modeOf("/dev/null")));
        QVERIFY(QFileInfo(path).isSymLink());
    } else if (target == "a folder") {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(put(path + "/inside", Old));
        why = write(o, path);
        QVERIFY2(why.contains(QStringLiteral("同じ名前のフォルダーがあります")), qPrintable(why));
        QCOMPARE(bytesOf(path + "/inside"), Old);
    } else if (target == "a stale temporary") {
        // No process has a pid beyond the system's largest, 2^22.
        const QString stale = QDir(folder).filePath(".play.korvante-99999999-1.tmp");
        const QString running = QDir(folder).filePath(".play.korvante-1-1.tmp");
        // Just made: a run of another container may not have locked it yet.
        const QString young = QDir(folder).filePath(".play.korvante-99999999-2.tmp");
        QVERIFY(put(stale, "half a file"));
        QVERIFY(put(running, "pid 1 still writes it"));
        QVERIFY(put(young, "made a moment ago"));
        for (const QString &old : {stale, running}) {
            QFile file(old);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        why = write(o, path);
        QCOMPARE(why, QString());
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(running));
        QVERIFY(QFileInfo::exists(young));
        QFile::remove(running);
        QFile::remove(young);
    } else if (target == "a file the user may not write" || target == "root's file in a shared folder") {
        // A folder anyone may add to and rename in (not sticky): only the
        // file's own mode keeps it, as the shell's ">" does.
        const bool roots = target == "root's file in a shared folder";
        if (roots && !root)
            QSKIP("a file of root's needs root");
        QVERIFY(put(path, Old, roots ? 0644 : 0444));
        if (o.kind == Kind::Recovery)
            QSKIP("the recovery file is the program's own");
        if (root && !roots)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), OtherUser, OtherUser), 0);
        QCOMPARE(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        {
            const AsOtherUser other(true);
            why = write(o, path);
        }
        QVERIFY2(why.contains(QStringLiteral("「%1」は書き込みが許可されていないファイルのため、置き換えません").arg(path)), qPrintable(why));
        QVERIFY2(why.contains(QStringLiteral("元のファイルはそのままです")), qPrintable(why));
        QCOMPARE(bytesOf(path), Old);
        QCOMPARE(modeOf(path) & 07777, roots ? 0644u : 0444u);
    } else if (target == "folder takes no new files, the sync fails") {
        QVERIFY(putAndLockFolder());
        static int syncs = 0;
        syncs = 0;
        // The first sync (the new bytes') fails, the one that puts the old back works.
        SetDataSync([](int fd) {
            if (++syncs > 1)
                return ::fdatasync(fd);
            errno = EIO;
            return -1;
        });
        {
            const AsOtherUser other(true);
            why = write(o, path);
        }
        SetDataSync(nullptr);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        if (o.kind == Kind::Recovery) {
            // Tried again at once with a sync that works.
            QVERIFY(bytesOf(path) == Old || complete(o, path));
        } else if (o.whole) {
            QVERIFY2(why.contains(QStringLiteral("入出力エラー")) && why.contains(QStringLiteral("元のファイルはそのままです")),
                     qPrintable(why));
            QCOMPARE(bytesOf(path), Old);
        } else {
            QVERIFY2(refusedInPlace(), qPrintable(why));
            QCOMPARE(bytesOf(path), Old);
        }
    } else if (target == "folder takes no new files, a file size limit below the old file") {
        // Written in place, the new bytes stop at the limit; the old ones
        // beyond it were never touched, so putting back those before it
        // makes the old file whole, and the text must say so.
        if (o.kind == Kind::Recovery)
            QSKIP("the recovery file's pair is the program's own");
        const QByteArray big(256 * 1024, 'x');
        QVERIFY(put(path, big, 0666) && ::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0
                && ::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        IgnoreFileSizeSignal();
        struct rlimit before {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        struct rlimit limit = before;
        limit.rlim_cur = 16;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        {
            const AsOtherUser other(true);
            why = write(o, path);
        }
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        if (o.whole)
            QVERIFY2(why.contains(QStringLiteral("ファイルの大きさの上限を超えます")) && why.contains(QStringLiteral("元のファイルはそのままです")),
                     qPrintable(why));
        else
            QVERIFY2(refusedInPlace(), qPrintable(why));
        QVERIFY(bytesOf(path) == big);
    } else if (target == "full disk, folder takes no new files") {
        QVERIFY(putAndLockFolder());
        {
            const AsOtherUser other(true);
            why = write(o, path);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QByteArray now = bytesOf(path);
        if (why.isEmpty()) {
            QVERIFY(o.whole);
            QVERIFY(complete(o, path));
        } else if (!o.whole) {
            QVERIFY2(refusedInPlace(), qPrintable(why));
            QCOMPARE(now, Old);
        } else {
            QVERIFY2(why.contains(QStringLiteral("ディスクの空き容量が足りません")), qPrintable(why));
            // The recovery file's pair may fail at its second file, the state.
            if (o.kind == Kind::Recovery && now != Old) {
                QVERIFY(complete(o, path));
            } else {
                QVERIFY2(why.contains(QStringLiteral("元のファイルはそのままです")), qPrintable(why));
                QCOMPARE(now, Old);
            }
        }
        qInfo("%s in place on %d KiB: %s", o.name.constData(), diskKiB, why.isEmpty() ? "written" : qPrintable(why.section(u'\n', -1)));
    } else if (target == "full disk") {
        const bool wroteOld = put(path, Old);
        why = write(o, path);
        const QByteArray now = bytesOf(path);
        QVERIFY(wroteOld);
        if (why.isEmpty()) {
            QVERIFY(complete(o, path));
        } else {
            QVERIFY2(why.contains(QStringLiteral("ディスクの空き容量が足りません")), qPrintable(why));
            // The recovery file's pair may fail at its second file, the state.
            if (o.kind == Kind::Recovery && now != Old)
                QVERIFY(complete(o, path));
            else
                QCOMPARE(now, Old);
        }
        qInfo("%s on %d KiB: %s", o.name.constData(), diskKiB, why.isEmpty() ? "written" : qPrintable(why.section(u'\n', -1)));
    }
    QCOMPARE(temporaries(folder), QStringList());
}

// Unlike the test of the writer alone, this one draws pictures with text, which needs an
// application with fonts.
QTEST_MAIN(TestOutputRules)
#include "test_outputrules.moc"
