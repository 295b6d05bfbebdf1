#include "commands/Recovery.h"

#include "datafile/DataFile.h"
#include "files/OutputFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <utility>

namespace {

const QString Prefix = QStringLiteral("play-");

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

// Alive means: the process exists and, where the start time is known, it
// is the process that wrote the state (not a later one with the same pid).
bool alive(qint64 pid, const QByteArray &started)
{
    if (pid <= 0)
        return false;
    if (const std::optional<QByteArray> now = startTimeOf(pid))
        return started.isEmpty() || *now == started;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

struct State {
    bool valid = false;
    bool unsaved = false;
    qint64 pid = 0;
    QByteArray started;
    QString name;
};

State readState(const QString &path)
{
    State state;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return state;
    bool pidOk = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "unsaved")
            state.unsaved = value == "1";
        else if (key == "pid")
            state.pid = value.toLongLong(&pidOk);
        else if (key == "started")
            state.started = value;
        else if (key == "name")
            state.name = QString::fromUtf8(value);
    }
    state.valid = pidOk;
    return state;
}

} // namespace

Recovery::Recovery(const FrameStore &store, std::function<bool()> unsaved, QString folder, QObject *parent)
    : QObject(parent), store_(store), unsaved_(std::move(unsaved)), folder_(std::move(folder))
{
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { (void)WriteNow(); });
}

Recovery::~Recovery()
{
    if (timer_.isActive())
        (void)WriteNow();
}

QString Recovery::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString Recovery::PlayPath() const
{
    return QDir(folder_).filePath(Prefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".txt"));
}

QString Recovery::StatePath() const
{
    return QDir(folder_).filePath(Prefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".state"));
}

void Recovery::Changed()
{
    if (!timer_.isActive())
        timer_.start();
}

void Recovery::MarkClean()
{
    if (written_)
        (void)writeState(false);
}

QString Recovery::writeState(bool unsaved) const
{
    const qint64 pid = QCoreApplication::applicationPid();
    QByteArray state = "unsaved=" + QByteArray(unsaved ? "1" : "0") + "\npid=" + QByteArray::number(pid) + "\nstarted=" +
                       startTimeOf(pid).value_or(QByteArray()) + "\nname=" + store_.DataFileName.toUtf8() + "\n";
    // A line break in a name would end the line early; it cannot be a path anyway.
    return ReplaceFile(StatePath(), state);
}

// The data first, then the state that points to it: a state file never says
// "unsaved" for data that is not there yet.
QString Recovery::WriteNow()
{
    timer_.stop();
    QByteArray bytes;
    if (QString why = EncodeDataFile(store_, bytes); !why.isEmpty())
        return why;
    if (!QDir().mkpath(folder_))
        return QStringLiteral("フォルダー「%1」を作成できません").arg(folder_);
    if (QString why = ReplaceFile(PlayPath(), bytes); !why.isEmpty())
        return why;
    written_ = true;
    return writeState(unsaved_());
}

std::optional<Recovery::Earlier> Recovery::FindEarlier() const
{
    const QFileInfoList states =
        QDir(folder_).entryInfoList({Prefix + QStringLiteral("*.state")}, QDir::Files, QDir::Time);
    for (const QFileInfo &info : states) {
        const State state = readState(info.filePath());
        if (!state.valid || !state.unsaved || alive(state.pid, state.started))
            continue;
        const QString play = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".txt");
        return Earlier{play, info.filePath(), state.name, info.lastModified()};
    }
    return std::nullopt;
}

void Recovery::RemoveSavedLeftovers() const
{
    const QFileInfoList states = QDir(folder_).entryInfoList({Prefix + QStringLiteral("*.state")}, QDir::Files);
    for (const QFileInfo &info : states) {
        const State state = readState(info.filePath());
        if (!state.valid || state.unsaved || alive(state.pid, state.started))
            continue;
        QFile::remove(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".txt"));
        QFile::remove(info.filePath());
    }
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
}
