/*
 * Turns a path into the absolute, link-free path that a write should go to. ResolveTarget walks it
 * one component at a time, moving each from the list still to do onto the resolved prefix. A
 * link's text goes back to the front of that list, so links inside links take the same route and
 * the same checks. The last component may be missing; a failure leaves `*target` untouched.
 */
#include "files/Target.h"

#include "files/SystemError.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As the system allows: more links on one path are refused with ELOOP.
constexpr int MaxLinks = 40;

// Empty parts are dropped, so "//a/b/" gives a and b; "." and ".." stay for the walk to handle.
QList<QByteArray> components(const QByteArray &path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    return parts;
}

// Whether the link `link` (as lstat gave it) in the folder `folder` may be
// followed.
bool mayFollow(const QByteArray &folder, const struct stat &link)
{
    struct stat dir {};
    if (::stat(folder.isEmpty() ? "/" : folder.constData(), &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

// readlink adds no NUL and cuts a long text silently, so a full buffer counts as too long. `error`
// is set only on failure and must be 0 before the call.
QByteArray linkTarget(const QByteArray &link, int &error)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), target.data(), static_cast<size_t>(target.size()));
    if (n < 0 || n >= target.size()) {
        error = n < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    target.truncate(n);
    return target;
}

QByteArray folderOf(const QByteArray &path)
{
    return path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
}

QString shown(const QByteArray &path)
{
    return QFile::decodeName(path);
}

} // namespace

QString ResolveTarget(const QByteArray &path, QByteArray *target)
{
    // The system calls would stop at the NUL and act on a shorter name.
    if (path.contains('\0'))
        return QStringLiteral("ファイル名に NUL 文字があります");
    QByteArray start = path;
    if (!start.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return SystemErrorText(errno);
        start = QByteArray(cwd) + '/' + start;
    }

    // `done` is resolved and holds no link; "" is the root.
    QList<QByteArray> todo = components(start);
    QByteArray done;
    int links = 0;
    while (!todo.isEmpty()) {
        const QByteArray part = todo.takeFirst();
        if (part == ".")
            continue;
        // `done` holds no link, so cutting its last component gives the real parent; at the root
        // it stays empty.
        if (part == "..") {
            done.truncate(std::max<qsizetype>(done.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = done + '/' + part;
        struct stat st {};
        if (::lstat(next.constData(), &st) != 0) {
            const int error = errno;
            if (error == ENOENT && todo.isEmpty()) {
                done = next;   // the file to create
                break;
            }
            // The folder the file would go into, also at the end of a
            // dangling link: the path's own folder may be there.
            if (error == ENOENT)
                return QStringLiteral("保存先のフォルダーがありません（%1）").arg(shown(folderOf(next + '/' + todo.join('/'))));
            if (error == ENOTDIR)
                return QStringLiteral("「%1」はフォルダーではありません").arg(shown(done));
            return SystemErrorText(error);
        }
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            continue;
        }
        if (!mayFollow(done, st))
            return QStringLiteral("「%1」は、だれでも書き込める共有フォルダーに別のユーザーが置いたシンボリックリンクです。"
                                  "リンク先のファイルを上書きしないよう、書き込みませんでした")
                .arg(shown(next));
        // Counted over the whole path, so a link to itself ends here at the 41st.
        if (++links > MaxLinks)
            return SystemErrorText(ELOOP);
        int error = 0;
        const QByteArray to = linkTarget(next, error);
        if (error)
            return SystemErrorText(error);
        if (to.startsWith('/'))
            done.clear();
        // For /u/l/x with l -> ../v, `done` is "/u" here and the list becomes .., v, x, which ends
        // as /v/x.
        todo = components(to) + todo;
    }
    *target = done.isEmpty() ? QByteArrayLiteral("/") : done;
    return {};
}
