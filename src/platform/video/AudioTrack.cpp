/*
 * Plays the sound stream of a media file through an ALSA playback device on a worker thread,
 * starting at a given position in milliseconds. start() stops any running worker, clears the stop
 * flag and frame counter, and launches run(). run() opens the file with FFmpeg through SoundSource
 * and opens the device at the stream's own sample rate. It then decodes packet by packet, converts
 * each decoded frame to interleaved signed 16-bit stereo and writes it, adding to framesWritten_.
 * stop_ is shared by the worker and its callers: it ends decoding, interrupts a write in progress
 * and cuts the drain short.
 */
#include "platform/video/AudioTrack.h"

#include "platform/sound/AlsaPcm.h"
#include "platform/video/FfmpegHandles.h"
#include "platform/video/VideoLog.h"

#include <QFile>

#include <chrono>
#include <vector>

namespace {

constexpr int kChannels = 2;
// The tail is a tenth of a second; a device that takes far longer is given up.
constexpr int kDrainLimitMilliseconds = 1000;

// The decoder side: the file's sound stream turned into 16-bit stereo.
struct SoundSource {
    ffmpeg::FormatInput format;
    ffmpeg::CodecContext codec;
    ffmpeg::Resampler resampler;
    // Index of the chosen audio stream in the file; -1 until open() finds one.
    int stream = -1;

    // Returns false at the first step that fails; the handles filled before that step stay with
    // the struct.
    bool open(const QString& path, qint64 fromMs)
    {
        if (!ffmpeg::load())
            return false;
        AVFormatContext* raw = nullptr;
        if (ffmpeg::fn().avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
            return false;
        // The context goes into its handle at once, so it is held even when a later step fails.
        format.reset(raw);
        if (ffmpeg::fn().avformat_find_stream_info(raw, nullptr) < 0)
            return false;
        const AVCodec* decoder = nullptr;
        // FFmpeg picks the file's best audio stream and hands back a decoder for it; a file
        // without sound fails here.
        stream = ffmpeg::fn().av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder)
            return false;
        codec.reset(ffmpeg::fn().avcodec_alloc_context3(decoder));
        if (ffmpeg::fn().avcodec_parameters_to_context(codec.get(), raw->streams[stream]->codecpar) < 0 ||
            ffmpeg::fn().avcodec_open2(codec.get(), decoder, nullptr) < 0)
            return false;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* swr = nullptr;
        // Output and input share one sample rate, so only the channel layout and sample format
        // change; the device is then opened at that same rate.
        if (ffmpeg::fn().swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, codec->sample_rate, &codec->ch_layout,
                                codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0 ||
            ffmpeg::fn().swr_init(swr) < 0) {
            // The context is freed here because it has not yet been handed to the resampler
            // handle.
            ffmpeg::fn().swr_free(&swr);
            return false;
        }
        resampler.reset(swr);
        if (fromMs > 0)
            ffmpeg::fn().av_seek_frame(raw, -1, fromMs * (AV_TIME_BASE / 1000), AVSEEK_FLAG_BACKWARD);
        return true;
    }
};

PcmHandle openDevice(const QByteArray& name, unsigned rate)
{
    int error = 0;
    PcmHandle pcm = openPlaybackPcm(name, error);
    if (!pcm) {
        qCInfo(platform::video::lcVideo) << "no sound for the video:" << alsa::reason(error);
        return nullptr;
    }
    // The parameter error is kept in `error` so the log can name its reason.
    if (error = setPlaybackParams(pcm.get(), SND_PCM_FORMAT_S16_LE, kChannels, rate); error < 0) {
        qCWarning(platform::video::lcVideo) << "the sound device refused the video's sound:" << alsa::reason(error);
        return nullptr;
    }
    return pcm;
}

// Writes all samples unless told to stop; false when the device failed.
bool writeSamples(snd_pcm_t* pcm, const int16_t* samples, int frames, const std::atomic<bool>& stop,
                  std::atomic<qint64>& total)
{
    int error = 0;
    const PcmWriteEnd end =
        writeFrames(pcm, reinterpret_cast<const char*>(samples), frames, qsizetype(kChannels * sizeof(int16_t)),
                    [&stop] { return bool(stop); }, [&total](long written) { total += written; }, error);
    // A write that was stopped counts as success; only a device failure returns false.
    return end != PcmWriteEnd::Failed;
}

// Lets the buffered tail play out while still answering a stop at once.
void drain(snd_pcm_t* pcm, const std::atomic<bool>& stop)
{
    const int started = alsa::fn().snd_pcm_drain(pcm);
    // A device that cannot drain without waiting answers -EAGAIN, and the loop below then watches
    // its state instead.
    if (started < 0 && started != -EAGAIN)
        return;
    // The state is polled every kPcmWaitMilliseconds until it leaves DRAINING or stop is set; past
    // 1000 ms of waiting the drain is abandoned.
    for (int waited = 0; alsa::fn().snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING && !stop; waited += kPcmWaitMilliseconds) {
        if (waited > kDrainLimitMilliseconds)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPcmWaitMilliseconds));
    }
}

}  // namespace

void AudioTrack::start(qint64 fromMs)
{
    // Joining any earlier worker first ensures only one worker plays at a time.
    stop();
    stop_ = false;
    framesWritten_ = 0;
    worker_ = std::thread([this, fromMs] { run(fromMs); });
}

void AudioTrack::stop()
{
    // The flag is set before the join so the worker's loops and writes see it and return.
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
    playing_ = false;
}

void AudioTrack::waitUntilDone()
{
    // Unlike stop(), this leaves stop_ clear, so the worker plays to the end of the file and
    // drains before the join returns.
    if (worker_.joinable())
        worker_.join();
}

void AudioTrack::run(qint64 fromMs)
{
    SoundSource source;
    // A file or device that cannot be opened ends the worker silently, with playing_ left false.
    if (!source.open(path_, fromMs))
        return;
    auto pcm = openDevice(pcmName_, unsigned(source.codec->sample_rate));
    if (!pcm)
        return;
    playing_ = true;
    ffmpeg::Packet packet(ffmpeg::fn().av_packet_alloc());
    ffmpeg::Frame frame(ffmpeg::fn().av_frame_alloc());
    std::vector<int16_t> samples;
    bool failed = false;
    // The loop ends at the end of the file, when the demuxer fails, when stop_ is set or after a
    // device failure.
    while (!stop_ && !failed && ffmpeg::fn().av_read_frame(source.format.get(), packet.get()) >= 0) {
        // Packets of other streams, such as video, are only released.
        const bool ours = packet->stream_index == source.stream;
        if (ours)
            ffmpeg::fn().avcodec_send_packet(source.codec.get(), packet.get());
        // The packet is unreferenced after sending, ready for the next av_read_frame.
        ffmpeg::fn().av_packet_unref(packet.get());
        // One packet may yield several decoded frames, so all of them are taken before the next
        // read.
        while (ours && !stop_ && ffmpeg::fn().avcodec_receive_frame(source.codec.get(), frame.get()) == 0) {
            // The capacity covers this frame plus any samples the resampler still holds. It counts
            // frames per channel, so the buffer holds twice as many int16 values.
            const int capacity = ffmpeg::fn().swr_get_out_samples(source.resampler.get(), frame->nb_samples);
            samples.resize(size_t(std::max(capacity, 0)) * kChannels);
            auto* out = reinterpret_cast<uint8_t*>(samples.data());
            const int converted = ffmpeg::fn().swr_convert(source.resampler.get(), &out, capacity,
                                              const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            // `converted` is in stereo frames; a device failure sets `failed`, which ends both
            // loops.
            if (converted > 0 && !writeSamples(pcm.get(), samples.data(), converted, stop_, framesWritten_))
                failed = true;
        }
    }
    if (failed)
        qCWarning(platform::video::lcVideo) << "the sound device failed during the video";
    // Only a natural end lets the buffered tail play out; a stop or a failure drops it at once
    // below.
    if (!stop_ && !failed)
        drain(pcm.get(), stop_);
    if (stop_ || failed)
        alsa::fn().snd_pcm_drop(pcm.get());
    playing_ = false;
}
