#include "datafile/ReplaceFile.h"

#include "datafile/SaveTarget.h"
#include "datafile/SystemError.h"

#include <QFile>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray TempInfix = QByteArrayLiteral(".korvante-");
const QByteArray TempSuffix = QByteArrayLiteral(".tmp");

// The pid in a temporary file's name, or 0 when the name is not one.
pid_t tempOwner(const QByteArray &name)
{
    if (!name.startsWith('.') || !name.endsWith(TempSuffix))
        return 0;
    const qsizetype infix = name.lastIndexOf(TempInfix);
    if (infix <= 0)
        return 0;
    const QByteArray digits = name.mid(infix + TempInfix.size(), name.size() - infix - TempInfix.size() - TempSuffix.size());
    bool ok = false;
    const long pid = digits.toLong(&ok);
    return ok && pid > 0 && digits == QByteArray::number(pid) ? static_cast<pid_t>(pid) : 0;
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
        if (pid == 0 || pid == ::getpid())
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// ".<name>.korvante-<pid>.tmp", the name cut (at a character's start) so
// that the whole stays within NAME_MAX.
QByteArray tempPath(const QByteArray &folder, QByteArray name)
{
    const QByteArray tail = TempInfix + QByteArray::number(::getpid()) + TempSuffix;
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
        && st.st_uid == ::geteuid() && ::unlink(path.constData()) == 0)
        fd = ::open(path.constData(), flags, 0666);
    return fd;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

QString failed(const QString &step, int error)
{
    return QStringLiteral("%1（%2）").arg(step, SystemErrorText(error));
}

QString writeInPlace(const QByteArray &target, const QByteArray &bytes)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return failed(QStringLiteral("一時ファイルを作成できず、ファイルにも書き込めません"), errno);
    QString why;
    if (!writeAll(fd, bytes))
        why = failed(QStringLiteral("書き込めません"), errno);
    else if (::fdatasync(fd) != 0)
        why = failed(QStringLiteral("書き込みを終えられません"), errno);
    if (::close(fd) != 0 && why.isEmpty())
        why = failed(QStringLiteral("書き込みを終えられません"), errno);
    return why;
}

} // namespace

QString ReplaceFile(const QString &path, const QByteArray &bytes)
{
    QByteArray target;
    if (const QString why = ResolveSaveTarget(QFile::encodeName(path), &target); !why.isEmpty())
        return why;

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return QStringLiteral("同じ名前のフォルダーがあります");
    // A pipe or a device would be replaced by a plain file.
    if (exists && !S_ISREG(old.st_mode))
        return QStringLiteral("通常のファイルではないため、置き換えません");

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArrayLiteral("/");
    removeStaleTemporaries(folder);
    const QByteArray temp = tempPath(folder, target.mid(slash + 1));
    const int fd = createTemp(temp);
    // A folder the user may not add to can still hold a file the user may
    // write: only then is the file written in place, without a temporary.
    if (fd < 0 && (errno == EACCES || errno == EPERM) && exists)
        return writeInPlace(target, bytes);
    if (fd < 0)
        return failed(QStringLiteral("一時ファイルを作成できません"), errno);

    QString why;
    if (!writeAll(fd, bytes))
        why = failed(QStringLiteral("書き込めません"), errno);
    else if (::fdatasync(fd) != 0)
        why = failed(QStringLiteral("書き込みを終えられません"), errno);
    // Best effort, as the owner cannot always be kept either.
    if (why.isEmpty() && exists)
        ::fchmod(fd, old.st_mode & 07777);
    if (::close(fd) != 0 && why.isEmpty())
        why = failed(QStringLiteral("書き込みを終えられません"), errno);
    if (why.isEmpty() && ::rename(temp.constData(), target.constData()) != 0)
        why = failed(QStringLiteral("ファイルを置き換えられません"), errno);
    if (!why.isEmpty())
        ::unlink(temp.constData());
    return why;
}
