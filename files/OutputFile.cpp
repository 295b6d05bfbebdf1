#include "files/OutputFile.h"

#include "files/Target.h"
#include "files/Signals.h"
#include "files/SystemError.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <limits>
#include <mutex>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

std::atomic<DataSyncCall> dataSync{::fdatasync};

int DataSync(int fd)
{
    return dataSync.load()(fd);
}

const QByteArray TempInfix = QByteArrayLiteral(".korvante-");
const QByteArray TempSuffix = QByteArrayLiteral(".tmp");

// The temporaries this process has open, by path: another temporary with
// this pid in its name is an earlier run's (in a container every run may
// be pid 1).
std::mutex liveMutex;
std::set<QByteArray> live;

bool isLive(const QByteArray &path)
{
    const std::lock_guard lock(liveMutex);
    return live.count(path) != 0;
}

void setLive(const QByteArray &path, bool on)
{
    const std::lock_guard lock(liveMutex);
    if (on)
        live.insert(path);
    else
        live.erase(path);
}

// Whether a writer, of this pid namespace or another, has the temporary
// open: each holds a lock on its own from its creation (see createTemp), so
// that a run with the same pid in another container never takes it for stale.
bool lockedByItsWriter(int dirFd, const char *name)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The pid in a temporary file's name, or 0 when the name is not one.
pid_t tempOwner(const QByteArray &name)
{
    if (!name.startsWith('.') || !name.endsWith(TempSuffix))
        return 0;
    const qsizetype infix = name.lastIndexOf(TempInfix);
    if (infix <= 0)
        return 0;
    const QByteArray middle = name.mid(infix + TempInfix.size(), name.size() - infix - TempInfix.size() - TempSuffix.size());
    // "<pid>" or "<pid>-<count>"
    const QList<QByteArray> parts = middle.split('-');
    if (parts.size() > 2)
        return 0;
    long numbers[2] = {0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toLong(&ok);
        if (!ok || numbers[i] < 0 || parts[i] != QByteArray::number(numbers[i]))
            return 0;
    }
    return numbers[0] > 0 ? static_cast<pid_t>(numbers[0]) : 0;
}

// A temporary is locked a moment after it is made: one younger than this
// may be a live writer's that is not locked yet (another container's run
// with the same pid), and is never taken for stale.
constexpr int YoungestStaleSeconds = 10;

bool oldEnoughToBeStale(const struct stat &st)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - st.st_mtim.tv_sec >= YoungestStaleSeconds;
}

// Temporary files of the user's that no running process writes any more.
// A pid that is alive again for another program keeps its file: harmless.
void removeStaleTemporaries(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const pid_t pid = tempOwner(name);
        if (pid == 0)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        const bool stale = pid == ::getpid() ? !isLive(folder + '/' + name) : ::kill(pid, 0) != 0 && errno == ESRCH;
        if (stale && oldEnoughToBeStale(st) && !lockedByItsWriter(::dirfd(dir), entry->d_name))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// ".<name>.korvante-<pid>-<count>.tmp", the name cut (at a character's
// start) so that the whole stays within NAME_MAX; the count keeps two
// writes of one process to one name apart.
QByteArray tempPath(const QByteArray &folder, QByteArray name)
{
    static std::atomic<unsigned> count{0};
    const QByteArray tail = TempInfix + QByteArray::number(::getpid()) + '-' + QByteArray::number(++count) + TempSuffix;
    const qsizetype room = NAME_MAX - 1 - tail.size();
    if (name.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
            --cut;
        name.truncate(cut);
    }
    return folder + "/." + name + tail;
}

// A file of this very name is one this pid left in an earlier run.
int createTemp(const QByteArray &path)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(path.constData(), flags, 0666);
    struct stat st {};
    if (fd < 0 && errno == EEXIST && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)
        && st.st_uid == ::geteuid() && oldEnoughToBeStale(st) && !lockedByItsWriter(AT_FDCWD, path.constData())
        && ::unlink(path.constData()) == 0)
        fd = ::open(path.constData(), flags, 0666);
    // Waiting: another writer's look (lockedByItsWriter) holds a shared lock
    // for a moment only, and a temporary that failed to lock would later be
    // taken for stale while it is still written.
    while (fd >= 0 && ::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
}

// 0 when all of `size` bytes went to the disk, otherwise the errno; at
// `offset` when one is given, otherwise where the file is. The program's
// stop ends it, unless it puts old bytes back (`stoppable` false). The
// bytes that did go are added to `*written` when given.
int writeAll(int fd, const char *data, qint64 size, qint64 offset = -1, bool stoppable = true, qint64 *written = nullptr)
{
    qint64 unused = 0;
    qint64 &done = written ? *written : unused;
    while (size > 0) {
        if (stoppable && WritingStopped())
            return EINTR;
        const ssize_t n = offset < 0 ? ::write(fd, data, static_cast<size_t>(size))
                                     : ::pwrite(fd, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;   // a write that makes no progress will not make any
        data += n;
        size -= n;
        done += n;
        if (offset >= 0)
            offset += n;
    }
    return 0;
}

QString failed(const QString &step, int error)
{
    return QStringLiteral("%1（%2）").arg(step, SystemErrorText(error));
}

QString oldFileNote(bool restored)
{
    return restored ? QStringLiteral("元のファイルはそのままです") : QStringLiteral("元のファイルを元に戻せませんでした（壊れているかもしれません）");
}

// Where no temporary can be made, the file itself is overwritten, but never
// cut before the new bytes are all in: the old bytes are kept, the new
// size is reserved first, and on any failure the old bytes go back.
QString writeInPlace(const QByteArray &target, const QByteArray &bytes, const QString &noTemporary)
{
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        return QStringLiteral("%1。ファイルを直接書き換えることもできません（%2）。%3")
            .arg(noTemporary, SystemErrorText(error), oldFileNote(true));
    }
    const auto closed = [fd](const QString &why) {
        ::close(fd);
        return why;
    };
    struct stat st {};
    QByteArray old;
    if (::fstat(fd, &st) == 0 && st.st_size <= qint64(std::numeric_limits<int>::max()))
        old.resize(qsizetype(st.st_size));
    if (old.size() != st.st_size || ::pread(fd, old.data(), size_t(old.size()), 0) != old.size())
        return closed(QStringLiteral("%1。元のファイルを読めないため、直接書き換えもしませんでした。%2")
                          .arg(noTemporary, oldFileNote(true)));
    if (bytes.size() > old.size()) {
        if (const int error = ::posix_fallocate(fd, 0, bytes.size())) {
            (void)::ftruncate(fd, old.size());
            return closed(QStringLiteral("%1。直接書き換える場所も取れません（%2）。%3")
                              .arg(noTemporary, SystemErrorText(error), oldFileNote(true)));
        }
    }
    // Only the old bytes that were overwritten or cut go back: those beyond
    // them never changed, and a file size limit that stopped the new bytes
    // would stop the same old ones too.
    qint64 written = 0;
    int error = writeAll(fd, bytes.constData(), bytes.size(), 0, true, &written);
    qint64 changed = std::min(written, qint64(old.size()));
    if (!error && ::ftruncate(fd, bytes.size()) != 0)
        error = errno;
    else if (!error)
        changed = old.size();
    if (!error && DataSync(fd) != 0)
        error = errno;
    if (!error)
        return ::close(fd) == 0 ? QString() : failed(QStringLiteral("書き込みを終えられません"), errno);
    const bool restored = writeAll(fd, old.constData(), changed, 0, false) == 0
                       && ::ftruncate(fd, old.size()) == 0 && DataSync(fd) == 0;
    const QString step = error == EINTR && WritingStopped() ? OutputFile::StoppedText()
                                                            : failed(QStringLiteral("書き込めません"), error);
    return closed(QStringLiteral("%1。%2").arg(step, oldFileNote(restored)));
}

// So that the rename itself survives a power cut. Best effort: some file
// systems cannot sync a folder, and the file is whole either way.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArrayLiteral("/");
}

} // namespace

class OutputFile::FileDevice : public QIODevice {
    Q_OBJECT
public:
    explicit FileDevice(OutputFile &file) : file_(file) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override { return file_.Write(data, size) ? size : -1; }

private:
    OutputFile &file_;
};

OutputFile::OutputFile() = default;

OutputFile::~OutputFile()
{
    Discard();
}

QString OutputFile::StoppedText()
{
    return QStringLiteral("書き出しを中止しました");
}

DataSyncCall SetDataSync(DataSyncCall call)
{
    return dataSync.exchange(call ? call : ::fdatasync);
}

QString OutputFile::fail(const QString &why)
{
    // Every failure once an old file is there leaves it as it was.
    if (failure_.isEmpty())
        failure_ = mode_ >= 0 && why != StoppedText() ? QStringLiteral("%1。%2").arg(why, oldFileNote(true)) : why;
    return failure_;
}

QString OutputFile::Open(const QString &path)
{
    Discard();
    failure_.clear();
    noTemporary_.clear();
    inPlace_ = false;
    mode_ = -1;
    if (WritingStopped())
        return fail(StoppedText());
    if (const QString why = ResolveTarget(QFile::encodeName(path), &target_); !why.isEmpty())
        return fail(why);

    struct stat old {};
    const bool exists = ::stat(target_.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(QStringLiteral("同じ名前のフォルダーがあります（%1）").arg(QFile::decodeName(target_)));
    // A pipe or a device would be replaced by a plain file.
    if (exists && !S_ISREG(old.st_mode))
        return fail(QStringLiteral("「%1」は通常のファイルではないため、置き換えません").arg(QFile::decodeName(target_)));
    mode_ = exists ? int(old.st_mode & 07777) : -1;
    // As the shell's ">" and editors do: a file the user may not write is
    // kept, even where the folder would let it be replaced.
    if (exists && ::faccessat(AT_FDCWD, target_.constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
        return fail(QStringLiteral("「%1」は書き込みが許可されていないファイルのため、置き換えません").arg(QFile::decodeName(target_)));

    const QByteArray folder = folderOf(target_);
    removeStaleTemporaries(folder);
    const QByteArray temp = tempPath(folder, target_.mid(target_.lastIndexOf('/') + 1));
    setLive(temp, true);   // before it exists, so that no other write takes it for stale
    fd_ = createTemp(temp);
    if (fd_ < 0) {
        const int error = errno;
        setLive(temp, false);
        // A folder the user may not add to can still hold a file the user
        // may write: ReplaceFile writes such a file in place.
        inPlace_ = exists && (error == EACCES || error == EPERM);
        noTemporary_ = failed(QStringLiteral("フォルダー「%1」に一時ファイルを作成できません").arg(QFile::decodeName(folder)), error);
        return fail(noTemporary_);
    }
    temp_ = temp;
    return {};
}

bool OutputFile::Write(const char *data, qint64 size)
{
    if (!failure_.isEmpty())
        return false;
    if (fd_ < 0) {
        fail(QStringLiteral("書き込むファイルが開かれていません"));
        return false;
    }
    if (const int error = writeAll(fd_, data, size)) {
        fail(WritingStopped() ? StoppedText() : failed(QStringLiteral("書き込めません"), error));
        return false;
    }
    return true;
}

QIODevice *OutputFile::Device()
{
    if (!device_)
        device_ = std::make_unique<FileDevice>(*this);
    return device_.get();
}

QString OutputFile::Commit()
{
    if (fd_ < 0 && failure_.isEmpty())
        fail(QStringLiteral("書き込むファイルが開かれていません"));
    if (failure_.isEmpty() && WritingStopped())
        fail(StoppedText());
    if (failure_.isEmpty() && DataSync(fd_) != 0)
        fail(failed(QStringLiteral("書き込みを終えられません"), errno));
    // Best effort, as the owner cannot always be kept either.
    if (failure_.isEmpty() && mode_ >= 0)
        ::fchmod(fd_, mode_t(mode_));
    if (fd_ >= 0) {
        if (::close(fd_) != 0)
            fail(failed(QStringLiteral("書き込みを終えられません"), errno));
        fd_ = -1;
    }
    if (failure_.isEmpty() && ::rename(temp_.constData(), target_.constData()) != 0)
        fail(failed(QStringLiteral("ファイルを置き換えられません"), errno));
    if (!failure_.isEmpty()) {
        Discard();
        return failure_;
    }
    syncFolder(folderOf(target_));
    setLive(temp_, false);
    temp_.clear();
    device_.reset();
    return {};
}

void OutputFile::Discard()
{
    device_.reset();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
        setLive(temp_, false);
    }
    temp_.clear();
}

QString ReplaceFile(const QString &path, const QByteArray &bytes)
{
    OutputFile file;
    if (const QString why = file.Open(path); !why.isEmpty())
        return file.inPlace_ ? writeInPlace(file.target_, bytes, file.noTemporary_) : why;
    file.Write(bytes);
    return file.Commit();
}

#include "OutputFile.moc"
