#pragma once

#include "core/SettingsModel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace automation {

// The detector's logic below the picture: the grid of sampled colours, the history
// of grid values, the thresholds and what a motion does.

// The detector's grid: cell (i, j) holds the colour sampled for column i, row j.
// Samples land in 0..10; only 0..7 are summed.
inline constexpr int kGridSize = 11;
inline constexpr int kSummedCells = 8;
using MotionGrid = std::array<std::array<int32_t, kGridSize>, kGridSize>;

// Sampling zones (TriggerFocus) and sensitivities (MotionSensing); values outside
// their range are held at the nearest end.
inline constexpr int kZoneCount = 8;
inline constexpr int kSensitivityCount = 7;
int clampZone(int triggerFocus);
int clampSensitivity(int motionSensing);

// Sum of cell \ 10 over the summed cells, divided by 10: the value one tick adds to
// the history.
int32_t gridValue(const MotionGrid& grid);

// The history of grid values. A tick adds one value; two ticks make a cycle, three
// with the noise filter, and only a complete cycle is tested.
//
// The contract of the test: a change of more than the threshold that lasts is
// reported exactly once, in the cycle in which it is seen, wherever it falls against
// the ticks and cycles. Without the noise filter a change that does not last (one
// tick) is reported as well; it is two changes, there and back, so it may be
// reported twice. With the filter a change is seen only once it has lasted: each
// tick's filtered value is the middle one of the last three values, so a value that
// differs from both of its neighbours (a change gone by the next tick) never shows,
// and a change that lasts shows one tick later, at its full size.
//
// A cycle is compared with the reference, the filtered value that ended the cycle
// before: motion when the filtered values of the cycle and the reference lie more
// than the threshold apart (the largest minus the smallest). The cycle's last filtered value becomes the next
// reference, so a change is never compared with itself a second time.
struct MotionHistory {
    std::array<int32_t, 4> values{};   // the filtered values of the cycle so far
    int16_t index = 0;                 // the slot the next tick writes
    int16_t cycleTicks = 0;            // the values of the last complete cycle
    std::array<int32_t, 2> recent{};   // the last two unfiltered values, older first
    int16_t recentCount = 0;           // how many of them there are (0 after forgetting)
    std::optional<int32_t> reference;  // the last filtered value of the cycle before
};

// Stores a tick's value. True when the cycle is complete (2 ticks, 3 with the noise
// filter); the slot index then starts again.
bool addToHistory(MotionHistory& history, int32_t value, bool noiseReduction);

// The detector starts afresh (armed again, or held outside the time window): its
// first cycle is compared within itself, and the filter does not reach into the
// values from before (the first value after the start stands in for them).
void forgetEarlierCycles(MotionHistory& history);

// Motion-record mode tests no cycle until its fifth: counts the cycle (up to 5) and
// says whether this one is still warming up. Outside that mode the count is cleared.
inline constexpr int16_t kWarmupCycles = 5;
bool warmingUp(int16_t& motionWarmup, bool motionRecordMode);

// 250000 \ (sensitivity + 1).
int32_t motionThreshold(int motionSensing);
// Motion when a filtered value of the cycle just completed and the reference, or two
// filtered values of the cycle, differ by more than the threshold. The first cycle
// after a fresh start has no reference and is compared within itself.
bool isMotion(const MotionHistory& history, int motionSensing);
// Ends the test of a complete cycle: its last filtered value becomes the reference.
void closeCycle(MotionHistory& history);

// What one detector tick found.
enum class MotionOutcome {
    NoPicture,   // too small to sample: the tick is skipped
    Collecting,  // the cycle is not complete yet
    WarmingUp,   // a motion-record cycle that is not tested
    Quiet,
    Motion,
};

// One tick after the picture was sampled (the picture's part is
// automation/MotionSampling.h): add the grid's value to the history, and at the end
// of a cycle the warm-up and the test. Never NoPicture.
MotionOutcome motionStep(MotionHistory& history, int16_t& motionWarmup, int32_t value, const SettingsModel& s);

// The mode whose text the title shows after a quiet test, or nothing. Timed modes
// show always; untimed ones only while the preview can be stopped.
std::optional<int> quietTitleMode(const SettingsModel& s, bool stopEnabled);

// What a detected motion does after the upload.
enum class MotionSave { Nothing, Record, Burst, Picture };
struct MotionPlan {
    bool playSound = false;
    bool ask = false;        // a Yes/No box decides between `action` and nothing
    MotionSave action = MotionSave::Nothing;
};
MotionPlan motionPlan(const SettingsModel& s);

// The confirmation box.
inline constexpr char kMotionQuestionTitle[] = "Motion Detected";
QString motionQuestion(int saveMode);

}  // namespace automation
