/*
 * Opens ALSA PCM handles, sets playback parameters and writes interleaved frames. openPcm loads
 * the library before any snd_pcm_* call, openPlaybackPcm is its playback case, and writeFrames
 * loops until every frame is taken, a stop is asked or ALSA cannot recover.
 */
#include "platform/sound/AlsaPcm.h"

#include <cerrno>

PcmHandle openPcm(const QByteArray& name, snd_pcm_stream_t direction, int& error)
{
    if (!alsa::load()) {
        error = -ENOENT;
        return PcmHandle();
    }
    snd_pcm_t* raw = nullptr;
    error = alsa::fn().snd_pcm_open(&raw, name.constData(), direction, SND_PCM_NONBLOCK);
    // Only a successful open gives the raw pointer an owner; on failure the handle stays empty and
    // `error` keeps the negative code.
    return PcmHandle(error < 0 ? nullptr : raw);
}

PcmHandle openPlaybackPcm(const QByteArray& name, int& error)
{
    return openPcm(name, SND_PCM_STREAM_PLAYBACK, error);
}

int setPlaybackParams(snd_pcm_t* pcm, snd_pcm_format_t format, unsigned channels, unsigned rate)
{
    // The 1 is ALSA's soft-resample flag; the latency sets the buffer length.
    return alsa::fn().snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate, 1,
                              kPcmLatencyMicroseconds);
}

PcmWriteEnd writeFrames(snd_pcm_t* pcm, const char* data, qsizetype frames, qsizetype frameBytes,
                        const std::function<bool()>& shouldStop, const std::function<void(long)>& wrote,
                        int& error)
{
    qsizetype done = 0;
    while (done < frames) {
        if (shouldStop())
            return PcmWriteEnd::Stopped;
        const auto written =
            alsa::fn().snd_pcm_writei(pcm, data + done * frameBytes, static_cast<snd_pcm_uframes_t>(frames - done));
        // The handle is non-blocking, so -EAGAIN means a full buffer: wait up to 20 ms for room,
        // then loop and ask shouldStop again.
        if (written == -EAGAIN)
            alsa::fn().snd_pcm_wait(pcm, kPcmWaitMilliseconds);
        else if (written < 0 && alsa::fn().snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
            error = static_cast<int>(written);
            return PcmWriteEnd::Failed;
        }
        else if (written > 0) {
            // Example: 1000 frames and a write of 600 leave done at 600; the next write starts 600
            // frames in and asks for the last 400.
            done += written;
            if (wrote)
                wrote(written);
        }
    }
    return PcmWriteEnd::Written;
}
