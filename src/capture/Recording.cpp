/*
 * Translates settings into capture-driver parameters, names the next AVI file, and builds the
 * texts shown during and after a recording. recordFlashTick is the per-tick step that decides when
 * a motion recording of limited length stops and rearms.
 */
#include "capture/Recording.h"

#include <cmath>

namespace {

// Passed unchanged as the driver's step-capture averaging count.
constexpr std::uint32_t kStepCaptureAverageFrames = 5;

}  // namespace

std::uint32_t microSecPerFrame(int framesPerSecond)
{
    // For example, 30 fps gives 33333.33, rounded to 33333; 0 or a negative rate is treated as 1
    // and gives 1000000.
    const double exact = 1000000.0 / std::max(1, framesPerSecond);
    return std::uint32_t(std::nearbyint(exact));
}

platform::capdriver::CaptureParms recordingParms(const SettingsModel& s, bool motionRecordSelected)
{
    platform::capdriver::CaptureParms p;
    p.dwRequestMicroSecPerFrame = microSecPerFrame(s.ScanRefresh);
    p.fMakeUserHitOKToCapture = 0;
    p.wPercentDropForError = std::uint32_t(s.PercentDropForError);
    // The capture layer always records on its own thread; the flag is passed as set.
    p.fYield = 1 - s.RecThreadYield;
    p.dwIndexSize = std::uint32_t(s.BIndexSize);
    p.wChunkGranularity = std::uint32_t(s.ChunkGranularity);
    // -1 marks the flag as set. Sound is asked for unless DisableAudioCap is exactly 1.
    p.fCaptureAudio = s.DisableAudioCap != 1 ? -1 : 0;
    p.wNumAudioRequested = kNumAudioRequested;
    p.fLimitEnabled = motionRecordSelected && s.MotionRecordingDuration > 0 ? -1 : 0;
    // A negative duration is clamped to 0 before the unsigned conversion.
    p.wTimeLimit = std::uint32_t(std::max(0, s.MotionRecordingDuration));
    p.wStepCaptureAverageFrames = kStepCaptureAverageFrames;
    p.dwAudioBufferSize = std::uint32_t(s.AudioBufferSize);
    p.AVStreamMaster = std::uint32_t(s.AVStreamMaster);
    return p;
}

QString recordingTitle(bool bottomPanelHidden)
{
    return bottomPanelHidden ? recordingtext::kTitleEsc : recordingtext::kTitle;
}

PictureName nextVideoName(const SettingsModel& s, int32_t& counter, const QDateTime& now, const NameTaken& taken)
{
    const QString folder = s.MotionRecordMode != 0 ? s.MotionRecordingPath : s.VideoPath;
    const int option = s.SaveFileNameOptions;
    // Date-time and counter names use the bare default filename; any other option adds the device
    // number and "Video", so "cam" on device 0 becomes "cam0Video".
    const QString namePart = option == kNameDateTime || option == kNameCounter
                                 ? s.DefaultFilename
                                 : s.DefaultFilename + QString::number(s.CaptureDevice) + "Video";
    const bool counterNamed = option == kNameCounter;
    const auto build = [&](int32_t& c) {
        return folder + "/" + namePart + fileNameStamp(s, counterNamed, c, now) + ".avi";
    };
    PictureName name;
    name.numbered = counterNamed;
    // Counter names search the ring bounded by MaxSaveLimit and advance the counter. Other names
    // start from one built path and take the first free variant of it.
    name.path = counterNamed ? firstFreeCounterName(counter, s.MaxSaveLimit, build, taken)
                             : firstFreePath(build(counter), taken);
    return name;
}

FlashStep recordFlashTick(const SettingsModel& s, bool markShown, double recordTicks)
{
    FlashStep step;
    step.recordTicks = recordTicks;
    // Counting happens only for a motion recording with multiple records while the mark is shown;
    // otherwise the ticks pass through unchanged.
    if (s.MotionRecordMode == 0 || s.MultipleMotionRecords == 0 || !markShown)
        return step;
    step.recordTicks += 1;
    // Strictly greater: with a duration of 10, the eleventh counted tick from 0 stops the
    // recording and resets the count.
    if (step.recordTicks > s.MotionRecordingDuration) {
        step.recordTicks = 0;
        step.stopAndRearm = true;
    }
    return step;
}

std::optional<QString> recordingStartNotice(const platform::capdriver::CaptureParms& parms,
                                            const platform::capdriver::SequenceStatus& status)
{
    // A notice comes only when sound was asked for and the sequence has none.
    if (parms.fCaptureAudio == 0 || status.hasAudio)
        return std::nullopt;
    return QString(recordingtext::kNoSound);
}

QString recordingEndedNotice(const platform::capdriver::SequenceStatus& status)
{
    if (status.framesRepeated == 0 && status.framesSkipped == 0)
        return recordingtext::kEnded;
    // For example, 2 repeated and 0 skipped gives "Recording Ended" over "2 frames repeated, 0
    // skipped".
    return QStringLiteral("%1\n%2 frames repeated, %3 skipped")
        .arg(recordingtext::kEnded)
        .arg(status.framesRepeated)
        .arg(status.framesSkipped);
}

QString recordingBrokeOffNotice(int code)
{
    switch (code) {
    case platform::capdriver::kIndexFull: return QStringLiteral("Recording Ended: the index is full");
    case platform::capdriver::kDeviceFailed: return QStringLiteral("Recording Ended: the video device failed");
    // Any code other than the two named ones is reported as a disk failure.
    default: return QStringLiteral("Recording Ended: the disk is full or cannot be written");
    }
}
