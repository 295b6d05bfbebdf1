/*
 * Checks saving against a real file system: the message that comes back and what is left on disk.
 * A save test prepares a file, link or leftover in a temporary folder, saves a play over or beside
 * it, then compares bytes, permissions or the folder's entries; listing the folder shows whether a
 * temporary file was left behind. An empty message means success, so a refusal is recognised by
 * its text. Cases that need another owner or a mount are skipped when the process lacks the right.
 * The wording for errno values is checked on its own, without any save.
 */
#include "datafile/DataFile.h"
#include "files/SystemError.h"
#include "PlayFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <ctime>

#include <sys/mount.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rows using this uid mean something only while the tests run as a different user, since it is
// compared with geteuid() to tell "mine" from "another's".
constexpr uid_t OtherUser = 65534;

QByteArray encoded(const FrameStore &store)
{
    // EncodeDataFile reports a refusal by a non-empty text; the result is then empty, which cannot
    // equal a file that was really written.
    QByteArray bytes;
    return EncodeDataFile(store, bytes).isEmpty() ? bytes : QByteArray();
}

QStringList entries(const QString &folder)
{
    // Hidden is needed because the temporary files of a save begin with a dot, and System because
    // broken links are listed only with it. Sorting by name allows comparison with a fixed list.
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

bool makeLink(const QString &to, const QString &link, uid_t owner)
{
    // lchown changes the owner of the link itself; chown would follow it and give away the target
    // instead.
    return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(link).constData()) == 0
        && ::lchown(QFile::encodeName(link).constData(), owner, owner) == 0;
}

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void systemError_isNamedInJapanese_data();
    void systemError_isNamedInJapanese();
    void linkInSharedFolder_isFollowedOnlyForItsOwnerOrTheFolders_data();
    void linkInSharedFolder_isFollowedOnlyForItsOwnerOrTheFolders();
    void saveOverExistingFile_keepsItsPermissions();
    void staleTemporaries_ofDeadSavesAreRemovedByTheNextSave_data();
    void staleTemporaries_ofDeadSavesAreRemovedByTheNextSave();
    void fileSizeLimit_failsTheSaveWithAMessageAndKeepsTheOldFile();
    void fullDisk_failsTheSaveWithAMessageAndKeepsTheOldFile();
};

// Qt Test runs a slot ending in _data before the slot of the same name, then runs that one once
// for each row.
void TestSaveFile::systemError_isNamedInJapanese_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("disk full") << ENOSPC << QStringLiteral("ディスクの空き容量が足りません");
    QTest::newRow("quota") << EDQUOT << QStringLiteral("ディスクの使用量の上限（クォータ）を超えます");
    QTest::newRow("file size limit") << EFBIG << QStringLiteral("ファイルの大きさの上限を超えます（システムの制限）");
    QTest::newRow("access denied") << EACCES << QStringLiteral("アクセスが許可されていません");
    // EACCES and EPERM deliberately share one text, so these two rows expect the same words for
    // different numbers.
    QTest::newRow("not permitted") << EPERM << QStringLiteral("アクセスが許可されていません");
    QTest::newRow("read-only disk") << EROFS << QStringLiteral("読み取り専用の場所には書き込めません");
    QTest::newRow("name too long") << ENAMETOOLONG << QStringLiteral("ファイル名またはパスが長すぎます");
    QTest::newRow("input/output error") << EIO << QStringLiteral("ディスクの読み書きでエラーが起きました（入出力エラー）");
    QTest::newRow("missing") << ENOENT << QStringLiteral("ファイルまたはフォルダーがありません");
    // The last two rows fix the fallbacks: an errno with a symbol but no text shows the symbol,
    // and a number without a symbol shows the number.
    QTest::newRow("no text of its own: its symbol") << EXDEV << QStringLiteral("システムのエラー EXDEV");
    QTest::newRow("no such error: its number") << 99999 << QStringLiteral("システムのエラー（番号 99999）");
}

void TestSaveFile::systemError_isNamedInJapanese()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(SystemErrorText(error), text);
}

// In `base`: the folder "shared" with `mode` and `folderOwner`, holding the
// link "play.txt" (or, with `toFolder`, "dir" to base) owned by `linkOwner`;
// the link leads to base/target.txt, which holds an old play.
void TestSaveFile::linkInSharedFolder_isFollowedOnlyForItsOwnerOrTheFolders_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<bool>("toFolder");
    QTest::addColumn<bool>("followed");
    const uint me = ::geteuid();
    // A link is refused only if the folder is both sticky and writable by everyone, and the link
    // belongs neither to the user nor to the folder's owner. With 01777, folder `me` and link
    // 65534 it is refused; 01755 lacks the write bit for others and 0777 the sticky bit, so both
    // are followed.
    QTest::newRow("own link, shared folder") << 01777u << me << me << false << true;
    QTest::newRow("another user's link, shared folder") << 01777u << me << uint(OtherUser) << false << false;
    // Here the link is a folder in the middle of the path, not its last part, so checking the file
    // name alone would miss it.
    QTest::newRow("another user's link to a folder, shared folder") << 01777u << me << uint(OtherUser) << true << false;
    QTest::newRow("the folder owner's link, shared folder") << 01777u << uint(OtherUser) << uint(OtherUser) << false << true;
    QTest::newRow("another user's link, sticky folder only its owner writes") << 01755u << me << uint(OtherUser) << false << true;
    QTest::newRow("another user's link, world-writable folder without sticky bit") << 0777u << me << uint(OtherUser) << false << true;
    QTest::newRow("another user's link, the user's own folder") << 0755u << me << uint(OtherUser) << false << true;
}

void TestSaveFile::linkInSharedFolder_isFollowedOnlyForItsOwnerOrTheFolders()
{
    QFETCH(uint, mode);
    QFETCH(uint, folderOwner);
    QFETCH(uint, linkOwner);
    QFETCH(bool, toFolder);
    QFETCH(bool, followed);
    if ((folderOwner != ::geteuid() || linkOwner != ::geteuid()) && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir base;
    const QString shared = base.filePath("shared");
    const QString target = base.filePath("target.txt");
    QVERIFY(QDir(base.path()).mkdir("shared"));
    QVERIFY(writeBytes(target, "old play\r\n"));
    const QString link = toFolder ? shared + "/dir" : shared + "/play.txt";
    QVERIFY(makeLink(toFolder ? base.path() : target, link, linkOwner));
    QCOMPARE(::chown(QFile::encodeName(shared).constData(), folderOwner, folderOwner), 0);
    // Set by chmod because the umask does not touch it, while it would trim a mode given to mkdir.
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode), 0);

    FrameStore store = createdStore();
    // With `toFolder` the path shared/dir/target.txt leads back through the link to
    // base/target.txt, so both kinds of row end at the same target.
    store.DataFileName = toFolder ? link + "/target.txt" : link;
    const QString why = WriteDataFile(store);
    if (followed) {
        QCOMPARE(why, QString());
        QCOMPARE(fileBytes(target), encoded(store));
        // Renaming a new file over the link would leave an ordinary file here and the target
        // untouched.
        QVERIFY(QFileInfo(link).isSymLink());
    } else {
        QVERIFY2(why.contains(QStringLiteral("別のユーザーが置いたシンボリックリンクです")), qPrintable(why));
        QVERIFY2(why.contains(link), qPrintable(why));
        QCOMPARE(fileBytes(target), QByteArray("old play\r\n"));
    }
    QCOMPARE(entries(base.path()), QStringList({"shared", "target.txt"}));
}

void TestSaveFile::saveOverExistingFile_keepsItsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("play.txt");
    QVERIFY(writeBytes(path, "old play\r\n"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    FrameStore store = createdStore();
    store.DataFileName = path;
    QCOMPARE(WriteDataFile(store), QString());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
    QCOMPARE(st.st_mode & 07777, 0640u);
    QCOMPARE(entries(dir.path()), QStringList({"play.txt"}));
}

void TestSaveFile::staleTemporaries_ofDeadSavesAreRemovedByTheNextSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<bool>("removed");
    const uint me = ::geteuid();
    // No process has a pid beyond the system's largest, 2^22.
    QTest::newRow("dead save's, the user's") << ".play.txt.korvante-99999999.tmp" << me << true;
    // The clean-up covers the whole folder: a leftover for other.txt goes although play.txt is
    // being saved.
    QTest::newRow("dead save's of another name") << ".other.txt.korvante-99999999.tmp" << me << true;
    // Process 1 exists as long as the system runs, so this file counts as a live save's.
    QTest::newRow("of a running process") << ".play.txt.korvante-1.tmp" << me << false;
    QTest::newRow("dead save's, another user's") << ".play.txt.korvante-99999999.tmp" << uint(OtherUser) << false;
    // The trailing x keeps the part after the dash from being a plain process number, so the file
    // must be left alone, as must the next one, which lacks the leading dot.
    QTest::newRow("not a temporary file's name") << ".play.txt.korvante-99999999x.tmp" << me << false;
    QTest::newRow("not hidden") << "play.txt.korvante-99999999.tmp" << me << false;
}

void TestSaveFile::staleTemporaries_ofDeadSavesAreRemovedByTheNextSave()
{
    QFETCH(QString, name);
    QFETCH(uint, owner);
    QFETCH(bool, removed);
    if (owner != ::geteuid() && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QString stale = dir.filePath(name);
    QVERIFY(writeBytes(stale, "half a play"));
    QCOMPARE(::chown(QFile::encodeName(stale).constData(), owner, owner), 0);
    // Left a minute ago: one just made may be a live writer's not locked yet.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
    // Must follow writeBytes, which sets the modification time to now. UTIME_OMIT leaves the
    // access time alone; only the second entry, the modification time, moves back by 60 seconds.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(stale).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    FrameStore store = createdStore();
    store.DataFileName = dir.filePath("play.txt");
    QCOMPARE(WriteDataFile(store), QString());
    QCOMPARE(QFileInfo::exists(stale), !removed);
    QVERIFY(QFileInfo::exists(store.DataFileName));
}

// The program itself is killed by SIGXFSZ unless its start-up ignores it,
// so a child process of its own saves.
void TestSaveFile::fileSizeLimit_failsTheSaveWithAMessageAndKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("play.txt");
    QVERIFY(writeBytes(path, "old play\r\n"));
    QProcess child;
    child.start(QStringLiteral(KORVANTE_SAVE_CHILD), {path, QStringLiteral("4096")});
    QVERIFY(child.waitForFinished(60000));
    // Death by a signal would give CrashExit, so this separates a reported failure from being
    // killed by SIGXFSZ.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    const QString why = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(why, QStringLiteral("「%1」に保存できませんでした。\n書き込めません（ファイルの大きさの上限を超えます（システムの制限））。元のファイルはそのままです").arg(path));
    QCOMPARE(fileBytes(path), QByteArray("old play\r\n"));
    QCOMPARE(entries(dir.path()), QStringList({"play.txt"}));
}

void TestSaveFile::fullDisk_failsTheSaveWithAMessageAndKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QByteArray disk = QFile::encodeName(dir.filePath("disk"));
    QVERIFY(QDir(dir.path()).mkdir("disk"));
    if (::mount("korvante-test", disk.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        QSKIP(qPrintable(QStringLiteral("a small disk of its own needs the right to mount one (%1); "
                                        "the text for a full disk is checked in systemError_isNamedInJapanese")
                             .arg(QString::fromLatin1(strerrorname_np(errno)))));
    const QString path = QFile::decodeName(disk) + "/play.txt";
    // From the mount to the unmount results are only collected, not checked: a failing QVERIFY or
    // QCOMPARE returns at once and would leave the disk mounted inside the temporary folder.
    const bool wroteOld = writeBytes(path, "old play\r\n");
    FrameStore store = createdStore();
    // Each 'a' takes at least one byte, so 100000 of them cannot fit on a disk of 64k, 65536
    // bytes.
    store.Frames(7).PutComment(QString(100000, u'a'));
    store.DataFileName = path;
    const QString why = WriteDataFile(store);
    const QByteArray old = fileBytes(path);
    // Listed while still mounted; after the unmount the path shows the empty folder underneath.
    const QStringList left = entries(QFile::decodeName(disk));
    ::umount2(disk.constData(), MNT_DETACH);
    QVERIFY(wroteOld);
    QCOMPARE(why, QStringLiteral("「%1」に保存できませんでした。\n書き込めません（ディスクの空き容量が足りません）。元のファイルはそのままです").arg(path));
    QCOMPARE(old, QByteArray("old play\r\n"));
    QCOMPARE(left, QStringList({"play.txt"}));
}

// Gives the tests a QCoreApplication without needing a display.
QTEST_GUILESS_MAIN(TestSaveFile)
#include "test_savefile.moc"
