/*
 * Opens an ALSA capture device in a requested PCM format and returns a SoundCapture whose read()
 * collects the frames the device has ready; it also tests which of a list of candidate formats a
 * device accepts. openAlsaCapture configures and starts the device before wrapping its handle in
 * AlsaCapture. alsaCaptureFormats opens the device once, fills the full configuration space, and
 * tries each candidate on a copy of it through accepts().
 */
#include "platform/sound/SoundCapture.h"

#include "platform/sound/AlsaPcm.h"
#include "platform/sound/SoundLog.h"

namespace {

constexpr unsigned kLatencyMicroseconds = 200000;

snd_pcm_format_t alsaFormat(const PcmFormat& f)
{
    // A depth of 8 bits maps to unsigned 8-bit and every other depth to signed 16-bit
    // little-endian, so a 24-bit request is set up as 16-bit.
    return f.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
}

class AlsaCapture final : public SoundCapture {
public:
    AlsaCapture(PcmHandle pcm, const PcmFormat& format)
        : pcm_(std::move(pcm)), frameBytes_(format.channels * format.bits / 8)
    {
    }

    QByteArray read() override
    {
        QByteArray out;
        char chunk[4096];
        // With 4-byte frames the 4096-byte chunk holds 1024 frames per read.
        const snd_pcm_uframes_t chunkFrames = sizeof chunk / frameBytes_;
        for (;;) {
            const snd_pcm_sframes_t got = alsa::fn().snd_pcm_readi(pcm_.get(), chunk, chunkFrames);
            // -EAGAIN means no frame is ready now, so what was gathered so far is the result.
            if (got == -EAGAIN)
                return out;
            if (got < 0) {
                // Other errors, such as an overrun, are recovered quietly; if recovery fails the
                // frames already gathered are still returned.
                if (alsa::fn().snd_pcm_recover(pcm_.get(), int(got), 1) < 0)
                    return out;
                // Recovery leaves a capture stream prepared but not running, so it is started
                // again before the next read.
                alsa::fn().snd_pcm_start(pcm_.get());
                continue;
            }
            out.append(chunk, qsizetype(got) * frameBytes_);
            // A read shorter than the chunk means the device's buffer is empty for now.
            if (snd_pcm_uframes_t(got) < chunkFrames)
                return out;
        }
    }

private:
    PcmHandle pcm_;
    int frameBytes_;
};

// Each candidate is tried on a copy of the full space, so the limits one candidate sets never
// narrow the next. Direction 0 asks for the exact rate, so a device that only offers a nearby rate
// is refused.
bool accepts(snd_pcm_t* pcm, snd_pcm_hw_params_t* any, const PcmFormat& f)
{
    snd_pcm_hw_params_t* trial = nullptr;
    if (alsa::fn().snd_pcm_hw_params_malloc(&trial) < 0)
        return false;
    HwParamsHandle owned(trial);
    alsa::fn().snd_pcm_hw_params_copy(trial, any);
    unsigned rate = f.rate;
    return alsa::fn().snd_pcm_hw_params_set_access(pcm, trial, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0
           && alsa::fn().snd_pcm_hw_params_set_format(pcm, trial, alsaFormat(f)) >= 0
           && alsa::fn().snd_pcm_hw_params_set_channels(pcm, trial, unsigned(f.channels)) >= 0
           && alsa::fn().snd_pcm_hw_params_set_rate(pcm, trial, rate, 0) >= 0;
}

}  // namespace

std::unique_ptr<SoundCapture> openAlsaCapture(const PcmFormat& format, const QByteArray& device)
{
    int error = 0;
    PcmHandle pcm = openPcm(device, SND_PCM_STREAM_CAPTURE, error);
    if (!pcm) {
        // No capture device means a recording without sound, not a failure.
        qCInfo(lcSound).noquote() << "opening capture device" << device << "failed:" << alsa::reason(error);
        return nullptr;
    }
    // No resampling: the file carries what the device really delivers.
    if (alsa::fn().snd_pcm_set_params(pcm.get(), alsaFormat(format), SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(format.channels),
                           format.rate, 0, kLatencyMicroseconds) < 0
        || alsa::fn().snd_pcm_start(pcm.get()) < 0)
        return nullptr;
    return std::make_unique<AlsaCapture>(std::move(pcm), format);
}

QList<PcmFormat> alsaCaptureFormats(const QList<PcmFormat>& candidates, const QByteArray& device)
{
    QList<PcmFormat> accepted;
    int error = 0;
    PcmHandle pcm = openPcm(device, SND_PCM_STREAM_CAPTURE, error);
    snd_pcm_hw_params_t* any = nullptr;
    // A device that cannot be opened or queried accepts nothing, giving an empty list.
    if (!pcm || alsa::fn().snd_pcm_hw_params_malloc(&any) < 0)
        return accepted;
    HwParamsHandle owned(any);
    if (alsa::fn().snd_pcm_hw_params_any(pcm.get(), any) < 0)
        return accepted;
    // Accepted formats keep the candidates' order.
    for (const PcmFormat& f : candidates)
        if (accepts(pcm.get(), any, f))
            accepted.append(f);
    return accepted;
}
