/*
 * Turns each tick's sampled grid into one value, filters the values and groups them into cycles of
 * two or three ticks, then tests each complete cycle against a threshold. motionStep runs
 * addToHistory, isMotion, closeCycle and warmingUp in that order, all on one MotionHistory the
 * caller keeps.
 */
#include "core/MotionDetection.h"

#include "core/SaveModes.h"

#include <algorithm>

namespace automation {

namespace {

// Base of the threshold: sensitivity 0 gives 250000, and the highest, 6, gives 250000 / 7 = 35714.
constexpr int32_t kMotionScale = 250000;

// Middle of three: for 5, 9, 7 this is max(5, min(9, 7)) = 7.
int32_t middleOf(int32_t a, int32_t b, int32_t c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// The tick's filtered value: the middle one of the last three values, where the
// values before a fresh start count as the first one after it.
int32_t filtered(const MotionHistory& h, int32_t value)
{
    // With nothing remembered, all three are the value itself. With one remembered value r, the
    // middle of r, r and the value is r, so a change shows one tick later.
    const int32_t older = h.recentCount == 2 ? h.recent[0] : h.recentCount == 1 ? h.recent[1] : value;
    const int32_t previous = h.recentCount >= 1 ? h.recent[1] : value;
    return middleOf(older, previous, value);
}

void remember(MotionHistory& h, int32_t value)
{
    h.recent[0] = h.recent[1];
    h.recent[1] = value;
    h.recentCount = int16_t(std::min(int(h.recentCount) + 1, int(h.recent.size())));
}

}  // namespace

int clampZone(int triggerFocus) { return std::clamp(triggerFocus, 0, kZoneCount - 1); }

int clampSensitivity(int motionSensing) { return std::clamp(motionSensing, 0, kSensitivityCount - 1); }

int32_t gridValue(const MotionGrid& grid)
{
    int32_t sum = 0;
    for (int i = 0; i < kSummedCells; ++i)
        for (int j = 0; j < kSummedCells; ++j)
            sum += grid[i][j] / 10;
    return sum / 10;
}

bool addToHistory(MotionHistory& history, int32_t value, bool noiseReduction)
{
    const int cycle = noiseReduction ? 3 : 2;
    const int32_t seen = noiseReduction ? filtered(history, value) : value;
    remember(history, value);
    // The clamp keeps an out-of-range index inside the four slots.
    history.values[std::clamp<int>(history.index, 0, int(history.values.size()) - 1)] = seen;
    ++history.index;
    if (history.index < cycle)
        return false;
    history.cycleTicks = int16_t(cycle);
    history.index = 0;
    return true;
}

void forgetEarlierCycles(MotionHistory& history)
{
    // Without a reference isMotion starts from values[0]. With recentCount 0, the next value
    // stands in for its own neighbours.
    history.reference.reset();
    history.recentCount = 0;
}

bool warmingUp(int16_t& motionWarmup, bool motionRecordMode)
{
    if (!motionRecordMode) {
        motionWarmup = 0;
        return false;
    }
    // A count of 0 becomes 1, so cycles one to four warm up and the fifth is the first one tested.
    motionWarmup = int16_t(std::clamp(int(motionWarmup) + 1, 1, int(kWarmupCycles)));
    return motionWarmup < kWarmupCycles;
}

int32_t motionThreshold(int motionSensing) { return kMotionScale / (clampSensitivity(motionSensing) + 1); }

bool isMotion(const MotionHistory& history, int motionSensing)
{
    if (history.cycleTicks < 1)
        return false;
    // 64-bit bounds keep high minus low from overflowing.
    int64_t low = history.reference.value_or(history.values[0]);
    int64_t high = low;
    for (int i = 0; i < std::min<int>(history.cycleTicks, int(history.values.size())); ++i) {
        low = std::min<int64_t>(low, history.values[i]);
        high = std::max<int64_t>(high, history.values[i]);
    }
    return high - low > motionThreshold(motionSensing);
}

void closeCycle(MotionHistory& history)
{
    if (history.cycleTicks >= 1)
        history.reference = history.values[std::min<int>(history.cycleTicks, int(history.values.size())) - 1];
}

MotionOutcome motionStep(MotionHistory& history, int16_t& motionWarmup, int32_t value, const SettingsModel& s)
{
    if (!addToHistory(history, value, s.NoiseReduction != 0))
        return MotionOutcome::Collecting;
    const bool motion = isMotion(history, s.MotionSensing);
    // The reference moves on even during warm-up, so the first tested cycle is compared with the
    // cycle just before it.
    closeCycle(history);
    if (warmingUp(motionWarmup, s.MotionRecordMode != 0))
        return MotionOutcome::WarmingUp;
    return motion ? MotionOutcome::Motion : MotionOutcome::Quiet;
}

std::optional<int> quietTitleMode(const SettingsModel& s, bool stopEnabled)
{
    if (s.AutoTimer != 0) {
        if (s.SaveMode == kModeMotionSave || s.SaveMode == kModeMotionRecord)
            return s.SaveMode;
        return std::nullopt;
    }
    if (!stopEnabled)
        return std::nullopt;
    // Untimed: a motion-record setting shows its own text, and every other mode shows the
    // motion-save text.
    return s.SaveMode == kModeMotionRecord ? kModeMotionRecord : kModeMotionSave;
}

MotionPlan motionPlan(const SettingsModel& s)
{
    const bool recording = s.SaveMode == kModeMotionRecord;
    MotionPlan plan;
    plan.playSound = !recording && eventSoundOn(s, EventSound::Motion);
    plan.ask = s.SaveConfirmation != 0;
    // Recording takes precedence over asking. A burst is used only when no Yes/No box is shown.
    if (recording)
        plan.action = MotionSave::Record;
    else if (!plan.ask && s.UseBurstAsSnapshot != 0)
        plan.action = MotionSave::Burst;
    else
        plan.action = MotionSave::Picture;
    return plan;
}

QString motionQuestion(int saveMode)
{
    const QString word = saveMode == kModeMotionRecord ? QStringLiteral("recording") : QStringLiteral("image");
    return QStringLiteral("A motion has been detected.\nDo you want to save the ") + word + "?";
}

}  // namespace automation
