// The recording calls of the capture layer: capture file, sequence, compression and
// sound format.
#include "platform/capdriver/CaptureSystem.h"

#include "platform/capdriver/VideoCompressionDialog.h"
#include "platform/files/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::capdriver {

namespace {

// Trace arguments for a sound format, in the order rate, bits per sample, channels.
QStringList waveArguments(const WaveFormat& f)
{
    return {QString::number(f.samplesPerSec), QString::number(f.bitsPerSample), QString::number(f.channels)};
}

// Equal absolute paths catch the same name even before the file exists. The canonical comparison
// catches links and other spellings of an existing file. It runs only when both files exist,
// because canonicalFilePath is empty for a missing file and two missing files would otherwise
// match.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.absoluteFilePath() == fb.absoluteFilePath()
           || (fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath());
}

// Copies the capture file to a new file: a taken name is refused and left as it is,
// and a failed copy leaves nothing behind.
bool copyToNewFile(const QString& from, const QString& to)
{
    // The source is opened before the target is created, so an unreadable capture file never
    // leaves a new file behind.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return platform::writeNewFile(to,
                                  [&source](QIODevice& target) {
                                      while (!source.atEnd()) {
                                          // The file goes across in 1 MiB blocks rather than being
                                          // read whole. An empty block while not at the end means
                                          // a read error, and a short write also fails the copy.
                                          const QByteArray block = source.read(1 << 20);
                                          if (block.isEmpty() || target.write(block) != block.size())
                                              return false;
                                      }
                                      return true;
                                  })
        .ok;
}

}  // namespace

// Settings are keyed by device id and created with defaults on first use by operator[]. They live
// in the layer, not the window, so they outlive disconnects and windows. Returns null without a
// window or without a connected device.
CaptureSystem::DeviceSettings* CaptureSystem::keptFor(CaptureWindow* window)
{
    CaptureDevice* device = window ? window->device() : nullptr;
    return device ? &deviceSettings_[device->id()] : nullptr;
}

// Devices whose id starts with "synthetic:" take the configured sound source; every other device
// records through ALSA.
AudioSource CaptureSystem::audioSourceOf(const CaptureDevice& device) const
{
    return device.id().startsWith("synthetic:") ? config_.syntheticAudio : AudioSource::Alsa;
}

bool CaptureSystem::capFileSetCaptureFile(CaptureHandle handle, const QString& path)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    // The folder comes from the absolute path, so a bare name such as "clip.avi" is checked
    // against the current directory. The file itself need not exist yet.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    // Refused while a sequence runs. A refused call keeps the earlier capture file name.
    const bool ok = w && !w->recording() && !path.isEmpty() && folder.isDir() && folder.isWritable();
    if (ok)
        w->captureFile = path;
    return traced(handle, "WM_CAP_FILE_SET_CAPTURE_FILEA", {CaptureTrace::quoted(path)}, ok);
}

bool CaptureSystem::capFileSaveAs(CaptureHandle handle, const QString& path)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    bool ok = false;
    if (w && !w->captureFile.isEmpty() && !path.isEmpty()) {
        // The same-file test comes before the recording test, so saving onto the capture file's
        // own name succeeds even during a sequence.
        if (sameFile(w->captureFile, path))
            ok = true;  // it already is that file; copying would truncate it first
        else
            ok = !w->recording() && QFileInfo(w->captureFile).isFile() && copyToNewFile(w->captureFile, path);
    }
    return traced(handle, "WM_CAP_FILE_SAVEASA", {CaptureTrace::quoted(path)}, ok);
}

bool CaptureSystem::capCaptureSetSetup(CaptureHandle handle, const CaptureParms& parms)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    // The trace below lists the requested values even when the call is refused.
    const bool ok = w && !w->recording();
    if (ok)
        w->parms = parms;
    return traced(handle, "WM_CAP_SET_SEQUENCE_SETUP",
                  {QString::number(parms.dwRequestMicroSecPerFrame), QString::number(parms.fCaptureAudio),
                   QString::number(parms.fLimitEnabled), QString::number(parms.wTimeLimit),
                   QString::number(parms.dwIndexSize)},
                  ok);
}

bool CaptureSystem::capCaptureGetSetup(CaptureHandle handle, CaptureParms& parms)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    // Works without a connected device, because the parameters belong to the window.
    if (w)
        parms = w->parms;
    return traced(handle, "WM_CAP_GET_SEQUENCE_SETUP", {}, w != nullptr);
}

bool CaptureSystem::startSequence(CaptureWindow* window)
{
    DeviceSettings* kept = keptFor(window);
    // A sequence needs a connected device (found through its kept settings), a sequencer factory
    // and a capture file name.
    if (!kept || !sequencers_ || window->captureFile.isEmpty())
        return false;
    std::shared_ptr<CaptureDevice> device = window->sharedDevice();
    SequenceRequest request;
    request.path = window->captureFile;
    request.parms = window->parms;
    // Compression and sound format come from the device's kept settings, not from the window.
    request.compression = kept->compression;
    request.audioFormat = kept->audioFormat;
    // With fCaptureAudio zero no sound source is used at all.
    request.audioSource = window->parms.fCaptureAudio ? audioSourceOf(*device) : AudioSource::None;
    // The lambda holds its own shared reference to the device, so the device object stays alive
    // for as long as the sequencer keeps this callback.
    request.frames = [device](quint64 after, qint64 periodUs, std::chrono::milliseconds wait) {
        return device->nextFrame(after, periodUs, wait);
    };
    return window->startSequence(sequencers_->make(), std::move(request)).ok;
}

bool CaptureSystem::capCaptureSequence(CaptureHandle handle)
{
    ensureConfigured();
    return traced(handle, "WM_CAP_SEQUENCE", {}, startSequence(find(handle)));
}

bool CaptureSystem::capGetStatus(CaptureHandle handle, SequenceStatus& status)
{
    CaptureWindow* w = find(handle);
    // After a sequence ends this still reports its last status. On false, status is left
    // untouched.
    const auto current = w ? w->sequenceStatus() : std::nullopt;
    if (current)
        status = *current;
    return current.has_value();
}

bool CaptureSystem::showCompressionDialog(CaptureWindow* window)
{
    DeviceSettings* kept = keptFor(window);
    if (!kept)
        return false;
    // The dialog starts from the kept choice. Cancel leaves it unchanged, yet the call still
    // returns true: only a missing device makes it false.
    VideoCompressionDialog dialog(kept->compression, window->window());
    if (dialog.exec() == QDialog::Accepted)
        kept->compression = dialog.choice();
    return true;
}

bool CaptureSystem::capDlgVideoCompression(CaptureHandle handle)
{
    ensureConfigured();
    return traced(handle, "WM_CAP_DLG_VIDEOCOMPRESSION", {}, showCompressionDialog(find(handle)));
}

int CaptureSystem::capGetAudioFormatSize(CaptureHandle handle)
{
    ensureConfigured();
    DeviceSettings* kept = keptFor(find(handle));
    // The size is that of the serialised record of the kept format.
    return kept ? int(kept->audioFormat.toRecord().size()) : 0;
}

bool CaptureSystem::capGetAudioFormat(CaptureHandle handle, WaveFormat& format)
{
    ensureConfigured();
    DeviceSettings* kept = keptFor(find(handle));
    if (kept)
        format = kept->audioFormat;
    return traced(handle, "WM_CAP_GET_AUDIOFORMAT", kept ? waveArguments(format) : QStringList{}, kept != nullptr);
}

bool CaptureSystem::capSetAudioFormat(CaptureHandle handle, const WaveFormat& format)
{
    ensureConfigured();
    DeviceSettings* kept = keptFor(find(handle));
    // The format must be exactly one of those listed for the device's source. Without a sequencer
    // factory that list is empty, so every set fails.
    const bool ok = kept && capAudioFormats(handle).contains(format);
    if (ok)
        kept->audioFormat = format;
    return traced(handle, "WM_CAP_SET_AUDIOFORMAT", waveArguments(format), ok);
}

QList<WaveFormat> CaptureSystem::capAudioFormats(CaptureHandle handle)
{
    ensureConfigured();
    CaptureDevice* device = connectedDevice(handle);
    if (!device || !sequencers_)
        return {};
    // The sound source is picked from the device id, as for recording.
    return sequencers_->acceptedFormats(audioSourceOf(*device));
}

}  // namespace platform::capdriver
