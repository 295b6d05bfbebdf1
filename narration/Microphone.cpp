/*
 * Reads sound blocks from the default input through FFmpeg and gives each the wall-clock time it
 * was heard. Open() builds a State and keeps it only once all of it is ready; Read() then reuses
 * its one packet for block after block. Open() closes the input held before, even if the new one
 * then fails.
 */
#include "narration/Microphone.h"

#include "export/VideoWriter.h"
#include "narration/Recording.h"

#include <mutex>

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/time.h>
}

struct Microphone::State {
    AVFormatContext *input = nullptr;
    AVPacket *packet = nullptr;
    ~State()
    {
        // Both calls accept null, so a State that Open() gives up halfway is cleaned up as well.
        av_packet_free(&packet);
        avformat_close_input(&input);
    }
};

Microphone::Microphone() = default;
// Defined here, where State is complete, as the unique_ptr needs to delete it.
Microphone::~Microphone() = default;

qint64 Microphone::WallNow()
{
    // Microseconds since 1970, from a clock that jumps when the system's time is set.
    return av_gettime();
}

QString Microphone::Open()
{
    static std::once_flag registered;
    std::call_once(registered, [] { avdevice_register_all(); });
    state_.reset();
    const AVInputFormat *pulse = av_find_input_format("pulse");
    if (!pulse)
        return QStringLiteral("この FFmpeg にはサウンドサーバー (PulseAudio) からの録音がありません。");
    auto s = std::make_unique<State>();
    AVDictionary *options = nullptr;
    av_dict_set_int(&options, "sample_rate", Recording::SampleRate, 0);
    av_dict_set_int(&options, "channels", Recording::Channels, 0);
    // Blocks of 20 ms: the level and the end of a recording follow quickly.
    av_dict_set_int(&options, "fragment_size", Recording::SampleRate / 50 * Recording::BytesPerSample, 0);
    av_dict_set(&options, "name", "KORVANTE", 0);
    av_dict_set(&options, "stream_name", "録音", 0);
    const int rc = avformat_open_input(&s->input, "default", pulse, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    // The device library's codes here are the sound server's, not the
    // system's: the cause is said as the coach sees it.
    if (rc < 0)
        return QStringLiteral("マイクを開けません（サウンドサーバーに接続できないか、入力の装置がありません）。");
    s->packet = av_packet_alloc();
    if (!s->packet)
        return QStringLiteral("マイクを開けません（%1）。").arg(FfmpegErrorText(AVERROR(ENOMEM)));
    state_ = std::move(s);
    return {};
}

bool Microphone::Read(QByteArray &samples, qint64 &heardAt, QString *why)
{
    if (!state_) {
        *why = QStringLiteral("マイクが開かれていません。");
        return false;
    }
    const int rc = av_read_frame(state_->input, state_->packet);
    if (rc < 0) {
        *why = rc == AVERROR(ENOMEM) ? QStringLiteral("マイクから音が届かなくなりました（%1）。").arg(FfmpegErrorText(rc))
                                     : QStringLiteral("マイクから音が届かなくなりました（サウンドサーバーが止まったか、装置が外されました）。");
        return false;
    }
    // A deep copy, because the packet's data goes with the unref below.
    samples = QByteArray(reinterpret_cast<const char *>(state_->packet->data), state_->packet->size);
    // The device library times each block on the wall clock, less what the
    // sound server still held.
    const AVStream *stream = state_->input->streams[state_->packet->stream_index];
    // A block without a time of its own gets the time of its reading.
    heardAt = state_->packet->pts == AV_NOPTS_VALUE
                  ? WallNow()
                  : av_rescale_q(state_->packet->pts, stream->time_base, AVRational{1, 1000000});
    av_packet_unref(state_->packet);
    return true;
}
