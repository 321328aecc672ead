/*
 * Unit tests of the recording helpers: the frame period, capture parameters built from
 * SettingsModel, the recording title, video file naming with its shared counter and taken names,
 * the flash-tick count that ends motion recordings, and the start and end notices.
 * recordingSettings gives a fixed base that each case adjusts, and kNow fixes the time so
 * date-based names can be compared exactly.
 */
#include "capture/Recording.h"
#include "core/SaveModes.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Base settings: ScanRefresh 25 gives a 40000 µs frame period, and VideoPath and
// MotionRecordingPath are the two folders names are built in.
SettingsModel recordingSettings()
{
    SettingsModel s;
    s.ScanRefresh = 25;
    s.PercentDropForError = 35;
    s.BIndexSize = 324000;
    s.MotionRecordingDuration = 8;
    s.VideoPath = "/p/CamVideos";
    s.MotionRecordingPath = "/p/CamMotionRecordings";
    s.DefaultFilename = "Cam";
    s.MaxSaveLimit = 99999;
    // Expected names write the date part of kNow in this two-digit form.
    s.DateFormat = "yy-mm-dd";
    return s;
}

// The fixed moment every expected date-and-time name below is built from.
const QDateTime kNow(QDate(2026, 12, 9), QTime(8, 15, 30));

}  // namespace

TEST(RecordingLogic, FramePeriodRoundsHalvesToEven)
{
    // The period is 1,000,000 µs divided by the rate, halves rounded to even: 30 gives 33333.3 →
    // 33333, 128 gives 7812.5 → 7812. A zero or negative rate falls back to one second.
    const struct { int rate; std::uint32_t us; } cases[] = {
        {25, 40000}, {30, 33333}, {40, 25000}, {7, 142857}, {128, 7812}, {0, 1000000}, {-5, 1000000}};
    for (const auto& c : cases)
        EXPECT_EQ(microSecPerFrame(c.rate), c.us) << c.rate;
}

TEST(RecordingLogic, CaptureParametersFromTheSettings)
{
    SettingsModel s = recordingSettings();
    auto p = recordingParms(s, false);
    // These flags use -1 for on and 0 for off, as the expectations show; fYield is the reverse of
    // RecThreadYield.
    EXPECT_EQ(p.dwRequestMicroSecPerFrame, 40000u);
    EXPECT_EQ(p.wPercentDropForError, 35u);
    EXPECT_EQ(p.fYield, 1);
    EXPECT_EQ(p.dwIndexSize, 324000u);
    EXPECT_EQ(p.fCaptureAudio, -1);
    EXPECT_EQ(p.wNumAudioRequested, 10u);
    EXPECT_EQ(p.fLimitEnabled, 0);
    EXPECT_EQ(p.wTimeLimit, 8u);
    EXPECT_EQ(p.wStepCaptureAverageFrames, 5u);

    s.DisableAudioCap = 1;
    s.RecThreadYield = 1;
    p = recordingParms(s, true);
    EXPECT_EQ(p.fCaptureAudio, 0);
    EXPECT_EQ(p.fYield, 0);
    // The time limit is on only for a motion recording (second argument true) with a nonzero
    // MotionRecordingDuration.
    EXPECT_EQ(p.fLimitEnabled, -1);
    s.MotionRecordingDuration = 0;
    EXPECT_EQ(recordingParms(s, true).fLimitEnabled, 0);
}

TEST(RecordingLogic, TitleTellsAboutEscWhenTheBottomPanelIsHidden)
{
    EXPECT_EQ(recordingTitle(false), "Recording Video......");
    EXPECT_EQ(recordingTitle(true), "Recording Video... Press ESC to stop recording");
}

TEST(RecordingLogic, VideoNamesFollowThePictureNaming)
{
    // Each case: SaveFileNameOptions, MotionRecordMode, the expected path and the counter
    // afterwards. Only option 2 names by counter and advances it; motion mode chooses
    // MotionRecordingPath.
    const struct {
        int option;
        int16_t motion;
        const char* path;
        int32_t counterAfter;
    } cases[] = {
        {0, 0, "/p/CamVideos/Cam0Video26-12-09_08.15.30.avi", 42},
        {1, 0, "/p/CamVideos/Cam26-12-09_08.15.30.avi", 42},
        {2, 0, "/p/CamVideos/Cam00042.avi", 43},
        {3, 0, "/p/CamVideos/Cam0Video26-12-09_08.15.30.avi", 42},
        {0, 1, "/p/CamMotionRecordings/Cam0Video26-12-09_08.15.30.avi", 42},
        {2, 1, "/p/CamMotionRecordings/Cam00042.avi", 43},
    };
    for (const auto& c : cases) {
        SettingsModel s = recordingSettings();
        s.SaveFileNameOptions = int16_t(c.option);
        s.MotionRecordMode = c.motion;
        int32_t counter = 42;
        EXPECT_EQ(nextVideoName(s, counter, kNow).path, c.path) << c.option << " " << c.motion;
        EXPECT_EQ(counter, c.counterAfter);
    }
    SettingsModel s = recordingSettings();
    s.SaveFileNameOptions = 2;
    // With MaxSaveLimit 99999, naming 99998 brings the counter to the limit, so it wraps to 0.
    int32_t counter = 99998;
    nextVideoName(s, counter, kNow);
    EXPECT_EQ(counter, 0);
}

TEST(RecordingLogic, ADateNameNeverReplacesARecording)
{
    QTemporaryDir dir;
    SettingsModel s = recordingSettings();
    s.VideoPath = dir.path();
    int32_t counter = 0;
    const QString first = nextVideoName(s, counter, kNow).path;
    QFile(first).open(QIODevice::WriteOnly);
    // A taken date name gets a "-01" suffix instead of replacing the file.
    EXPECT_EQ(nextVideoName(s, counter, kNow).path, dir.path() + "/Cam0Video26-12-09_08.15.30-01.avi");
}

// A counter-named video never takes a name in use, a pipe's included: the counter
// moves on past it (it would otherwise replace the file, or hang the recorder on
// the pipe). Pictures and videos share the count.
TEST(RecordingLogic, ACounterNamedVideoPassesOverTakenNames)
{
    QTemporaryDir dir;
    SettingsModel s = recordingSettings();
    s.VideoPath = dir.path();
    s.SaveFileNameOptions = kNameCounter;
    QFile(dir.filePath("Cam00042.avi")).open(QIODevice::WriteOnly);
    // A named pipe counts as taken, as does the dangling link below: 42, 43 and 44 are skipped, so
    // 45 is used and the counter ends at 46.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("Cam00043.avi")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("Cam00044.avi")));
    int32_t counter = 42;
    EXPECT_EQ(nextVideoName(s, counter, kNow).path, dir.filePath("Cam00045.avi"));
    EXPECT_EQ(counter, 46);
    // A ring whose every name is taken gives no name and leaves the counter.
    s.MaxSaveLimit = 1;
    QFile(dir.filePath("Cam00000.avi")).open(QIODevice::WriteOnly);
    counter = 0;
    EXPECT_TRUE(nextVideoName(s, counter, kNow).path.isEmpty());
    EXPECT_EQ(counter, 0);
}

TEST(RecordingLogic, OnlyAMotionRecordingCountsTowardsItsEnd)
{
    SettingsModel s = recordingSettings();
    s.MotionRecordingDuration = 2;
    s.MultipleMotionRecords = 1;
    s.SaveMode = kModeMotionRecord;  // every recording sets it; it must not make a button recording end
    EXPECT_FALSE(recordFlashTick(s, true, 5).stopAndRearm);
    // Without motion-record mode the tick count passes through unchanged.
    EXPECT_EQ(recordFlashTick(s, true, 5).recordTicks, 5);

    s.MotionRecordMode = 1;
    double ticks = 0;
    QList<bool> stops;
    for (bool shown : {true, false, true, false, true}) {
        const FlashStep step = recordFlashTick(s, shown, ticks);
        ticks = step.recordTicks;
        stops << step.stopAndRearm;
    }
    // In motion mode with a duration of 2, the fifth tick stops the recording and resets the count
    // to 0.
    EXPECT_EQ(stops, QList<bool>({false, false, false, false, true}));
    EXPECT_EQ(ticks, 0);
    s.MultipleMotionRecords = 0;
    // Without MultipleMotionRecords no count ends the recording.
    EXPECT_FALSE(recordFlashTick(s, true, 99).stopAndRearm);
}

TEST(RecordingLogic, ARecordingWithoutTheSoundAskedForSaysSoOnce)
{
    using platform::capdriver::CaptureParms;
    using platform::capdriver::SequenceStatus;
    const struct {
        int fCaptureAudio;
        bool hasAudio;
        // A notice only when sound was asked for (-1) and the sequence has no audio.
        std::optional<QString> notice;
    } cases[] = {
        {-1, false, QString("Recording without sound: no sound input")},
        {-1, true, std::nullopt},
        {0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        CaptureParms parms;
        parms.fCaptureAudio = c.fCaptureAudio;
        SequenceStatus status;
        status.hasAudio = c.hasAudio;
        EXPECT_EQ(recordingStartNotice(parms, status), c.notice) << c.fCaptureAudio << c.hasAudio;
    }
}

TEST(RecordingLogic, RepeatedAndSkippedFramesReachTheEndingNotice)
{
    const struct {
        qint64 repeated, skipped;
        const char* notice;
    } cases[] = {
        {0, 0, "Recording Ended"},
        {3, 0, "Recording Ended\n3 frames repeated, 0 skipped"},
        {0, 61, "Recording Ended\n0 frames repeated, 61 skipped"},
        {125, 7, "Recording Ended\n125 frames repeated, 7 skipped"},
    };
    for (const auto& c : cases) {
        platform::capdriver::SequenceStatus status;
        status.framesWritten = 780;
        status.framesRepeated = c.repeated;
        status.framesSkipped = c.skipped;
        // The second line appears only when frames were repeated or skipped; framesWritten is not
        // part of the text.
        EXPECT_EQ(recordingEndedNotice(status), c.notice);
    }
}
