/*
 * Records a presentation into a new folder: events are written as they happen, and a second thread
 * fills the voice file. Start() makes the folder and files, writes the header and only then lets
 * events and sound in. capture() runs on the thread; poll(), on a timer, passes on its messages
 * and watches for failure and the time limit. write_ guards both files, said_ the thread's
 * message. Stop() ends all of it and can be called again.
 */
#include "narration/Recorder.h"

#include "files/SystemError.h"
#include "narration/Microphone.h"
#include "narration/Recording.h"
#include "present/Presentation.h"
#include "scene/Composition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int create(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Every byte, or the system's cause.
QString writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        // write() may take only part of the data; the rest goes in the next round. A result of 0
        // is reported as a full disk.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return SystemErrorText(n < 0 ? errno : ENOSPC);
        data += n;
        size -= n;
    }
    return {};
}

QString minutesText(double seconds)
{
    // 7200 gives 2 hours, 5400 gives 90 minutes; below 30 the minutes round to 0 and seconds are
    // shown.
    const int minutes = int(std::lround(seconds / 60));
    return minutes >= 60 && minutes % 60 == 0 ? QStringLiteral("%1 時間").arg(minutes / 60)
           : minutes >= 1                     ? QStringLiteral("%1 分").arg(minutes)
                                              : QStringLiteral("%1 秒").arg(std::lround(seconds));
}

} // namespace

Recorder::Recorder(Presentation &session, QString folder, QObject *parent)
    : QObject(parent), session_(session), folder_(std::move(folder))
{
    poll_.setInterval(100);
    connect(&poll_, &QTimer::timeout, this, &Recorder::poll);
}

Recorder::~Recorder()
{
    // Destroying a std::thread that has not been joined would end the program.
    Stop();
}

void Recorder::SetLimit(double seconds, double warning)
{
    limit_ = seconds;
    warning_ = warning;
}

QString Recorder::Start()
{
    if (recording_)
        return {};
    if (folder_.isEmpty())
        return QStringLiteral("録音のフォルダーを決められません。");
    // The folder is new, beside the play or in the documents folder (made
    // when missing); the system's cause says why it cannot be.
    QDir().mkpath(QFileInfo(folder_).absolutePath());
    // mkdir also fails when the folder exists, so a recording does not land in an older one's
    // folder.
    if (::mkdir(QFile::encodeName(folder_).constData(), 0777) != 0)
        return QStringLiteral("録音のフォルダー %1 を作れません（%2）。")
            .arg(QDir::toNativeSeparators(folder_), SystemErrorText(errno));
    const QDir dir(folder_);
    events_ = create(dir.filePath(Recording::EventsName()));
    voice_ = create(dir.filePath(Recording::VoiceName()));
    if (events_ < 0 || voice_ < 0) {
        // Taken before Stop(), whose system calls may change errno.
        const QString why = SystemErrorText(errno);
        Stop();
        return QStringLiteral("録音を %1 に書けません（%2）。").arg(QDir::toNativeSeparators(folder_), why);
    }
    // Events are timed by the session's clock and sound by the wall clock. Reading both here gives
    // them a common zero.
    clockStart_ = session_.Now();
    wallStart_ = Microphone::WallNow();
    recording_ = true;
    if (!append(Recording::HeaderLines(session_.Frame(), session_.SecondsPerFrame()))) {
        const QString why = writeFailure_;
        Stop();
        return QStringLiteral("録音を %1 に書けません（%2）。").arg(QDir::toNativeSeparators(folder_), why);
    }
    // Connected after the header is written, so that no event gets in ahead of it.
    connect(&session_, &Presentation::happened, this, &Recorder::happened);
    thread_ = std::thread([this] { capture(); });
    poll_.start();
    return {};
}

double Recorder::Elapsed() const
{
    return session_.Now() - clockStart_;
}

double Recorder::Level() const
{
    // Read once, as the recording thread may change it between the test and the division. It is in
    // thousandths: 500 gives 0.5.
    const int level = level_;
    return level < 0 ? -1.0 : level / 1000.0;
}

bool Recorder::append(const QByteArray &line)
{
    // Both threads add lines; the lock keeps each whole. After one failed write nothing more is
    // added.
    const std::lock_guard lock(write_);
    if (events_ < 0 || failed_)
        return false;
    if (const QString why = writeAll(events_, line.constData(), line.size()); !why.isEmpty()) {
        writeFailure_ = why;
        failed_ = true;
        return false;
    }
    return true;
}

void Recorder::happened(const PresentEvent &event)
{
    if (!recording_)
        return;
    PresentEvent e = event;
    e.at -= clockStart_;
    e.start -= clockStart_;
    if (e.kind == PresentEvent::Kind::Stroke || e.kind == PresentEvent::Kind::Extend) {
        // The point is a fraction of the picture. At 1920 by 1080, (0.5, 0.5) is pixel (960, 540),
        // and the inverted view turns that into a court place that fits a picture of any size.
        const QSize size = pictureSize_ ? pictureSize_() : QSize(1920, 1080);
        const QPointF device(e.point.x() * size.width(), e.point.y() * size.height());
        e.point = session_.CompositionAt(size).layout().view.transform().inverted().map(device);
    }
    append(Recording::EventLine(e));
}

void Recorder::capture()
{
    Microphone mic;
    // Without a microphone only this thread ends; the events go on being recorded.
    if (const QString why = mic.Open(); !why.isEmpty()) {
        opening_ = false;
        const std::lock_guard lock(said_);
        threadSays_ = why + QStringLiteral("音声なしで、ステップとペンの記録を続けます。");
        return;
    }
    QByteArray block;
    qint64 heardAt = 0;
    qint64 samples = 0;
    // Where the first sample lies, from every block's time less the samples
    // before it: the middle of them, since the sound server's first blocks
    // come before it knows its latency, and any block may come late.
    std::vector<double> starts;
    const auto voiceStart = [&starts] {
        // Of 0.30, 0.10 and 0.12 this gives 0.12, so one late block does not shift the voice.
        std::vector<double> sorted = starts;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        return sorted[sorted.size() / 2];
    };
    const auto sayStart = [&] { return starts.empty() || append(Recording::VoiceLine(voiceStart())); };
    while (!stop_ && !failed_) {
        QString why;
        if (!mic.Read(block, heardAt, &why)) {
            level_ = -1;
            opening_ = false;
            sayStart();
            const std::lock_guard lock(said_);
            threadSays_ = why + QStringLiteral("そこまでの音声は残っています。");
            return;
        }
        if (stop_)
            break;
        // A block heard at 1.50 s after 1.20 s of samples puts the first sample at 0.30 s.
        starts.push_back((heardAt - wallStart_) / 1e6 - double(samples) / Recording::SampleRate);
        // Said early, in case the recording ends without a word, and again
        // once the sound server's timing has settled, and at the end.
        if ((starts.size() == 1 || starts.size() == 50) && !sayStart())
            return;
        {
            const std::lock_guard lock(write_);
            if (voice_ < 0 || failed_)
                return;
            // Whole samples only, so that a cut file still reads in step.
            block.truncate(block.size() / Recording::BytesPerSample * Recording::BytesPerSample);
            if (const QString failure = writeAll(voice_, block.constData(), block.size()); !failure.isEmpty()) {
                writeFailure_ = failure;
                failed_ = true;
                return;
            }
        }
        samples += block.size() / Recording::BytesPerSample;
        int peak = 0;
        const auto *sample = reinterpret_cast<const qint16 *>(block.constData());
        // Widened to int first, since 32768 does not fit in 16 bits.
        for (qsizetype i = 0; i < block.size() / 2; ++i)
            peak = std::max(peak, std::abs(int(sample[i])));
        level_ = peak * 1000 / 32768;
        opening_ = false;
    }
    sayStart();
}

void Recorder::problem(const QString &text)
{
    problems_.append(text);
    emit noted(text);
}

void Recorder::poll()
{
    if (!recording_)
        return;
    QString says;
    {
        const std::lock_guard lock(said_);
        // Emptied as it is taken, so each message is passed on once.
        says = std::exchange(threadSays_, QString());
    }
    if (!says.isEmpty())
        problem(says);
    if (failed_) {
        stopWith(QStringLiteral("録音を書き込めなくなったので止めました（%1）。それまでの録音は残っています。").arg(writeFailure_));
        return;
    }
    const double elapsed = Elapsed();
    if (elapsed >= limit_) {
        stopWith(QStringLiteral("録音の上限 %1に達したので録音を止めました。プレゼンテーションは続けられます。").arg(minutesText(limit_)));
        return;
    }
    // With a limit of 3600 s and a warning of 300 s, this speaks once, from 3300 s on.
    if (!warned_ && elapsed >= limit_ - warning_) {
        warned_ = true;
        problem(QStringLiteral("録音はあと %1で止まります（上限 %2）。").arg(minutesText(limit_ - elapsed), minutesText(limit_)));
    }
}

void Recorder::stopWith(const QString &text)
{
    Stop();
    problem(text);
}

void Recorder::Stop()
{
    poll_.stop();
    disconnect(&session_, &Presentation::happened, this, &Recorder::happened);
    // The thread is joined before write_ is taken, since it may need that lock to finish, and
    // before the end line, so its last voice line comes first.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    QString says;
    {
        const std::lock_guard lock(said_);
        says = std::exchange(threadSays_, QString());
    }
    if (!says.isEmpty())
        problem(says);
    // Only a running recording gets an end line, so a second Stop() adds none.
    if (recording_)
        append(Recording::EndLine(Elapsed()));
    recording_ = false;
    level_ = -1;
    const std::lock_guard lock(write_);
    for (int *fd : {&events_, &voice_}) {
        if (*fd >= 0) {
            ::fdatasync(*fd);
            ::close(*fd);
        }
        *fd = -1;
    }
}
