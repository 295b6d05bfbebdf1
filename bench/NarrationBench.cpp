/*
 * Makes up a one-minute recording on disk and times how fast it is turned into a narrated video.
 * writeRecording writes the events and the voice into a temporary folder, and RunNarratedExport
 * reads them back through WriteNarratedVideo along with a matching play. The number of steps in
 * the recording and the number of frames in the play depend on each other. If the recording cannot
 * be written or an export fails, a line says so and no figures are printed.
 */
#include "NarrationBench.h"

#include "model/FrameStore.h"
#include "narration/NarratedVideo.h"
#include "narration/Recording.h"
#include "Play.h"
#include "Stats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

// The steps, the strokes, the voice and the speed are all worked out from this length, but the
// play's 16 frames are not.
constexpr double Seconds = 60;

// A recording as a presentation of `store` would leave it.
bool writeRecording(const QString &folder)
{
    QByteArray events = Recording::HeaderLines(1, 1.0);
    events += Recording::VoiceLine(0.02);
    int frame = 1;
    // Steps start at 2, 6, ... 58 s, as 58 + 1.5 is still below 60. These 15 steps lead from frame
    // 1 to frame 16, the last frame that RunNarratedExport fills; a longer recording needs a
    // longer play.
    for (double t = 2; t + 1.5 < Seconds; t += 4) {
        events += Recording::EventLine({PresentEvent::Kind::Glide, t, frame + 1, t, {}, {}});
        events += Recording::EventLine({PresentEvent::Kind::Reach, t + 1.01, ++frame, 0, {}, {}});
    }
    // Strokes start at 5, 15, ... 55 s, six in all; the condition keeps the Clear, 3 s later,
    // inside the recording. The 30 points that follow take 0.6 s and lead from (0.3, 0.4) to (0.6,
    // 0.55).
    for (double t = 5; t + 3 < Seconds; t += 10) {
        events += Recording::EventLine({PresentEvent::Kind::Stroke, t, 0, 0, {0.3, 0.4}, QColor(230, 0, 18)});
        for (int i = 1; i <= 30; ++i)
            events += Recording::EventLine({PresentEvent::Kind::Extend, t + i * 0.02, 0, 0, {0.3 + i * 0.01, 0.4 + i * 0.005}, {}});
        events += Recording::EventLine({PresentEvent::Kind::Clear, t + 3, 0, 0, {}, {}});
    }
    events += Recording::EndLine(Seconds);
    // A voice that is not silence: a tone that comes and goes, as speech does.
    std::vector<qint16> voice(size_t(Seconds * Recording::SampleRate));
    for (size_t i = 0; i < voice.size(); ++i) {
        const double t = double(i) / Recording::SampleRate;
        // A 220 Hz tone for the first 0.6 s of each second, then zeros: t = 3.5 sounds, t = 3.7 is
        // silent. The peak of 8000 is about a quarter of the 16-bit range.
        voice[i] = qint16(8000 * std::sin(2 * M_PI * 220 * t) * (std::fmod(t, 1.0) < 0.6 ? 1 : 0));
    }
    QDir().mkpath(folder);
    QFile e(QDir(folder).filePath(Recording::EventsName()));
    QFile v(QDir(folder).filePath(Recording::VoiceName()));
    return e.open(QIODevice::WriteOnly) && e.write(events) == events.size() && v.open(QIODevice::WriteOnly)
           && v.write(reinterpret_cast<const char *>(voice.data()), qint64(voice.size() * 2)) == qint64(voice.size() * 2);
}

} // namespace

void RunNarratedExport(int runs)
{
    FrameStore store;
    store.CreateFrames();
    FillDistinctPlay(store, 16);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("play_録音"));
    // Checked before any timing, because a folder that is short of data would give a figure for
    // some other job.
    if (!dir.isValid() || !writeRecording(folder)) {
        PrintLine(QStringLiteral("export narrated mp4: cannot write the recording; skipped"));
        return;
    }
    NarrationChoices choices;
    choices.title = QStringLiteral("bench");
    std::vector<double> ms;
    qint64 bytes = 0;
    for (int run = 0; run < runs; ++run) {
        const QString path = dir.filePath(QStringLiteral("talk.mp4"));
        const double start = NowMs();
        // The reason is empty on success. On a failure the times gathered so far are dropped, so a
        // median never comes from a partial set of runs.
        if (const QString why = WriteNarratedVideo(store, folder, choices, path); !why.isEmpty()) {
            PrintLine(QStringLiteral("export narrated mp4: failed, %1").arg(why));
            return;
        }
        ms.push_back(NowMs() - start);
        bytes = QFileInfo(path).size();
    }
    const Summary s = Summarise(ms);
    // Milliseconds of recording per millisecond of work: a median of 8000 ms gives 60000 / 8000 =
    // 7.5x. The target of 5x is met up to 12000 ms.
    const double speed = Seconds * 1000 / s.median;
    PrintLine(QStringLiteral("export narrated mp4 (a recording of %1 s at 1920x1080 30 fps: a step every 4 s, a pen "
                             "stroke every 10 s, AAC voice): %2 | %3x real time (target >= 5x, %4) | %5 kB, "
                             "recording %6 MB a minute")
                  .arg(Seconds)
                  .arg(Describe(s, "ms", 0))
                  .arg(speed, 0, 'f', 1)
                  .arg(speed >= 5 ? QStringLiteral("met") : QStringLiteral("MISSED"))
                  .arg(bytes / 1000)
                  .arg(Recording::SampleRate * Recording::BytesPerSample * Recording::Channels * 60 / 1e6, 0, 'f', 2));
}
