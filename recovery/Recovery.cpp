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

// The writer's text already says what failed and why: said once.
QString cannotKeep(const QString &path, const QString &why)
{
    return QStringLiteral("復元用の控え「%1」を保存できません。%2").arg(path, why);
}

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

// Whether the run of a lock file still holds it; nothing when there is no
// such file. One that cannot be looked at (another user's) counts as held.
std::optional<bool> lockHeld(const QString &lock)
{
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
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

QString when(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString duration(qint64 ms)
{
    const qint64 s = ms / 1000;
    if (s < 60)
        return QStringLiteral("%1 秒").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 分 %2 秒").arg(s / 60).arg(s % 60);
    if (s < 86400)
        return QStringLiteral("%1 時間 %2 分").arg(s / 3600).arg(s % 3600 / 60);
    return QStringLiteral("%1 日 %2 時間").arg(s / 86400).arg(s % 86400 / 3600);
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
QString Recovery::claim()
{
    if (lock_ >= 0)
        return {};
    if (!QDir().mkpath(folder_)) {
        // mkpath says only whether; the last step's errno says why.
        const int error = ::mkdir(QFile::encodeName(folder_).constData(), 0700) == 0 ? 0 : errno;
        return QStringLiteral("フォルダー「%1」を作成できません（%2）").arg(folder_, SystemErrorText(error));
    }
    for (int n = 1; n <= 64; ++n) {
        const QString stem = processStem() + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        const QString lock = QDir(folder_).filePath(stem + LockSuffix);
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return QStringLiteral("「%1」を作成できません（%2）").arg(lock, SystemErrorText(errno));
        // A name an earlier play of this process had may still hold its copy.
        if (!claimedNames().contains(lock) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            claimedNames().insert(lock);
            lock_ = fd;
            stem_ = stem;
            return {};
        }
        ::close(fd);
    }
    return QStringLiteral("フォルダー「%1」に控えの名前を決められません").arg(folder_);
}

// In place and of one length, so that a full disk does not stop it.
void Recovery::noteChange() const
{
    char line[40];
    const int n = std::snprintf(line, sizeof line, "changed=%020lld\n", static_cast<long long>(changed_ ? changed_ : nowMs()));
    if (lock_ >= 0 && n > 0)
        (void)::pwrite(lock_, line, static_cast<size_t>(n), 0);
}

QString Recovery::writeState(bool unsaved) const
{
    const qint64 pid = QCoreApplication::applicationPid();
    // A line break in a name would end the line early; it cannot be a path anyway.
    const QByteArray state = "unsaved=" + QByteArray(unsaved ? "1" : "0") + "\npid=" + QByteArray::number(pid) +
                             "\nstarted=" + startTimeOf(pid).value_or(QByteArray()) + "\nname=" +
                             store_.DataFileName.toUtf8() + "\nholds=" + QByteArray::number(held_) + "\n";
    const QString why = ReplaceFile(StatePath(), state);
    return why.isEmpty() ? why : cannotKeep(StatePath(), why);
}

// The data first, then the state that points to it: a state file never says
// "unsaved" for data that is not there yet.
QString Recovery::write()
{
    timer_.stop();
    QByteArray bytes;
    if (QString why = EncodeDataFile(store_, bytes); !why.isEmpty())
        return why;
    if (QString why = claim(); !why.isEmpty())
        return why;
    noteChange();
    if (const QString why = ReplaceFile(PlayPath(), bytes); !why.isEmpty())
        return cannotKeep(PlayPath(), why);
    written_ = true;
    held_ = changed_ ? changed_ : nowMs();
    return writeState(unsaved_());
}

QString Recovery::WriteNow()
{
    const QString why = write();
    tell(why);
    // While it fails, it is tried again: a disk may be freed, a folder mended.
    if (!why.isEmpty())
        timer_.start();
    return why;
}

void Recovery::tell(const QString &why)
{
    if (!why.isEmpty() && !std::exchange(failing_, true))
        emit keepingFailed(why);
    else if (why.isEmpty() && std::exchange(failing_, false))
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
        if (!state.valid || state.unsaved || !gone(info, state))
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

QString Recovery::OlderNote(const Earlier &copy)
{
    if (!copy.holds.isValid() || !copy.lastChange.isValid())
        return {};
    const qint64 older = copy.holds.msecsTo(copy.lastChange);
    if (older < 1000)
        return {};
    return QStringLiteral("復元した控えは %1 の状態です。前回の作業の最後の変更（%2）より %3 古く、"
                          "それより後の変更は控えに書き込めなかったため含まれていません。")
        .arg(when(copy.holds), when(copy.lastChange), duration(older));
}

QString Recovery::DamagedQuestion(const QList<Damaged> &damaged)
{
    QStringList whys;
    for (const Damaged &d : damaged)
        whys << d.why;
    return QStringLiteral("前回の作業の控えのうち、次のものは壊れているため復元できません。\n\n%1\n\n"
                          "壊れている控えを削除しますか ?")
        .arg(whys.join(QStringLiteral("\n\n")));
}

QString Recovery::FailedMessage(const QString &why)
{
    return QStringLiteral("作業中のプレーの控え（異常終了したときに復元するためのファイル）を保存できません。"
                          "このままでは、保存していない変更が異常終了で失われます。\n%1")
        .arg(why);
}

QString Recovery::ResumedMessage()
{
    return QStringLiteral("作業中のプレーの控えを、再び保存できるようになりました。");
}
