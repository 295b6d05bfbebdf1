#include "narration/NarratedVideo.h"

#include "export/VideoWriter.h"
#include "narration/Recording.h"
#include "present/Presentation.h"
#include "present/PresentingView.h"
#include "scene/Composition.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Seconds between two pictures of a still board.
constexpr int KeyEvery = 2;

// The voice as the video needs it: silence before its first sample and
// after its last, so that sample n of the track lies at n / rate seconds of
// the recording's clock.
class VoiceTrack {
public:
    explicit VoiceTrack(const Recording &recording) : file_(QDir(recording.folder).filePath(Recording::VoiceName()))
    {
        const qint64 offset = std::llround(recording.voiceStart.value_or(0) * Recording::SampleRate);
        if (recording.voiceStart && file_.open(QIODevice::ReadOnly)) {
            if (offset >= 0)
                silence_ = offset;
            else
                file_.seek(-offset * Recording::BytesPerSample);
        }
    }

    // The next `count` samples.
    const std::vector<qint16> &Next(qint64 count)
    {
        block_.assign(size_t(count), 0);
        qint64 filled = std::min(silence_, count);
        silence_ -= filled;
        if (filled < count && file_.isOpen()) {
            const qint64 got = file_.read(reinterpret_cast<char *>(block_.data() + filled), (count - filled) * Recording::BytesPerSample);
            if (got <= 0)
                file_.close();
        }
        return block_;
    }

private:
    QFile file_;
    qint64 silence_ = 0;
    std::vector<qint16> block_;
};

} // namespace

QString WriteNarratedVideo(const FrameStore &store, const QString &folder, const NarrationChoices &choices,
                           const QString &path, const std::function<bool(int, int)> &progress)
{
    Recording recording;
    if (const QString why = Recording::Read(folder, recording); !why.isEmpty())
        return why;
    const QSize size = choices.size;
    const int fps = std::clamp(choices.fps, 1, 120);

    // The session as presenting made it, moved by the recording's clock.
    Presentation session(store, recording.startFrame, recording.secondsPerFrame);
    session.SetPictureChoices(choices.court, choices.captions, choices.title);
    double now = 0;
    session.SetClock([&now] { return now; });

    const QTransform onPicture = session.CompositionAt(size).layout().view.transform();

    VideoWriter writer;
    if (recording.voiceStart)
        writer.setAudio(Recording::SampleRate, Recording::Channels);
    QString error;
    if (!writer.open(path, size.width(), size.height(), fps, &error))
        return error;
    VoiceTrack voice(recording);

    const int total = std::max(1, int(std::ceil(recording.length * fps)));
    qsizetype next = 0;   // the next event to show
    qint64 samples = 0;   // of the voice written
    int written = 0;      // the last picture written
    QImage picture;
    for (int i = 0; i < total; ++i) {
        now = double(i) / fps;
        bool moved = i == 0 || session.GlideTarget().has_value();
        while (next < recording.events.size() && recording.events[next].at <= now) {
            PresentEvent e = recording.events[next++];
            // The pen's court places onto this picture.
            if (e.kind == PresentEvent::Kind::Stroke || e.kind == PresentEvent::Kind::Extend) {
                const QPointF device = onPicture.map(e.point);
                e.point = {device.x() / size.width(), device.y() / size.height()};
            }
            session.Apply(e);
            moved = true;
        }
        // A board standing still is the picture before, drawn once.
        if (moved) {
            // The writer keeps the last picture until the next: drawn over,
            // it would be copied first.
            QImage drawing(size, QImage::Format_RGB32);
            QPainter painter(&drawing);
            PaintPresented(painter, size, session);
            painter.end();
            picture = std::move(drawing);
        }
        // A still board is one picture shown on (the file's pictures have
        // times of their own), written again now and then so that players
        // seek quickly, and at the end so that the video lasts its length.
        if (moved || i - written >= KeyEvery * fps || i == total - 1) {
            if (!writer.writeAt(picture, i, &error))
                return error;
            written = i;
        }
        if (recording.voiceStart) {
            const qint64 until = qint64(i + 1) * Recording::SampleRate / fps;
            const std::vector<qint16> &block = voice.Next(until - samples);
            samples = until;
            if (!writer.writeAudio(block.data(), int(block.size()), &error))
                return error;
        }
        if (progress && !progress(i + 1, total)) {
            writer.cancel();
            return {};
        }
    }
    if (!writer.finish(&error))
        return error;
    return {};
}
