// The recorder against a machine that holds it up: a writing side that is slow for
// a moment (a disk query that hangs, an encoder's slow start) must not cost a frame,
// a taking thread held up briefly still gets every frame the device keeps, and only
// a long stall repeats and skips frames. Every file keeps the recording's full
// length in picture and sound.
#include "AviProbe.h"
#include "Sandbox.h"
#include "platform/capdriver/CaptureSequence.h"
#include "platform/capdriver/FrameSlot.h"
#include "platform/video/VideoRecording.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace platform::capdriver;

namespace {

constexpr int kFramesPerSecond = 25;
constexpr int kSeconds = 2;

struct StallCase {
    const char* name;
    int slowFrameCall;  // the call of the picture source that is slow (0: none)
    int frameStallMs;
    int diskStallMs;  // every free-space query takes this long
    bool repeats;
};

class SequenceStalls : public ::testing::TestWithParam<StallCase> {};

}  // namespace

TEST_P(SequenceStalls, OnlyALongStallRepeatsFramesAndTheFileKeepsItsLength)
{
    const StallCase c = GetParam();
    Sandbox box;
    // The stalls stand in for a slow device and a slow disk; they are the very
    // delays the recorder has to ride out, not waits of the test.
    auto factory = platform::video::makeAviSequencerFactory([&c](const QString&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.diskStallMs));
        return qint64(1) << 40;
    });
    std::unique_ptr<CaptureSequencer> sequence = factory->make();

    QImage picture(160, 120, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    std::atomic<int> calls{0};
    SequenceRequest request;
    request.path = box.root() + "/stall.avi";
    request.parms.dwRequestMicroSecPerFrame = 1000000 / kFramesPerSecond;
    request.parms.wPercentDropForError = 100;
    request.parms.fCaptureAudio = -1;
    request.parms.fLimitEnabled = -1;
    request.parms.wTimeLimit = kSeconds;
    request.compression.codec = VideoCompression::Codec::MotionJpeg;
    request.audioSource = AudioSource::Synthetic;
    request.audioFormat = WaveFormat::pcm(22050, 16, 2);
    // A camera at the recording's rate: frame n is captured n - 1 periods after the
    // start, and the newest FrameSlot::kKept of them wait for the taker.
    const auto began = std::chrono::steady_clock::now();
    const auto sinceEpoch = [](auto t) {
        return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
    };
    request.frames = [&](quint64 after, qint64 periodUs, std::chrono::milliseconds wait) {
        if (++calls == c.slowFrameCall)
            std::this_thread::sleep_for(std::chrono::milliseconds(c.frameStallMs));
        const std::chrono::microseconds period(periodUs);
        const auto now = std::chrono::steady_clock::now();
        auto delivered = quint64((now - began) / period) + 1;
        if (delivered <= after) {
            const auto due = began + period * qint64(after);
            if (due > now + wait) {
                std::this_thread::sleep_for(wait);
                return DeviceFrame{};
            }
            std::this_thread::sleep_until(due);
            delivered = after + 1;
        }
        const quint64 oldestKept = delivered >= FrameSlot::kKept ? delivered + 1 - FrameSlot::kKept : 1;
        const quint64 n = std::max<quint64>(after + 1, oldestKept);
        return DeviceFrame{picture, n, sinceEpoch(began + period * qint64(n - 1)), false};
    };

    ASSERT_TRUE(sequence->start(request).ok);
    SequenceStatus status;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(status = sequence->status()).running; }, 20000))
        << "the recording did not end";
    sequence->stop();
    status = sequence->status();
    EXPECT_TRUE(status.result.ok) << status.result.reason.toStdString();
    EXPECT_EQ(status.framesWritten + status.framesRepeated, kSeconds * kFramesPerSecond);
    if (c.repeats) {
        EXPECT_GT(status.framesRepeated, 0);
        EXPECT_GT(status.framesSkipped, 0);
    } else {
        EXPECT_EQ(status.framesRepeated, 0);
        EXPECT_EQ(status.framesSkipped, 0);
    }
    // 22050 Hz, 16 bits, stereo: 88200 bytes a second.
    EXPECT_EQ(status.audioBytes, kSeconds * 88200);

    const AviInfo info = probeAvi(request.path);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_NEAR(info.seconds, double(kSeconds), 0.05);
    EXPECT_EQ(info.audioBytes, kSeconds * 88200);
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, SequenceStalls,
    ::testing::Values(StallCase{"none", 0, 0, 0, false},
                      // The free space is asked once a second, on the writing side.
                      StallCase{"slowDiskQuery", 0, 0, 400, false},
                      // Two frame periods late: the frames kept meanwhile are all taken.
                      StallCase{"takerLateBriefly", 5, 80, 0, false},
                      // Far behind, frames are lost: their slots repeat the frame before.
                      StallCase{"takerLateLong", 5, 700, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });
