/*
 * Measures how long exports take and sets an animation beside its floors, the bare encoder and,
 * for a video, FFmpeg's command line. MeasureAnimation first draws the pictures into memory, then
 * runs the export and the floors in turn inside one loop, so that a change in the machine's load
 * touches them alike. Failures of the export or the writer end the loop through result.ok, while a
 * failure of FFmpeg only drops that floor. MeasureStoryboard times the PDF in the same way,
 * without a floor.
 */
#include "ExportBench.h"

#include "export/Animation.h"
#include "export/ExportFormat.h"
#include "export/GifWriter.h"
#include "export/Storyboard.h"
#include "export/Timeline.h"
#include "export/VideoWriter.h"
#include "model/FrameStore.h"
#include "reading/PlayReading.h"
#include "scene/Composition.h"
#include "scene/Moment.h"
#include "scene/NotationPainter.h"
#include "Spawn.h"
#include "Stats.h"

#include <QFile>
#include <QStandardPaths>
#include <QImage>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// The pictures of the export, drawn as the export draws them.
std::vector<QImage> preparePictures(const FrameStore &store, const ExportSettings &s)
{
    const Timeline timeline = AnimationTimeline(store, s);
    std::vector<QImage> pictures;
    pictures.reserve(static_cast<size_t>(timeline.count()));
    const scene::Composition composition =
        scene::Composition::ForPlay(store, s.first, s.last, s.size, s.court, s.captions, s.title, s.names,
                                    s.defence());
    const reading::PlayReading reading(store, s.first, s.last);
    // The first comparison has to fail, since back() on an empty vector is undefined; frame -1
    // stands for no moment yet.
    Timeline::Moment previous{-1, 0};
    for (int i = 0; i < timeline.count(); ++i) {
        const Timeline::Moment m = timeline.at(i);
        if (m == previous) {
            // QImage copies share their pixels until one is changed. A hold of 30 pictures at 1920
            // x 1080 with 32 bits a pixel thus keeps about 8.3 MB instead of 249 MB.
            pictures.push_back(pictures.back());
            continue;
        }
        pictures.push_back(composition.image(scene::FrameAt(reading, store, m.frame, m.t, s.arrows)));
        previous = m;
    }
    return pictures;
}

// Writer is any class with open, write and finish that return false and fill the error. The first
// failure skips the remaining steps, finish included, so the message printed is that of the step
// that failed.
template <class Writer>
bool encodeAll(const QString &path, const ExportSettings &s, const std::vector<QImage> &pictures)
{
    Writer writer;
    QString error;
    bool ok = writer.open(path, s.size.width(), s.size.height(), s.fps, &error);
    for (size_t i = 0; ok && i < pictures.size(); ++i)
        ok = writer.write(pictures[i], &error);
    ok = ok && writer.finish(&error);
    if (!ok)
        std::fprintf(stderr, "korvante-bench: the floor's writer failed: %s\n", qPrintable(error));
    return ok;
}

// Writes all of `data` to `fd`; false when the reader stopped.
bool writeAll(int fd, const uchar *data, size_t size)
{
    // write may take only part of the data, as a pipe does when it is full. If 65536 of 8294400
    // bytes are taken, the pointer moves on by that much and the next round offers the other
    // 8228864.
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // A signal that came before anything was written is no failure; the same bytes are offered
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// FFmpeg's command line on the same pictures: raw 32-bit pictures on its
// standard input, converted with the same BT.709 matrix, encoded with the
// writer's preset, tune, quality, B pictures and lookahead, and as many
// threads as FFmpeg chooses itself (the writer limits them for its memory).
QString ffmpegOnce(const QString &ffmpeg, const QString &path, const ExportSettings &s,
                   const std::vector<QImage> &pictures)
{
    const std::string size = QStringLiteral("%1x%2").arg(s.size.width()).arg(s.size.height()).toStdString();
    // Raw video has no header, so the pixel format, size and rate before -i are all that FFmpeg
    // knows of its input; after -i the options describe the output. The key frame distance -g is
    // ten seconds of pictures, 300 at 30 fps.
    const std::vector<std::string> argv = {
        ffmpeg.toStdString(), "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgr0", "-s", size,
        "-r", std::to_string(s.fps), "-i", "-", "-vf", "scale=out_color_matrix=bt709:out_range=tv",
        "-pix_fmt", "yuv420p", "-c:v", "libx264", "-profile:v", "high", "-preset", x264::Preset,
        "-tune", x264::Tune, "-crf", x264::Crf, "-bf", std::to_string(x264::BFrames), "-g", std::to_string(10 * s.fps),
        "-x264-params", x264::QualityParams, "-movflags", "+faststart", path.toStdString()};
    return RunFed(argv, [&](int fd) {
        // The pictures go out back to back with nothing between them. This needs rows without
        // padding, which 32-bit pixels give, as QImage aligns its rows to 4 bytes.
        for (const QImage &p : pictures)
            if (!writeAll(fd, p.constBits(), static_cast<size_t>(p.sizeInBytes())))
                return false;
        return true;
    });
}

} // namespace

// Drawing the floor's pictures has its own figure, prepareMs, and stays out of encoderMs and
// ffmpegMs. The whole export draws its pictures itself, so exportMs less encoderMs is roughly the
// cost of drawing.
AnimationRuns MeasureAnimation(const FrameStore &store, const ExportSettings &settings, int runs)
{
    AnimationRuns result;
    const Timeline timeline = AnimationTimeline(store, settings);
    result.pictures = timeline.count();
    result.seconds = timeline.duration();
    QTemporaryDir dir;
    // Formats are compared by pointer, so settings.format has to be the object that ExportFormats
    // hands out, not a copy of it.
    const bool gif = settings.format == ExportFormats::Named(QStringLiteral("Gif"));
    const QString exported = dir.filePath(gif ? QStringLiteral("export.gif") : QStringLiteral("export.mp4"));
    // A file of its own, so that the size read at the end is that of the export and not of the
    // floor.
    const QString floor = dir.filePath(gif ? QStringLiteral("floor.gif") : QStringLiteral("floor.mp4"));

    double start = NowMs();
    const std::vector<QImage> pictures = preparePictures(store, settings);
    result.prepareMs = NowMs() - start;

    // One of each untimed: the first run loads the encoder and the fonts.
    const auto exportOnce = [&] {
        const QString error = settings.format->write(store, settings, exported, {});
        if (!error.isEmpty()) {
            std::fprintf(stderr, "korvante-bench: the export failed: %s\n", qPrintable(error));
            result.ok = false;
        }
    };
    const auto floorOnce = [&] {
        // The encoder stands before the && so that it runs even when ok is already false; an
        // earlier failure is still kept.
        result.ok = (gif ? encodeAll<GifWriter>(floor, settings, pictures)
                         : encodeAll<VideoWriter>(floor, settings, pictures)) && result.ok;
    };
    // A GIF has no FFmpeg floor: the path stays empty, ffmpegRun returns false at once, and
    // ffmpegSkipped gives no reason.
    const QString ffmpeg = gif ? QString() : QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (!gif && ffmpeg.isEmpty())
        result.ffmpegSkipped = QStringLiteral("ffmpeg is not installed (apt-get install ffmpeg)");
    const auto ffmpegRun = [&] {
        if (ffmpeg.isEmpty() || !result.ffmpegSkipped.isEmpty())
            return false;
        // An empty string means success. Any other text stays in ffmpegSkipped, so the check above
        // stops further attempts after the first failure.
        result.ffmpegSkipped = ffmpegOnce(ffmpeg, dir.filePath(QStringLiteral("ffmpeg.mp4")), settings, pictures);
        return result.ffmpegSkipped.isEmpty();
    };
    exportOnce();
    floorOnce();
    ffmpegRun();
    for (int k = 0; k < runs && result.ok; ++k) {
        start = NowMs();
        exportOnce();
        result.exportMs.push_back(NowMs() - start);
        start = NowMs();
        floorOnce();
        result.encoderMs.push_back(NowMs() - start);
        start = NowMs();
        // Only a run that succeeded is counted, so ffmpegMs can be shorter than the other two
        // vectors, or empty.
        if (ffmpegRun())
            result.ffmpegMs.push_back(NowMs() - start);
    }
    // Has to be read before the return, when the temporary folder is removed with its files.
    result.bytes = QFile(exported).size();
    return result;
}

// Writes the PDF runs + 1 times over the same path; with runs = 3 there are four storyboards and
// three times. After an error the result is empty and *bytes is left as it was, so the caller
// should look at the vector first. bytes must not be null.
std::vector<double> MeasureStoryboard(const FrameStore &store, const ExportSettings &settings, int runs,
                                      long long *bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("play.pdf"));
    std::vector<double> times;
    for (int k = 0; k <= runs; ++k) {
        const double start = NowMs();
        const QString error = WriteStoryboard(store, settings, path, QStringLiteral("ベンチマーク"), {});
        if (!error.isEmpty()) {
            std::fprintf(stderr, "korvante-bench: the storyboard failed: %s\n", qPrintable(error));
            return {};
        }
        if (k > 0)   // the first untimed
            times.push_back(NowMs() - start);
    }
    *bytes = QFile(path).size();
    return times;
}
