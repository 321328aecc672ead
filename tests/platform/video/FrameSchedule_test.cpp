// Which slots a device's frames fill: every frame once while the device keeps the
// recording's rate, whatever its jitter; repeats and skips only for a real
// difference of rates, a stall or frames the device lost.
#include "platform/video/FrameSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::video::FrameSchedule;

namespace {

struct RateCase {
    const char* name;
    double recordingFps;
    double deviceFps;
    int frames;
    int jitterUs;     // each capture time moves by up to this much, either way
    int lostEvery;    // every n-th frame never reaches the recorder (0: none)
    int lateAt;       // frame delivered late once (0: none) ...
    int lateUs;       // ... by this much, the ones after it on time again
    qint64 written, repeated, skipped;
    qint64 tolerance;  // of repeated and skipped, for rates that do not divide evenly
};

class FrameRates : public ::testing::TestWithParam<RateCase> {};

}  // namespace

TEST_P(FrameRates, EachFrameOnceUnlessTheRatesDiffer)
{
    const RateCase c = GetParam();
    FrameSchedule schedule(qint64(std::llround(1e6 / c.recordingFps)));
    const double devicePeriodUs = 1e6 / c.deviceFps;
    const qint64 startUs = 5'000'000'000;  // the device's clock does not start at 0
    qint64 lastSlot = -1;
    for (int k = 0; k < c.frames; ++k) {
        if (c.lostEvery > 0 && k % c.lostEvery == c.lostEvery - 1)
            continue;
        // A fixed pattern of jitter: early, late, on time.
        const int jitter = (k % 3 == 0 ? -1 : k % 3 == 1 ? 1 : 0) * c.jitterUs;
        const int late = k == c.lateAt && c.lateAt > 0 ? c.lateUs : 0;
        const qint64 at = startUs + qint64(std::llround(k * devicePeriodUs)) + jitter + late;
        const FrameSchedule::Step step = schedule.place(quint64(k) + 100, at);
        if (step.write) {
            EXPECT_EQ(step.slot, lastSlot + 1 + step.repeats) << "frame " << k << " out of order";
            lastSlot = step.slot;
        }
    }
    EXPECT_NEAR(double(schedule.written()), double(c.written), double(c.tolerance));
    EXPECT_NEAR(double(schedule.repeated()), double(c.repeated), double(c.tolerance));
    EXPECT_NEAR(double(schedule.skipped()), double(c.skipped), double(c.tolerance));
    EXPECT_EQ(schedule.slotCount(), schedule.written() + schedule.repeated());
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameRates,
    ::testing::Values(
        // The emulated camera's 783 frames at 30 a second, with a third of a period of jitter.
        RateCase{"sameRateWithJitter", 30, 30, 783, 11000, 0, 0, 0, 783, 0, 0, 0},
        // Two clocks of nearly the same rate never beat against each other.
        RateCase{"nearlyTheSameRate", 30, 30.02, 783, 5000, 0, 0, 0, 783, 0, 0, 0},
        // One frame a period and a bit late, the ones after on time: still each once.
        RateCase{"oneLateFrame", 30, 30, 300, 0, 0, 50, 40000, 300, 0, 0, 0},
        // A 30 a second camera recorded at 25: one frame in six is left out.
        RateCase{"fasterDevice", 25, 30, 300, 3000, 0, 0, 0, 250, 0, 50, 2},
        // A camera that slowed to 15 a second (dark scene) at 30: each frame twice.
        RateCase{"slowerDevice", 30, 15, 150, 3000, 0, 0, 0, 150, 149, 0, 1},
        // Every tenth frame lost on the way: its slot shows the frame before.
        RateCase{"lostFrames", 30, 30, 300, 3000, 10, 0, 0, 270, 29, 29, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameSchedule, DriversThatDoNotCountAndStallsAtTheEnd)
{
    FrameSchedule schedule(40000);
    // A driver that numbers every frame 0: each is taken as the next one.
    EXPECT_EQ(schedule.place(0, 1000000).slot, 0);
    EXPECT_EQ(schedule.place(0, 1040000).slot, 1);
    EXPECT_EQ(schedule.place(0, 1081000).slot, 2);
    EXPECT_EQ(schedule.skipped(), 0);
    // Within a period and a half after slot 3 began nothing is filled yet ...
    EXPECT_EQ(schedule.fillUntil(1120000 + 59000), 0);
    // ... after it the slots show the last frame again.
    EXPECT_EQ(schedule.fillUntil(1120000 + 61000), 1);
    EXPECT_EQ(schedule.slotCount(), 4);
    EXPECT_EQ(schedule.repeated(), 1);
    // The frame that comes at last takes the slot of its time.
    const FrameSchedule::Step late = schedule.place(0, 1240000);
    EXPECT_EQ(late.repeats, 2);
    EXPECT_EQ(late.slot, 6);
}
