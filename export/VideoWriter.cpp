#include "export/VideoWriter.h"

#include "export/ChangedTiles.h"
#include "export/WriterInput.h"
#include "files/OutputFile.h"
#include "files/SystemError.h"

#include <QImage>

#include <cstdarg>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// Owners for FFmpeg's objects, so that every early return frees them.
struct CodecContextFree {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
// Closes the file (if avio_open opened it) and frees the muxer.
struct FormatContextFree {
    void operator()(AVFormatContext *f) const
    {
        if (f->pb && !(f->oformat->flags & AVFMT_NOFILE))
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};
struct ResamplerFree {
    void operator()(SwrContext *r) const { swr_free(&r); }
};
struct DictionaryFree {
    void operator()(AVDictionary *d) const { av_dict_free(&d); }
};

QString averror(int code)
{
    return FfmpegErrorText(code);
}

// The lowest H.264 level whose macroblock rate and frame size fit, so that
// phones decode the file in hardware: 4.0 for 1080p30, 4.2 for 1080p60.
int levelFor(int width, int height, int fps)
{
    struct Level { int idc; long long mbPerSecond; int mbPerFrame; };
    static constexpr Level levels[] = {
        {31, 108000, 3600}, {40, 245760, 8192}, {42, 522240, 8704},
        {50, 589824, 22080}, {51, 983040, 36864}, {52, 2073600, 36864},
    };
    const int mbs = ((width + 15) / 16) * ((height + 15) / 16);
    for (const Level &l : levels)
        if (mbs <= l.mbPerFrame && (long long)mbs * fps <= l.mbPerSecond)
            return l.idc;
    return 52;
}

// libx264 only warns of a key in "x264-params" that it does not know, and
// goes on without it: the warning is noted, for open() to fail on.
thread_local bool refusedOption = false;

void noteRefusedOption(void *, int level, const char *format, va_list)
{
    if (level <= AV_LOG_WARNING && format && std::strstr(format, "Error parsing option"))
        refusedOption = true;
}

// Sets an encoder option; false, with a message, when the encoder does not
// take it (a misspelt name or value must not pass unseen).
bool setOption(void *object, const char *name, const char *value, QString *error)
{
    const int rc = av_opt_set(object, name, value, 0);
    return rc >= 0
        || WriterInput::Fail(error, QStringLiteral("動画の符号化器の設定 %1=%2 が使えません: %3")
                                        .arg(QLatin1String(name), QLatin1String(value), averror(rc)));
}

} // namespace

struct VideoWriter::State {
    OutputFile output;
    std::unique_ptr<AVFormatContext, FormatContextFree> format;
    std::unique_ptr<AVCodecContext, CodecContextFree> codec;
    std::unique_ptr<AVFrame, FrameFree> frame;
    std::unique_ptr<AVPacket, PacketFree> packet;
    ChangedTiles converter;
    AVStream *stream = nullptr; // owned by format
    int width = 0;
    int height = 0;
    int64_t nextPts = 0;
    QString encoder;

    // The voice: AAC in frames of the encoder's size, from 16-bit samples
    // that the resampler turns into the encoder's planar floats.
    std::unique_ptr<AVCodecContext, CodecContextFree> audioCodec;
    std::unique_ptr<AVFrame, FrameFree> audioFrame;
    std::unique_ptr<SwrContext, ResamplerFree> resampler;
    AVStream *audioStream = nullptr;
    int64_t audioPts = 0;
    int channels = 0;

    // Sends a picture (nullptr: end of stream) and writes what comes out.
    bool encode(AVFrame *picture, QString *error);
    bool encodeAudio(AVFrame *samples, QString *error);
    // Sends `input` (nullptr: the end) to `c` and writes its packets to `to`.
    bool send(AVCodecContext *c, AVStream *to, AVFrame *input, const QString &what, QString *error);
    bool openAudio(int sampleRate, int channels, QString *error);
    // Samples the resampler holds, a frame at a time (all at the end).
    bool drainResampler(bool end, QString *error);
};

bool VideoWriter::State::openAudio(int sampleRate, int channelCount, QString *error)
{
    const AVCodec *aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac)
        return WriterInput::Fail(error, QStringLiteral("AAC の符号化器が見つかりません。FFmpeg の libavcodec を確認してください。"));
    audioStream = avformat_new_stream(format.get(), nullptr);
    audioCodec.reset(avcodec_alloc_context3(aac));
    audioFrame.reset(av_frame_alloc());
    if (!audioStream || !audioCodec || !audioFrame)
        return WriterInput::Fail(error, QStringLiteral("音声の符号化に失敗しました: %1").arg(averror(AVERROR(ENOMEM))));
    channels = channelCount;
    AVCodecContext *c = audioCodec.get();
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = sampleRate;
    av_channel_layout_default(&c->ch_layout, channelCount);
    // A voice: 64 kbit/s a channel is clear speech, a fraction of the pictures.
    c->bit_rate = 64000 * channelCount;
    c->time_base = AVRational{1, sampleRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(c, aac, nullptr);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("音声の符号化器を開けませんでした: %1").arg(averror(rc)));
    rc = avcodec_parameters_from_context(audioStream->codecpar, c);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("音声の符号化に失敗しました: %1").arg(averror(rc)));
    audioStream->time_base = c->time_base;

    SwrContext *r = nullptr;
    rc = swr_alloc_set_opts2(&r, &c->ch_layout, c->sample_fmt, sampleRate, &c->ch_layout, AV_SAMPLE_FMT_S16,
                             sampleRate, 0, nullptr);
    resampler.reset(r);
    if (rc < 0 || (rc = swr_init(r)) < 0)
        return WriterInput::Fail(error, QStringLiteral("音声の変換を用意できませんでした: %1").arg(averror(rc)));
    audioFrame->format = c->sample_fmt;
    audioFrame->sample_rate = sampleRate;
    audioFrame->nb_samples = c->frame_size;
    rc = av_channel_layout_copy(&audioFrame->ch_layout, &c->ch_layout);
    if (rc >= 0)
        rc = av_frame_get_buffer(audioFrame.get(), 0);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("音声の符号化に失敗しました: %1").arg(averror(rc)));
    return true;
}

bool VideoWriter::State::drainResampler(bool end, QString *error)
{
    const int frameSize = audioCodec->frame_size;
    while (swr_get_out_samples(resampler.get(), 0) >= (end ? 1 : frameSize)) {
        int rc = av_frame_make_writable(audioFrame.get());
        if (rc < 0)
            return WriterInput::Fail(error, QStringLiteral("音声の符号化に失敗しました: %1").arg(averror(rc)));
        audioFrame->nb_samples = frameSize;
        rc = swr_convert(resampler.get(), audioFrame->data, frameSize, nullptr, 0);
        if (rc < 0)
            return WriterInput::Fail(error, QStringLiteral("音声の変換に失敗しました: %1").arg(averror(rc)));
        if (rc == 0)
            break;
        // Only the last frame may be short.
        audioFrame->nb_samples = rc;
        audioFrame->pts = audioPts;
        audioPts += rc;
        if (!encodeAudio(audioFrame.get(), error))
            return false;
    }
    return true;
}

QString FfmpegErrorText(int code)
{
    if (code < 0 && -code < 4096)
        return SystemErrorText(-code);
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

bool VideoWriter::State::encode(AVFrame *picture, QString *error)
{
    return send(codec.get(), stream, picture, QStringLiteral("動画"), error);
}

bool VideoWriter::State::encodeAudio(AVFrame *samples, QString *error)
{
    return send(audioCodec.get(), audioStream, samples, QStringLiteral("音声"), error);
}

bool VideoWriter::State::send(AVCodecContext *c, AVStream *to, AVFrame *input, const QString &what, QString *error)
{
    int rc = avcodec_send_frame(c, input);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("%1の符号化に失敗しました: %2").arg(what, averror(rc)));
    for (;;) {
        rc = avcodec_receive_packet(c, packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return WriterInput::Fail(error, QStringLiteral("%1の符号化に失敗しました: %2").arg(what, averror(rc)));
        // Every picture lasts one tick; without it the muxer cannot know
        // how long the last picture shows and the file comes out short.
        // (The audio encoder gives its packets their length.)
        if (to == stream)
            packet->duration = 1;
        av_packet_rescale_ts(packet.get(), c->time_base, to->time_base);
        packet->stream_index = to->index;
        // Takes the packet's data and leaves packet blank for the next one.
        rc = av_interleaved_write_frame(format.get(), packet.get());
        if (rc < 0)
            return WriterInput::Fail(error, QStringLiteral("動画ファイルを書き出せませんでした: %1").arg(averror(rc)));
    }
}

VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() = default; // State's members free FFmpeg, then the temporary goes

bool VideoWriter::open(const QString &path, int width, int height, int fps, QString *error)
{
    cancel();
    if (width <= 0 || height <= 0 || width % 2 || height % 2)
        return WriterInput::Fail(error, QStringLiteral("動画の大きさ (%1×%2) は正の偶数でなければなりません。")
                               .arg(width).arg(height));
    if (fps < 1 || fps > 120)
        return WriterInput::Fail(error, QStringLiteral("動画のフレームレート (%1) が範囲外です。").arg(fps));

    // A desktop program has no console to show FFmpeg's notes, and the
    // command line's failure is one line: failures come back as texts.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        av_log_set_level(AV_LOG_QUIET);
        av_log_set_callback(noteRefusedOption);
    });

    auto s = std::make_unique<State>();
    s->width = width;
    s->height = height;
    if (const QString why = s->output.Open(path); !why.isEmpty())
        return WriterInput::Fail(error, why);
    // FFmpeg writes the temporary by name ("file:", so that no part of the
    // name is taken for another protocol); the output file syncs and
    // renames it. Its name is in the file system's encoding, as FFmpeg's
    // file protocol takes it.
    const QByteArray tempPath = "file:" + s->output.TemporaryPath();

    AVFormatContext *format = nullptr;
    // The temporary ends in ".tmp", so the muxer is named, not guessed.
    int rc = avformat_alloc_output_context2(&format, nullptr, "mp4", tempPath.constData());
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("動画ファイルを用意できませんでした: %1").arg(averror(rc)));
    s->format.reset(format);

    // Debian's FFmpeg has libx264; another build may bring only another
    // H.264 encoder, which is still better than no export.
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec)
        return WriterInput::Fail(error, QStringLiteral("H.264 の符号化器が見つかりません。FFmpeg の libavcodec を確認してください。"));
    s->encoder = QString::fromUtf8(codec->name);

    s->stream = avformat_new_stream(format, nullptr);
    s->codec.reset(avcodec_alloc_context3(codec));
    s->frame.reset(av_frame_alloc());
    s->packet.reset(av_packet_alloc());
    if (!s->stream || !s->codec || !s->frame || !s->packet)
        return WriterInput::Fail(error, QStringLiteral("動画の符号化に失敗しました: %1").arg(averror(AVERROR(ENOMEM))));

    AVCodecContext *c = s->codec.get();
    c->width = width;
    c->height = height;
    c->time_base = AVRational{1, fps};
    c->framerate = AVRational{fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // A key picture every ten seconds: a still board between them costs
    // only skipped blocks, and players still seek quickly.
    c->gop_size = 10 * fps;
    // One B picture between references: a second one saves little on a
    // board and costs the encoder another 1080p picture held.
    c->max_b_frames = x264::BFrames;
    // HD video is BT.709 in every player; say so, and convert with it below.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    c->level = levelFor(width, height, fps);
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (s->encoder == QLatin1String("libx264")) {
        // High profile plays everywhere that matters now. A board is flat
        // colour with sharp edges, which "stillimage" keeps sharp (little
        // deblocking), spending more on the flat court. CRF 28 with a short
        // lookahead keeps a busy play (every marker moving, antialiased)
        // under 300 kB for 10 s at 1080p30. "veryfast" is within a few per cent of
        // "medium" in size on a board, at a fraction of the time.
        if (!setOption(c->priv_data, "profile", "high", error) || !setOption(c->priv_data, "preset", x264::Preset, error)
            || !setOption(c->priv_data, "tune", x264::Tune, error) || !setOption(c->priv_data, "crf", x264::Crf, error))
            return false;
        // Speed and memory: x264 costs about 7 ms of one core for every 1080p
        // picture, however little changed, so its threads set the pace; but
        // its own choice, 1.5 frame threads a core, took 650 MB on 15 cores,
        // and two frame threads already 100 MB. Four slice threads share
        // each picture instead, with a lookahead of 2 pictures and none
        // queued for the threads: a long export stays within 150 MB of the
        // board, and as fast as two frame threads on a busy machine.
        c->thread_count = x264::Threads;
        const QByteArray params = QByteArray(x264::QualityParams) + ':' + x264::ThreadParams;
        if (!setOption(c->priv_data, "x264-params", params.constData(), error))
            return false;
    }
    refusedOption = false;
    rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("動画の符号化器 %1 を開けませんでした: %2").arg(s->encoder, averror(rc)));
    if (refusedOption)
        return WriterInput::Fail(error, QStringLiteral("動画の符号化器 %1 が x264-params の設定を受け付けません。").arg(s->encoder));
    rc = avcodec_parameters_from_context(s->stream->codecpar, c);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("動画の符号化に失敗しました: %1").arg(averror(rc)));
    s->stream->time_base = c->time_base;

    s->frame->format = c->pix_fmt;
    s->frame->width = width;
    s->frame->height = height;
    rc = av_frame_get_buffer(s->frame.get(), 0);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("動画の符号化に失敗しました: %1").arg(averror(rc)));

    if (!s->converter.Start(width, height))
        return WriterInput::Fail(error, QStringLiteral("色の変換を用意できませんでした。"));

    if (m_sampleRate > 0 && !s->openAudio(m_sampleRate, m_channels, error))
        return false;

    rc = avio_open(&format->pb, tempPath.constData(), AVIO_FLAG_WRITE);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("動画ファイルを書き出せませんでした: %1").arg(averror(rc)));
    // The index at the front lets phones and web pages start playing before
    // the whole file has arrived.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    rc = avformat_write_header(format, &options);
    std::unique_ptr<AVDictionary, DictionaryFree> leftover(options);
    if (rc < 0)
        return WriterInput::Fail(error, QStringLiteral("動画ファイルを書き出せませんでした: %1").arg(averror(rc)));

    m_encoder = s->encoder;
    m_state = std::move(s);
    return true;
}

bool VideoWriter::write(const QImage &picture, QString *error)
{
    return writeAt(picture, m_state ? m_state->nextPts : 0, error);
}

bool VideoWriter::writeAt(const QImage &picture, qint64 at, QString *error)
{
    if (m_state && at < m_state->nextPts) {
        cancel();
        return WriterInput::Fail(error, QStringLiteral("動画の絵の時刻が戻りました。"));
    }
    if (!m_state)
        return WriterInput::Fail(error, QStringLiteral("動画ファイルが開かれていません。"));
    State &s = *m_state;
    const QImage rgb = WriterInput::Rgb32(picture, {s.width, s.height}, QStringLiteral("動画"), error);
    if (rgb.isNull()) {
        cancel();
        return false;
    }
    // The encoder may still hold the previous picture's buffer.
    int rc = av_frame_make_writable(s.frame.get());
    if (rc < 0) {
        WriterInput::Fail(error, QStringLiteral("動画の符号化に失敗しました: %1").arg(averror(rc)));
        cancel();
        return false;
    }
    // The frame still holds the last picture (a copy, if the encoder kept it).
    s.converter.Convert(rgb, s.frame.get());
    s.frame->pts = at;
    s.nextPts = at + 1;
    if (!s.encode(s.frame.get(), error)) {
        cancel();
        return false;
    }
    return true;
}

void VideoWriter::setAudio(int sampleRate, int channels)
{
    m_sampleRate = sampleRate;
    m_channels = channels;
}

bool VideoWriter::writeAudio(const qint16 *samples, int count, QString *error)
{
    if (!m_state || !m_state->audioCodec)
        return WriterInput::Fail(error, QStringLiteral("動画ファイルに音声がありません。"));
    State &s = *m_state;
    const auto *in = reinterpret_cast<const uint8_t *>(samples);
    const int rc = swr_convert(s.resampler.get(), nullptr, 0, &in, count);
    if (rc < 0) {
        WriterInput::Fail(error, QStringLiteral("音声の変換に失敗しました: %1").arg(averror(rc)));
        cancel();
        return false;
    }
    if (!s.drainResampler(false, error)) {
        cancel();
        return false;
    }
    return true;
}

bool VideoWriter::finish(QString *error)
{
    if (!m_state)
        return WriterInput::Fail(error, QStringLiteral("動画ファイルが開かれていません。"));
    State &s = *m_state;
    if (s.nextPts == 0) {
        cancel();
        return WriterInput::Fail(error, QStringLiteral("書き出す絵がありません。"));
    }
    bool ok = s.encode(nullptr, error);
    if (ok && s.audioCodec)
        ok = s.drainResampler(true, error) && s.encodeAudio(nullptr, error);
    if (ok) {
        const int rc = av_write_trailer(s.format.get());
        if (rc < 0)
            ok = WriterInput::Fail(error, QStringLiteral("動画ファイルを書き出せませんでした: %1").arg(averror(rc)));
    }
    if (ok) {
        // The file must be closed (and its last bytes flushed) before it is
        // moved into place; avio_closep reports a failed flush.
        const int rc = avio_closep(&s.format->pb);
        if (rc < 0)
            ok = WriterInput::Fail(error, QStringLiteral("動画ファイルを書き出せませんでした: %1").arg(averror(rc)));
    }
    if (ok)
        if (const QString why = s.output.Commit(); !why.isEmpty())
            ok = WriterInput::Fail(error, why);
    m_state.reset();
    return ok;
}

void VideoWriter::cancel()
{
    // Members go in reverse order: FFmpeg closes the file, then the
    // temporary is removed.
    m_state.reset();
}
