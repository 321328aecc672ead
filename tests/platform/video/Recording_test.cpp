/*
 * Records from a connected capture device into AVI files through the cap* calls of a
 * CaptureSystem, then checks the results with probeAvi, ffmpeg and the file system. Most tests
 * connect a device, name a file, start a sequence with CaptureParms, wait for the recorder to end
 * and read the SequenceStatus it leaves. They then probe the file for its codec, rate, length,
 * size and sound streams. The settings come from TOLVEX_ environment variables, which a test sets,
 * reloads and unsets. Full disks are simulated in two ways: a sequencer factory given a function
 * that reports free space, or a FileSizeLimitScope that caps how large a file may grow.
 */
#include "RecordingSupport.h"
#include <chrono>
#include <unistd.h>
#include <fcntl.h>
#include <thread>
#include <functional>
#include <QElapsedTimer>
#include <sys/stat.h>

#include "FakeV4l2Io.h"
#include "FullDisk.h"
#include "ModalAnswer.h"

#include <QDir>

#include <atomic>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <QComboBox>
#include <QPushButton>

using namespace rectest;

namespace {

// Pairs a codec chosen in the compression dialog with the codec name that probeAvi reports for
// files recorded with it.
struct CodecCase {
    VideoCompression::Codec codec;
    const char* ffmpegName;
};

class RecordingCodecs : public RecordingTest, public ::testing::WithParamInterface<CodecCase> {};

// Closes the modal dialog that opens next with the named button, after choosing a codec.
void answerCompressionDialog(const char* button, int codecIndex = -1,
                             std::source_location where = std::source_location::current())
{
    // The lambda runs when the next modal dialog opens, so it must be armed before the call that
    // opens the dialog. It checks the title, selects codecIndex in codecBox unless it is -1, and
    // clicks the button found by object name. where makes failures point at the calling test.
    answerNextModal([=](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Video Compression");
        if (codecIndex >= 0)
            dialog->findChild<QComboBox*>("codecBox")->setCurrentIndex(codecIndex);
        dialog->findChild<QPushButton*>(button)->click();
    }, where);
}

}  // namespace

TEST_P(RecordingCodecs, TwoSecondsAt25GiveAnUprightFileOfRealLength)
{
    const CodecCase c = GetParam();
    const CaptureHandle h = connected();
    // The Codec enum's value is used directly as the index in the dialog's codec box.
    answerCompressionDialog("okButton", int(c.codec));
    ASSERT_TRUE(cap().capDlgVideoCompression(h));
    const QString path = file("two.avi");
    startRecording(h, path, parms(25, 2));
    const SequenceStatus status = waitForEnd(h);
    EXPECT_TRUE(status.result.ok) << status.result.reason.toStdString();
    // 2 s at 25 frames a second is 50 slots, each one either written or repeated.
    EXPECT_EQ(status.framesWritten + status.framesRepeated, 50);
    EXPECT_FALSE(status.hasAudio);

    const AviInfo info = probeAvi(path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.videoCodec, c.ffmpegName);
    EXPECT_DOUBLE_EQ(info.fps, 25.0);
    // The file's length may differ from the 2 s asked for by up to half a second.
    EXPECT_NEAR(info.seconds, 2.0, 0.5);
    EXPECT_EQ(info.size, QSize(160, 120));
    EXPECT_EQ(info.audioStreams, 0);
    // The first frame of the file must not be upside down.
    expectUpright(info.firstFrame);
}

INSTANTIATE_TEST_SUITE_P(Codecs, RecordingCodecs,
                         ::testing::Values(CodecCase{VideoCompression::Codec::Uncompressed, "rawvideo"},
                                           CodecCase{VideoCompression::Codec::MotionJpeg, "mjpeg"},
                                           CodecCase{VideoCompression::Codec::Mpeg4, "mpeg4"}),
                         [](const auto& info) { return std::string(info.param.ffmpegName); });

TEST_F(RecordingTest, StopEndsWithACompleteFileAsLongAsTheRecording)
{
    const CaptureHandle h = connected();
    const QString path = file("stopped.avi");
    startRecording(h, path, parms(40, 0));
    SequenceStatus status;
    // With no time limit set the recording runs until it is stopped. The test waits up to 5 s for
    // 30 written frames.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cap().capGetStatus(h, status) && status.framesWritten >= 30; }, 5000));
    EXPECT_TRUE(status.running);
    // While recording, grabs show what is written.
    EXPECT_TRUE(cap().capGrabFrameNoStop(h));
    // The stop ends the taking at once; the file is finished on the recorder's thread.
    ASSERT_TRUE(cap().capCaptureStop(h));
    status = waitForEnd(h);
    EXPECT_TRUE(status.result.ok);
    // Every frame period the recording ran is in the file: the frames written and the
    // slots skipped while the recorder was behind, however busy the machine was.
    const double seconds = double(status.framesWritten + status.framesRepeated) / 40.0;

    const AviInfo info = probeAvi(path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_DOUBLE_EQ(info.fps, 40.0);
    EXPECT_NEAR(info.seconds, seconds, 1.5 / 40.0);
    EXPECT_EQ(info.videoCodec, "mjpeg");
}

TEST_F(RecordingTest, SyntheticSoundGivesOnePcmStreamInTheChosenFormat)
{
    qputenv("TOLVEX_AUDIO", "synthetic");
    const struct {
        WaveFormat format;
        const char* codec;
    } cases[] = {{WaveFormat::pcm(11025, 8, 1), "pcm_u8"}, {WaveFormat::pcm(22050, 16, 2), "pcm_s16le"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.description().toStdString());
        const CaptureHandle h = connected();
        ASSERT_TRUE(cap().capSetAudioFormat(h, c.format));
        const QString path = file(QString("sound%1.avi").arg(c.format.samplesPerSec));
        startRecording(h, path, parms(25, 1, true));
        const SequenceStatus status = waitForEnd(h);
        EXPECT_TRUE(status.hasAudio);
        // One second of recording carries exactly one second of sound, avgBytesPerSec; for example
        // 11025 × 1 byte × 1 channel = 11025 bytes.
        EXPECT_EQ(status.audioBytes, qint64(c.format.avgBytesPerSec));
        cap().capDriverDisconnect(h);

        const AviInfo info = probeAvi(path);
        ASSERT_TRUE(info.ok) << info.error.toStdString();
        EXPECT_EQ(info.audioStreams, 1);
        EXPECT_EQ(info.audioCodec, c.codec);
        EXPECT_EQ(info.sampleRate, int(c.format.samplesPerSec));
        EXPECT_EQ(info.channels, c.format.channels);
        EXPECT_EQ(info.bitsPerSample, c.format.bitsPerSample);
    }
    // Unset so that the following tests pick their own sound source.
    qunsetenv("TOLVEX_AUDIO");
}

TEST_F(RecordingTest, NoSoundWhenSwitchedOffOrWithoutADevice)
{
    for (const char* source : {"synthetic", "none", "alsa"}) {
        for (bool audio : {false, true}) {
            // All sources are run with sound off, and none and alsa with sound on; synthetic with
            // sound on is the previous test.
            if (QByteArray(source) == "synthetic" && audio)
                continue;  // the one case with sound, covered above
            SCOPED_TRACE(std::string(source) + (audio ? " with sound" : " without sound"));
            qputenv("TOLVEX_AUDIO", source);
            // reloadSettings is called after each change so that the new source is used.
            cap().reloadSettings();
            const CaptureHandle h = connected();
            const QString path = file(QString("quiet-%1-%2.avi").arg(source).arg(audio));
            startRecording(h, path, parms(25, 1, audio));
            const SequenceStatus status = waitForEnd(h);
            EXPECT_TRUE(status.result.ok);
            cap().capDriverDisconnect(h);
            const AviInfo info = probeAvi(path);
            ASSERT_TRUE(info.ok) << info.error.toStdString();
            // The test machine has no sound card: ALSA gives no stream and no failure.
            if (QByteArray(source) != "alsa" || !status.hasAudio) {
                EXPECT_EQ(info.audioStreams, 0);
            }
        }
    }
    qunsetenv("TOLVEX_AUDIO");
}

TEST_F(RecordingTest, AFullIndexEndsTheFileEarlyButWhole)
{
    const CaptureHandle h = connected();
    CaptureParms p = parms(25, 0);
    // An index of 10 entries ends the recording after 10 slots, 10 / 25 = 0.4 s, and the result is
    // reported as a failure.
    p.dwIndexSize = 10;
    const QString path = file("index.avi");
    startRecording(h, path, p);
    const SequenceStatus status = waitForEnd(h);
    EXPECT_FALSE(status.result.ok);
    EXPECT_EQ(status.framesWritten + status.framesRepeated, 10);
    const AviInfo info = probeAvi(path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_NEAR(info.seconds, 0.4, 0.05);
}

TEST_F(RecordingTest, CaptureFileNeedsAWritableFolder)
{
    const CaptureHandle h = connected();
    // A folder that does not exist, and handle 0, are both refused.
    EXPECT_FALSE(cap().capFileSetCaptureFile(h, file("missing/a.avi")));
    EXPECT_FALSE(cap().capFileSetCaptureFile(0, file("a.avi")));
    // No file named: no sequence, no file.
    ASSERT_TRUE(cap().capCaptureSetSetup(h, parms(25, 1)));
    // Without a capture file the sequence does not start, and the sandbox stays empty.
    EXPECT_FALSE(cap().capCaptureSequence(h));
    EXPECT_TRUE(QDir(box.root()).entryList(QDir::Files).isEmpty());
}

TEST_F(RecordingTest, SaveAsOntoTheCaptureFileKeepsItAndElsewhereCopiesIt)
{
    const CaptureHandle h = connected();
    const QString path = file("own.avi");
    startRecording(h, path, parms(25, 1));
    waitForEnd(h);
    const qint64 size = QFileInfo(path).size();
    ASSERT_GT(size, 0);
    // Saving onto the capture file itself, even under a path through "/./", leaves it as it is
    // instead of copying it onto itself.
    EXPECT_TRUE(cap().capFileSaveAs(h, path));
    EXPECT_TRUE(cap().capFileSaveAs(h, box.root() + "/./own.avi"));
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_TRUE(probeAvi(path).ok);

    EXPECT_TRUE(cap().capFileSaveAs(h, file("copy.avi")));
    EXPECT_EQ(QFileInfo(file("copy.avi")).size(), size);
    // Copying into a folder that does not exist fails.
    EXPECT_FALSE(cap().capFileSaveAs(h, file("missing/copy.avi")));
    // A copy is a new file: a file at its name is never replaced.
    QFile other(file("other.avi"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone's video");
    other.close();
    EXPECT_FALSE(cap().capFileSaveAs(h, file("other.avi")));
    QFile kept(file("other.avi"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "someone's video");
}

// The recorder makes its file as a new one: whatever has the name already (a
// video, a pipe, a link) is never opened nor changed; a pipe is not waited on.
// The recording does not start, and the program stays responsive.
TEST_F(RecordingTest, ARecordingNeverOpensWhatHasItsName)
{
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
    } rows[] = {
        {"a video",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("earlier video");
         }},
        {"a pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        {"a link", [](const QString& p) { ASSERT_TRUE(QFile::link(p + ".target", p)); }},
    };
    const CaptureHandle h = connected();
    int n = 0;
    for (const auto& r : rows) {
        // Names like Cam00000.avi: the row number padded to five digits, so each row has a fresh
        // name.
        const QString path = file(QStringLiteral("Cam%1.avi").arg(n++, 5, 10, QChar('0')));
        r.make(path);
        QFileInfo before(path);
        // Only a regular file has a size to compare afterwards. The pipe, and the link whose
        // target is missing, get -1.
        const qint64 size = before.isFile() ? before.size() : -1;
        // A recorder that waits on the pipe is let go after 5 s (its bytes drained), so
        // the case fails instead of hanging.
        std::atomic<bool> done = false;
        // The helper thread checks done every 100 ms for up to 5 s. Only for the pipe does it then
        // open the read end, which lets a writer blocked on opening it go on, and read until the
        // writer closes.
        std::thread release([&] {
            for (int i = 0; i < 50 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (done || QString(r.what) != "a pipe")
                return;
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            char sink[4096];
            while (fd >= 0 && ::read(fd, sink, sizeof sink) > 0) {
            }
            ::close(fd);
        });
        QElapsedTimer took;
        took.start();
        // Naming the file is accepted in all three cases; the refusal must come at the start of
        // the sequence or in its result.
        ASSERT_TRUE(cap().capFileSetCaptureFile(h, path));
        ASSERT_TRUE(cap().capCaptureSetSetup(h, parms(25, 1)));
        const bool started = cap().capCaptureSequence(h);
        if (started)
            waitForEnd(h);
        // done is set before join so that the helper stops waiting.
        done = true;
        release.join();
        SequenceStatus status;
        cap().capGetStatus(h, status);
        // Either the sequence did not start, or it ended without success.
        EXPECT_FALSE(started && status.result.ok) << r.what;
        EXPECT_LT(took.elapsed(), 5000) << r.what << ": the recorder waited";
        struct stat info {};
        // lstat, not stat, examines the link itself instead of its target.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << r.what;
        EXPECT_EQ(S_ISFIFO(info.st_mode), QString(r.what) == "a pipe");
        EXPECT_EQ(S_ISLNK(info.st_mode), QString(r.what) == "a link");
        if (size >= 0) {
            EXPECT_EQ(QFileInfo(path).size(), size) << r.what;
        }
        // Following the link would have created its target file.
        EXPECT_FALSE(QFileInfo::exists(path + ".target")) << "the link was followed";
    }
}

TEST_F(RecordingTest, DisconnectWhileRecordingCompletesTheFile)
{
    const CaptureHandle h = connected();
    const QString path = file("cut.avi");
    startRecording(h, path, parms(25, 0));
    SequenceStatus status;
    // The test waits up to 5 s for 5 written frames before pulling the device.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cap().capGetStatus(h, status) && status.framesWritten >= 5; }, 5000));
    // The device is released at once; the file is finished on the recorder's thread.
    EXPECT_TRUE(cap().capDriverDisconnect(h));
    // Up to 10 s are allowed for the recorder's thread to finish the file after the device is
    // gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cap().capGetStatus(h, status) && !status.running; }, 10000));
    const AviInfo info = probeAvi(path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_GT(info.seconds, 0.1);
}

TEST_F(RecordingTest, CompressionChoiceLastsPerDeviceAndCancelKeepsTheOld)
{
    CaptureHandle h = connected();
    answerCompressionDialog("okButton", 2);
    ASSERT_TRUE(cap().capDlgVideoCompression(h));
    answerCompressionDialog("cancelButton", 0);
    ASSERT_TRUE(cap().capDlgVideoCompression(h));
    cap().capDriverDisconnect(h);
    // A new window on the same device records with the kept choice.
    h = connected();
    startRecording(h, file("kept.avi"), parms(25, 1));
    waitForEnd(h);
    EXPECT_EQ(probeAvi(file("kept.avi")).videoCodec, "mpeg4");
    // Handle 0 opens no dialog and returns false.
    EXPECT_FALSE(cap().capDlgVideoCompression(0));
}

TEST_F(RecordingTest, AudioFormatsAndTheirRecord)
{
    qputenv("TOLVEX_AUDIO", "synthetic");
    cap().reloadSettings();
    CaptureHandle h = connected();
    const QList<WaveFormat> formats = cap().capAudioFormats(h);
    // The synthetic source offers 20 formats, and the size of a format record is 18 bytes, the
    // same as toRecord produces.
    EXPECT_EQ(formats.size(), 20);
    EXPECT_EQ(cap().capGetAudioFormatSize(h), 18);
    WaveFormat f;
    ASSERT_TRUE(cap().capGetAudioFormat(h, f));
    EXPECT_EQ(f, WaveFormat::pcm(11025, 8, 1));
    const WaveFormat chosen = WaveFormat::pcm(44100, 16, 2);
    ASSERT_TRUE(cap().capSetAudioFormat(h, chosen));
    WaveFormat odd = chosen;
    odd.samplesPerSec = 12345;
    // A rate that is not among the offered formats is refused.
    EXPECT_FALSE(cap().capSetAudioFormat(h, odd));
    cap().capDriverDisconnect(h);
    // The chosen format is still set after a reconnect to the same device.
    h = connected();
    ASSERT_TRUE(cap().capGetAudioFormat(h, f));
    EXPECT_EQ(f, chosen);

    const QByteArray record = chosen.toRecord();
    ASSERT_EQ(record.size(), 18);
    EXPECT_EQ(WaveFormat::fromRecord(record), chosen);
    // fromRecord rejects a record that is one byte short.
    EXPECT_EQ(WaveFormat::fromRecord(record.left(17)), std::nullopt);
    EXPECT_EQ(chosen.description(), "44.100 kHz, 16 Bit, Stereo");

    qputenv("TOLVEX_AUDIO", "none");
    cap().reloadSettings();
    // With no sound source the list is empty and no format can be set; handle 0 gives an empty
    // list and a size of 0.
    EXPECT_TRUE(cap().capAudioFormats(h).isEmpty());
    EXPECT_FALSE(cap().capSetAudioFormat(h, chosen));
    EXPECT_TRUE(cap().capAudioFormats(0).isEmpty());
    EXPECT_EQ(cap().capGetAudioFormatSize(0), 0);
    qunsetenv("TOLVEX_AUDIO");
}

TEST_F(RecordingTest, AnUnpluggedCameraEndsTheRecordingWithAPlayableFile)
{
    qputenv("TOLVEX_CAPTURE_DRIVERS", "v4l2");
    auto io = std::make_shared<FakeV4l2Io>();
    FakeV4l2Io::Node node;
    node.path = "/dev/video0";
    node.sizes = {QSize(160, 120)};
    io->addNode(node);
    // A second CaptureSystem on a fake V4L2 layer with a single 160 x 120 node, so the test can
    // unplug it.
    CaptureSystem camera(nullptr, io);
    camera.setSequencerFactory(platform::video::makeAviSequencerFactory());
    const CaptureHandle h = camera.capCreateCaptureWindowA("VykTolvex", kWsChild, 0, 0, 160, 120, &parent, 0);
    ASSERT_TRUE(camera.capDriverConnect(h, 0));
    const QString path = file("unplugged.avi");
    ASSERT_TRUE(camera.capFileSetCaptureFile(h, path));
    ASSERT_TRUE(camera.capCaptureSetSetup(h, parms(25, 0)));
    ASSERT_TRUE(camera.capCaptureSequence(h));
    SequenceStatus status;
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera.capGetStatus(h, status) && status.framesWritten >= 5; }, 5000));
    // Unplugging mid-recording ends the sequence with kDeviceFailed, yet the frames taken so far
    // form a playable file longer than 0.1 s.
    io->unplug("/dev/video0");
    EXPECT_TRUE(QTest::qWaitFor([&] { return camera.capGetStatus(h, status) && !status.running; }, 5000));
    EXPECT_FALSE(status.result.ok);
    EXPECT_EQ(status.result.code, kDeviceFailed);
    const AviInfo info = probeAvi(path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.size, QSize(160, 120));
    EXPECT_GT(info.seconds, 0.1);
}

TEST_F(RecordingTest, ANearlyFullDiskEndsTheRecordingWithAPlayableFile)
{
    std::atomic<int> asked{0};
    // The disk is asked once a second: room at the first second, only the reserve at the second.
    cap().setSequencerFactory(platform::video::makeAviSequencerFactory([&asked](const QString&) {
        // The first query reports 2^40 bytes free and each later one a byte less than
        // kDiskReserveBytes, so the recording ends at the second check, near 2 s.
        return ++asked > 1 ? platform::video::kDiskReserveBytes - 1 : qint64(1) << 40;
    }));
    const CaptureHandle h = connected();
    const QString path = file("full.avi");
    startRecording(h, path, parms(25, 0));
    const SequenceStatus status = waitForEnd(h);
    EXPECT_FALSE(status.result.ok);
    EXPECT_EQ(status.result.code, kWriteFailed);
    const AviInfo info = probeAvi(path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_NEAR(info.seconds, 2.0, 0.2);
}

TEST_F(RecordingTest, AnOddSizedDeviceIsRecordedUncompressedAtItsOwnSize)
{
    // The synthetic device offers only 321 x 241. Uncompressed keeps that size, while Motion JPEG
    // gives 320 x 240.
    qputenv("TOLVEX_SYNTH_SIZES", "321x241");
    qputenv("TOLVEX_SYNTH_FORMAT", "321x241");
    const struct {
        int codecIndex;
        QSize size;
    } cases[] = {{int(VideoCompression::Codec::Uncompressed), {321, 241}},
                 {int(VideoCompression::Codec::MotionJpeg), {320, 240}}};
    const CaptureHandle h = connected();
    for (const auto& c : cases) {
        answerCompressionDialog("okButton", c.codecIndex);
        ASSERT_TRUE(cap().capDlgVideoCompression(h));
        const QString path = file(QStringLiteral("odd%1.avi").arg(c.codecIndex));
        startRecording(h, path, parms(25, 1));
        const SequenceStatus status = waitForEnd(h);
        EXPECT_TRUE(status.result.ok) << status.result.reason.toStdString();
        const AviInfo info = probeAvi(path);
        ASSERT_TRUE(info.ok) << info.error.toStdString();
        EXPECT_EQ(info.size, c.size) << c.codecIndex;
        expectUpright(info.firstFrame);
    }
    qunsetenv("TOLVEX_SYNTH_SIZES");
}

// The reserve follows the stream: several seconds of what is written, never less
// than the fixed floor.
TEST(DiskReserve, SeveralSecondsOfTheStream)
{
    using platform::video::diskReserveFor;
    using platform::video::kDiskReserveBytes;
    // With no stream at all, the reserve is the fixed floor.
    EXPECT_EQ(diskReserveFor(0, 0), kDiskReserveBytes);
    EXPECT_EQ(diskReserveFor(100000, 1000000), kDiskReserveBytes);  // a slow stream: the floor
    // Uncompressed 640 x 480 at 25 frames a second: 23 MB a second.
    const qint64 perSecond = qint64(640) * 480 * 3 * 25;
    // perSecond is 640 × 480 × 3 × 25 = 23,040,000 bytes; its reserve is kDiskReserveSeconds of
    // it, more than three seconds' worth.
    EXPECT_EQ(diskReserveFor(perSecond, 1000000), perSecond * platform::video::kDiskReserveSeconds);
    EXPECT_GT(diskReserveFor(perSecond, 1000000), 3 * perSecond);
}

// A disk with room for only a second of an uncompressed 640 x 480 stream (more than
// the fixed floor) ends the recording while its index still fits.
TEST_F(RecordingTest, AFastStreamStopsWhileSecondsOfItStillFit)
{
    qputenv("TOLVEX_SYNTH_FORMAT", "640x480");
    const qint64 perSecond = qint64(640) * 480 * 3 * 25;
    // Free space is one second of the stream plus the floor. Since a second of this stream exceeds
    // the floor, that is below its reserve of over three seconds, and the recording must end near
    // 1 s of the 3 asked for.
    cap().setSequencerFactory(platform::video::makeAviSequencerFactory([perSecond](const QString&) {
        return perSecond + platform::video::kDiskReserveBytes;
    }));
    const CaptureHandle h = connected();
    answerCompressionDialog("okButton", int(VideoCompression::Codec::Uncompressed));
    ASSERT_TRUE(cap().capDlgVideoCompression(h));
    const QString path = file("fast.avi");
    startRecording(h, path, parms(25, 3));
    // Uncompressed 640 x 480 writes slowly, so up to 20 s are allowed for the end.
    const SequenceStatus status = waitForEnd(h, 20000);
    EXPECT_FALSE(status.result.ok);
    EXPECT_EQ(status.result.code, kWriteFailed);
    const AviInfo info = probeAvi(path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_NEAR(info.seconds, 1.0, 0.3);
}

namespace {

// What `ffmpeg -v error -i path -f null -` says about a file: empty when every
// packet decodes.
QString ffmpegDecodeErrors(const QString& path)
{
    QProcess ffmpeg;
    // -v error leaves only errors on stderr, and -f null - decodes every packet without writing
    // output. -nostdin keeps ffmpeg from reading the test's input.
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
    // A run longer than 60 s is killed and reported as text, so the comparison with "" fails.
    if (!ffmpeg.waitForFinished(60000)) {
        ffmpeg.kill();
        ffmpeg.waitForFinished();
        return "ffmpeg did not finish";
    }
    const QString errors = QString::fromUtf8(ffmpeg.readAllStandardError());
    // A nonzero exit appends its code, so a failed run never reads as empty.
    return ffmpeg.exitCode() == 0 ? errors : errors + " (exit " + QString::number(ffmpeg.exitCode()) + ")";
}

class FullDiskCodecs : public RecordingTest, public ::testing::WithParamInterface<CodecCase> {};

}  // namespace

// A write that fails on a full disk still closes the file: it is cut after its last
// whole chunk and gets its index, so players read its length and every frame decodes.
TEST_P(FullDiskCodecs, AFailedWriteStillClosesAPlayableFile)
{
    const CodecCase c = GetParam();
    const CaptureHandle h = connected();
    answerCompressionDialog("okButton", int(c.codec));
    ASSERT_TRUE(cap().capDlgVideoCompression(h));
    const QString path = file("full.avi");
    SequenceStatus status;
    {
        // Inside this scope the file may grow to 400 KiB; the scope ends before the file is
        // probed.
        FileSizeLimitScope fullDisk(400 * 1024);
        startRecording(h, path, parms(25, 0));
        status = waitForEnd(h, 30000);
    }
    EXPECT_FALSE(status.result.ok);
    EXPECT_EQ(status.result.code, kWriteFailed);
    EXPECT_GT(status.framesWritten, 0);
    const AviInfo info = probeAvi(path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_GT(info.seconds, 0.0);
    // The cut after the last whole chunk, plus the index, still fits within the limit.
    EXPECT_LE(QFileInfo(path).size(), 400 * 1024);
    EXPECT_EQ(ffmpegDecodeErrors(path), "");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Offset 4 holds the RIFF size; all 0xFF there is the open size that an unfinished recording
    // leaves.
    EXPECT_NE(bytes.mid(4, 4), QByteArray(4, '\xff')) << "the RIFF size is written";
    EXPECT_TRUE(bytes.contains("idx1"));
}

INSTANTIATE_TEST_SUITE_P(Codecs, FullDiskCodecs,
                         ::testing::Values(CodecCase{VideoCompression::Codec::Uncompressed, "rawvideo"},
                                           CodecCase{VideoCompression::Codec::MotionJpeg, "mjpeg"}),
                         [](const auto& info) { return std::string(info.param.ffmpegName); });

// A recording on a disk that holds not even its first frame leaves no empty file
// and says why.
TEST_F(RecordingTest, ARecordingThatHoldsNoFrameIsRemovedAndSaysWhy)
{
    const CaptureHandle h = connected();
    const QString path = file("nothing.avi");
    SequenceStatus status;
    {
        // A limit of 0 means not even the first frame can be written.
        FileSizeLimitScope fullDisk(0);
        startRecording(h, path, parms(25, 0));
        status = waitForEnd(h, 30000);
    }
    EXPECT_FALSE(status.result.ok);
    EXPECT_EQ(status.result.code, kWriteFailed);
    EXPECT_TRUE(status.result.reason.contains("disk is full")) << status.result.reason.toStdString();
    // With no frame written, the file is removed, not left empty.
    EXPECT_FALSE(QFileInfo::exists(path));
}
