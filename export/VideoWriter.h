#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QImage;

// What the video writer asks of libx264. The benchmark gives FFmpeg's own
// command line the same preset, tune and quality to compare with.
namespace x264 {
inline constexpr const char *Preset = "veryfast";
inline constexpr const char *Tune = "stillimage";
inline constexpr const char *Crf = "28";
inline constexpr int BFrames = 1;
inline constexpr const char *QualityParams = "rc-lookahead=2";
// How the work is shared among threads, which sets the memory it takes.
inline constexpr int Threads = 4;
inline constexpr const char *ThreadParams = "sliced-threads=1:sync-lookahead=0";
} // namespace x264

// A system error in Japanese, as every writer says it; FFmpeg's own errors
// (an AVERROR code) by FFmpeg's text.
[[nodiscard]] QString FfmpegErrorText(int code);

// Writes pictures to an MP4 file with H.264 video (yuv420p, index at the
// front), settings that ordinary players, phones, messaging apps and slide
// programs accept. The file appears only when finish() succeeds; an error,
// or destroying the writer before finish(), leaves nothing behind.
// Errors are Japanese text for the user; every call after an error fails.
class VideoWriter {
public:
    VideoWriter();
    ~VideoWriter();
    VideoWriter(const VideoWriter &) = delete;
    VideoWriter &operator=(const VideoWriter &) = delete;

    // A voice track beside the pictures: AAC from 16-bit samples at
    // `sampleRate`, `channels` interleaved. Called before open().
    void setAudio(int sampleRate, int channels);
    // width and height must be even (4:2:0 halves both for the colour).
    [[nodiscard]] bool open(const QString &path, int width, int height, int fps, QString *error);
    // Any QImage format; the picture must be width x height. Alpha is dropped.
    // Only what differs from the last picture is converted; that one is kept
    // (shared) until the next, so a caller who draws into the same image
    // again lets go of it first, or it gets copied.
    [[nodiscard]] bool write(const QImage &picture, QString *error);
    // The same at picture time `at` (in 1/fps, after the last one written):
    // the picture before shows until then, as a still board does.
    [[nodiscard]] bool writeAt(const QImage &picture, qint64 at, QString *error);
    // The next samples of the voice track (count per channel), after the
    // pictures they go with, so that the file stays in time order.
    [[nodiscard]] bool writeAudio(const qint16 *samples, int count, QString *error);
    // Drains the encoder, writes the index and moves the file into place.
    [[nodiscard]] bool finish(QString *error);
    // Abandons the file: frees the encoder and removes the temporary.
    void cancel();

    // The encoder chosen by the last successful open(), e.g. "libx264".
    const QString &encoderName() const { return m_encoder; }

private:
    struct State;
    std::unique_ptr<State> m_state;
    int m_sampleRate = 0;
    int m_channels = 0;
    QString m_encoder;
};
