/*
 * Plays one wave sound on a named ALSA device. play opens the device, sets the sound's format,
 * writes every frame and then lets the buffered tail drain; any outcome but Played drops what is
 * still buffered. The write and drain steps both ask shouldStop, so a stop ends playback within
 * one short wait. Failures are logged with ALSA's text, a device that cannot be opened only as
 * information, and makeSoundOutput wraps an AlsaSoundDevice built with no name given in a
 * SoundPlayer.
 */
#include "platform/sound/SoundAlsa.h"

#include "platform/sound/AlsaPcm.h"
#include "platform/sound/SoundLog.h"
#include "platform/sound/SoundPlayer.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {


// Logs an ALSA failure with ALSA's own text; a device error is a warning, a
// missing device only information (no device means no sound).
void logAlsa(QtMsgType type, const char* what, const QByteArray& pcm, int error)
{
    const QString reason = alsa::reason(error);
    if (type == QtWarningMsg)
        qCWarning(lcSound).noquote() << what << pcm << "failed:" << reason;
    else
        qCInfo(lcSound).noquote() << what << pcm << "failed:" << reason;
}

snd_pcm_format_t alsaFormat(WaveSound::Sample sample)
{
    switch (sample) {
    case WaveSound::Sample::U8: return SND_PCM_FORMAT_U8;
    case WaveSound::Sample::S16: return SND_PCM_FORMAT_S16_LE;
    // S24 maps to packed three-byte little-endian samples; every format here is little-endian.
    case WaveSound::Sample::S24: return SND_PCM_FORMAT_S24_3LE;
    case WaveSound::Sample::S32: return SND_PCM_FORMAT_S32_LE;
    case WaveSound::Sample::F32: return SND_PCM_FORMAT_FLOAT_LE;
    }
    // A sample kind outside the switch gives SND_PCM_FORMAT_UNKNOWN, which configure passes on to
    // ALSA as is.
    return SND_PCM_FORMAT_UNKNOWN;
}

// A failed open is logged as information only, and play then reports NoDevice.
PcmHandle openPcm(const QByteArray& name)
{
    int error = 0;
    PcmHandle pcm = openPlaybackPcm(name, error);
    if (!pcm)
        logAlsa(QtInfoMsg, "opening sound device", name, error);
    return pcm;
}

// The device's name as ALSA gives it, used here only in log lines.
QByteArray nameOf(snd_pcm_t* pcm)
{
    return QByteArray(alsa::fn().snd_pcm_name(pcm));
}

bool configure(snd_pcm_t* pcm, const WaveSound& sound)
{
    const int error = setPlaybackParams(pcm, alsaFormat(sound.sample), static_cast<unsigned>(sound.channels),
                                        static_cast<unsigned>(sound.sampleRate));
    if (error < 0)
        logAlsa(QtWarningMsg, "setting the sound format on", nameOf(pcm), error);
    return error >= 0;
}

SoundOutcome writeAll(snd_pcm_t* pcm, const WaveSound& sound, const std::function<bool()>& shouldStop)
{
    int error = 0;
    // No `wrote` callback: playback needs no per-piece frame counts.
    switch (writeFrames(pcm, sound.frames.constData(), sound.frameCount(), sound.bytesPerFrame(), shouldStop, {},
                        error)) {
    case PcmWriteEnd::Stopped: return SoundOutcome::Stopped;
    case PcmWriteEnd::Failed:
        logAlsa(QtWarningMsg, "playing on", nameOf(pcm), error);
        return SoundOutcome::DeviceError;
    case PcmWriteEnd::Written: break;
    }
    return SoundOutcome::Played;
}

// Lets the buffered tail play out, but never for much longer than it lasts.
SoundOutcome drain(snd_pcm_t* pcm, const std::function<bool()>& shouldStop)
{
    using namespace std::chrono;
    // Two buffer lengths plus a second: 2 × 100 ms + 1 s = 1.2 s from the start of the drain.
    const auto tail = microseconds(kPcmLatencyMicroseconds) * 2 + seconds(1);
    const auto deadline = steady_clock::now() + tail;
    // On the non-blocking handle drain may return -EAGAIN while it is still draining; that counts
    // as started, and the loop below watches the state.
    const int started = alsa::fn().snd_pcm_drain(pcm);
    if (started < 0 && started != -EAGAIN) {
        logAlsa(QtWarningMsg, "draining", nameOf(pcm), started);
        return SoundOutcome::DeviceError;
    }
    // Polls every 10 ms, half the write wait, so a stop or the deadline is seen soon after it
    // comes.
    while (alsa::fn().snd_pcm_state(pcm) == SND_PCM_STATE_DRAINING) {
        if (shouldStop())
            return SoundOutcome::Stopped;
        if (steady_clock::now() > deadline) {
            qCWarning(lcSound).noquote() << "draining" << nameOf(pcm) << "did not end in time";
            return SoundOutcome::DeviceError;
        }
        std::this_thread::sleep_for(milliseconds(kPcmWaitMilliseconds / 2));
    }
    return SoundOutcome::Played;
}

}  // namespace

AlsaSoundDevice::AlsaSoundDevice(QByteArray pcmName) : pcmName_(std::move(pcmName)) {}

SoundOutcome AlsaSoundDevice::play(const WaveSound& sound, const std::function<bool()>& shouldStop)
{
    // The handle closes the device on every return below.
    const PcmHandle pcm = openPcm(pcmName_);
    if (!pcm)
        return SoundOutcome::NoDevice;
    if (!configure(pcm.get(), sound))
        return SoundOutcome::DeviceError;
    SoundOutcome outcome = writeAll(pcm.get(), sound, shouldStop);
    if (outcome == SoundOutcome::Played)
        outcome = drain(pcm.get(), shouldStop);
    // Dropping discards frames still buffered, so a stopped or failed sound does not go on
    // playing; a Played outcome has already drained.
    if (outcome != SoundOutcome::Played)
        alsa::fn().snd_pcm_drop(pcm.get());
    return outcome;
}

std::unique_ptr<SoundOutput> makeSoundOutput()
{
    return std::make_unique<SoundPlayer>(std::make_unique<AlsaSoundDevice>());
}
