#include "recovery/Recovery.h"

#include "datafile/DataFile.h"
#include "files/OutputFile.h"
#include "files/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Prefix = QStringLiteral("play-");
const QString PlaySuffix = QStringLiteral(".txt");
const QString StateSuffix = QStringLiteral(".state");
const QString LockSuffix = QStringLiteral(".lock");

// The start time of a process in clock ticks since boot (field 22 of
// /proc/<pid>/stat), or nothing where there is no such file.
std::optional<QByteArray> startTimeOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name, field 2, stands in parentheses and may hold spaces.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    return fields[19];
}

// For a pair without a lock file: the process exists and, where the start
// time is known, it is the process that wrote the state.
bool pidAlive(qint64 pid, const QByteArray &started)
{
    if (pid <= 0)
        return false;
    if (const std::optional<QByteArray> now = startTimeOf(pid))
        return started.isEmpty() || *now == started;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// One of the folder's files opened to read, without waiting: a pipe put
// there would wait for a writer for ever. -1 with errno ENOENT for a path
// that is no plain file (a pipe, a device, a folder), as runs write none.
int openPlainFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

// Whether the run of a lock file still holds it; nothing when there is no
// such file. One that cannot be looked at (another user's) counts as held.
std::optional<bool> lockHeld(const QString &lock)
{
    const int fd = openPlainFile(lock);
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional<bool>(true);
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The lines "key=value" of a state or lock file.
QList<std::pair<QByteArray, QByteArray>> keyValues(const QString &path)
{
    QList<std::pair<QByteArray, QByteArray>> result;
    const int fd = openPlainFile(path);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    if (file.size() > 64 * 1024)
        return result;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (const qsizetype eq = line.indexOf('='); eq > 0)
            result.append({line.left(eq), line.mid(eq + 1)});
    return result;
}

QDateTime timeOf(const QByteArray &ms)
{
    bool ok = false;
    const qint64 value = ms.trimmed().toLongLong(&ok);
    return ok && value > 0 ? QDateTime::fromMSecsSinceEpoch(value) : QDateTime();
}

struct State {
    bool valid = false;
    bool unsaved = false;
    qint64 pid = 0;
    QByteArray started;
    QString name;
    QDateTime holds;
};

State readState(const QString &path)
{
    State state;
    bool pidOk = false;
    for (const auto &[key, value] : keyValues(path)) {
        if (key == "unsaved")
            state.unsaved = value == "1";
        else if (key == "pid")
            state.pid = value.toLongLong(&pidOk);
        else if (key == "started")
            state.started = value;
        else if (key == "name")
            state.name = QString::fromUtf8(value);
        else if (key == "holds")
            state.holds = timeOf(value);
    }
    state.valid = pidOk;
    return state;
}

QDateTime lastChangeOf(const QString &lock)
{
    for (const auto &[key, value] : keyValues(lock))
        if (key == "changed")
            return timeOf(value);
    return {};
}

// The state file's stem with another suffix: play-<...>.state → play-<...>.txt
QString sibling(const QFileInfo &state, const QString &suffix)
{
    return state.path() + u'/' + state.completeBaseName() + suffix;
}

bool gone(const QFileInfo &info, const State &state)
{
    if (const std::optional<bool> held = lockHeld(sibling(info, LockSuffix)))
        return !*held;
    return !pidAlive(state.pid, state.started);
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// This process's name for its copies: its pid and a random part, so that
// a run with the same pid (in another container, or later) has another.
QString processStem()
{
    static const QString stem = Prefix + QString::number(QCoreApplication::applicationPid()) + u'-'
                              + QString::number(QRandomGenerator::system()->generate64(), 36);
    return stem;
}

// The lock files this process has claimed, in the thread of its plays.
QSet<QString> &claimedNames()
{
    static QSet<QString> names;
    return names;
}

} // namespace

Recovery::Recovery(const FrameStore &store, std::function<bool()> unsaved, QString folder, QObject *parent)
    : QObject(parent), store_(store), unsaved_(std::move(unsaved)), folder_(std::move(folder)), stem_(processStem())
{
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { (void)WriteNow(); });
}

// Quietly: the views that would say a failure may be gone already.
Recovery::~Recovery()
{
    if (timer_.isActive())
        (void)write();
    if (lock_ >= 0)
        ::close(lock_);
}

QString Recovery::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString Recovery::PlayPath() const
{
    return QDir(folder_).filePath(stem_ + PlaySuffix);
}

QString Recovery::StatePath() const
{
    return QDir(folder_).filePath(stem_ + StateSuffix);
}

void Recovery::Changed()
{
    changed_ = nowMs();
    if (!timer_.isActive())
        timer_.start();
}

void Recovery::MarkClean()
{
    if (written_)
        tell(writeState(false));
}

// The name is this process's own; a second play of the process, at once or
// later, takes a name of its own too.
std::optional<RecoveryFault> Recovery::claim()
{
    using Step = RecoveryFault::Step;
    if (lock_ >= 0)
        return std::nullopt;
    if (!QDir().mkpath(folder_)) {
        // mkpath says only whether; the last step's errno says why.
        const int error = ::mkdir(QFile::encodeName(folder_).constData(), 0700) == 0 ? 0 : errno;
        return RecoveryFault{Step::MakeFolder, folder_, SystemErrorText(error)};
    }
    for (int n = 1; n <= 64; ++n) {
        const QString stem = processStem() + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QString lock = QDir(folder_).filePath(stem + LockSuffix);
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return RecoveryFault{Step::CreateLock, lock, SystemErrorText(errno)};
        // A name an earlier play of this process had may still hold its copy.
        if (!claimedNames().contains(lock) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            claimedNames().insert(lock);
            lock_ = fd;
            stem_ = stem;
            return std::nullopt;
        }
        ::close(fd);
    }
    return RecoveryFault{Step::NoFreeName, folder_, {}};
}

// In place and of one length, so that a full disk does not stop it.
void Recovery::noteChange() const
{
    char line[40];
    const int n = std::snprintf(line, sizeof line, "changed=%020lld\n", static_cast<long long>(changed_ ? changed_ : nowMs()));
    if (lock_ >= 0 && n > 0)
        (void)::pwrite(lock_, line, static_cast<size_t>(n), 0);
}

std::optional<RecoveryFault> Recovery::writeState(bool unsaved) const
{
    const qint64 pid = QCoreApplication::applicationPid();
    // A line break in a name would end the line early; it cannot be a path anyway.
    const QByteArray state = "unsaved=" + QByteArray(unsaved ? "1" : "0") + "\npid=" + QByteArray::number(pid) +
                             "\nstarted=" + startTimeOf(pid).value_or(QByteArray()) + "\nname=" +
                             store_.DataFileName.toUtf8() + "\nholds=" + QByteArray::number(held_) + "\n";
    if (QString why = ReplaceFile(StatePath(), state); !why.isEmpty())
        return RecoveryFault{RecoveryFault::Step::Write, StatePath(), std::move(why)};
    return std::nullopt;
}

// The data first, then the state that points to it: a state file never says
// "unsaved" for data that is not there yet.
std::optional<RecoveryFault> Recovery::write()
{
    timer_.stop();
    QByteArray bytes;
    if (QString why = EncodeDataFile(store_, bytes); !why.isEmpty())
        return RecoveryFault{RecoveryFault::Step::Encode, {}, std::move(why)};
    if (std::optional<RecoveryFault> fault = claim())
        return fault;
    noteChange();
    if (QString why = ReplaceFile(PlayPath(), bytes); !why.isEmpty())
        return RecoveryFault{RecoveryFault::Step::Write, PlayPath(), std::move(why)};
    written_ = true;
    held_ = changed_ ? changed_ : nowMs();
    return writeState(unsaved_());
}

std::optional<RecoveryFault> Recovery::WriteNow()
{
    std::optional<RecoveryFault> fault = write();
    tell(fault);
    // While it fails, it is tried again: a disk may be freed, a folder mended.
    if (fault)
        timer_.start();
    return fault;
}

void Recovery::tell(const std::optional<RecoveryFault> &fault)
{
    if (fault && !std::exchange(failing_, true))
        emit keepingFailed(*fault);
    else if (!fault && std::exchange(failing_, false))
        emit keepingResumed();
}

QList<Recovery::Earlier> Recovery::FindAllEarlier() const
{
    QList<Earlier> result;
    const QFileInfoList states = QDir(folder_).entryInfoList({Prefix + u'*' + StateSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo &info : states) {
        if (lock_ >= 0 && info.completeBaseName() == stem_)
            continue;
        const State state = readState(info.filePath());
        if (!state.valid || !state.unsaved || !gone(info, state))
            continue;
        const QString lock = sibling(info, LockSuffix);
        result.append({sibling(info, PlaySuffix), info.filePath(), lock, state.name, info.lastModified(), state.holds,
                       lastChangeOf(lock)});
    }
    return result;
}

std::optional<Recovery::Earlier> Recovery::FindEarlier() const
{
    const QList<Earlier> all = FindAllEarlier();
    return all.isEmpty() ? std::nullopt : std::optional<Earlier>(all.first());
}

std::optional<Recovery::Earlier> Recovery::NewestReadable(FrameStore &into, QList<Damaged> &damaged) const
{
    for (const Earlier &copy : FindAllEarlier()) {
        QString why = Read(copy, into);
        if (why.isEmpty())
            return copy;
        damaged.append({copy, std::move(why)});
    }
    return std::nullopt;
}

void Recovery::RemoveSavedLeftovers() const
{
    const QFileInfoList states = QDir(folder_).entryInfoList({Prefix + u'*' + StateSuffix}, QDir::Files);
    for (const QFileInfo &info : states) {
        const State state = readState(info.filePath());
        // A state that does not read says neither whose it is nor whether it
        // is saved, so it would never be offered: gone with its pair, unless
        // a live run holds its lock.
        const bool left = state.valid ? !state.unsaved && gone(info, state)
                                      : !lockHeld(sibling(info, LockSuffix)).value_or(false);
        if (!left)
            continue;
        Remove({sibling(info, PlaySuffix), info.filePath(), sibling(info, LockSuffix), {}, {}, {}, {}});
    }
    // A run that ended before its first state was written left only its lock.
    const QFileInfoList locks = QDir(folder_).entryInfoList({Prefix + u'*' + LockSuffix}, QDir::Files);
    for (const QFileInfo &info : locks)
        if (!QFileInfo::exists(sibling(info, StateSuffix)) && !lockHeld(info.filePath()).value_or(true))
            QFile::remove(info.filePath());
}

QString Recovery::Read(const Earlier &earlier, FrameStore &into)
{
    FrameStore scratch;
    scratch.CreateFrames();
    scratch.DataFileName = earlier.play;
    if (QString why = ReadDataFile(scratch); !why.isEmpty())
        return why;
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n)
        into.Frames(n) = scratch.Frames(n);
    into.DataFileName = earlier.name.isEmpty() ? FrameStore::DefaultFileName : earlier.name;
    return {};
}

void Recovery::Remove(const Earlier &earlier)
{
    // The state first: without it the data is never offered again.
    QFile::remove(earlier.state);
    QFile::remove(earlier.play);
    QFile::remove(earlier.lock);
}

std::optional<qint64> Recovery::OlderByMs(const Earlier &copy)
{
    if (!copy.holds.isValid() || !copy.lastChange.isValid())
        return std::nullopt;
    return copy.holds.msecsTo(copy.lastChange);
}
