/*
 * Tests the motion detector. Samples go into a history that completes a cycle every two ticks, or
 * every three with the noise filter on. Completed cycles are tested against a threshold chosen by
 * sensitivity, and motionStep ties collecting, warm-up and testing together per sample. Other
 * tests cover the quiet title mode, the save plan after a motion and the question text. motionsIn
 * is the shared helper that arms a fresh detector and counts the motions reported over a series of
 * samples.
 */
#include "core/MotionDetection.h"
#include "core/SaveModes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using namespace automation;

// Ticks `values` through a detector armed afresh and counts the motions it reports.
int motionsIn(const std::vector<int32_t>& values, bool filter, int sensitivity)
{
    // A default SettingsModel with only the filter and the sensitivity set; forgetEarlierCycles
    // arms the history the way a new arming does, so the first cycle has nothing older to be
    // compared with.
    SettingsModel s;
    s.NoiseReduction = filter ? 1 : 0;
    s.MotionSensing = int16_t(sensitivity);
    MotionHistory h;
    forgetEarlierCycles(h);
    // warmup is the counter motionStep keeps across calls; it starts at 0 for each fresh arming.
    int16_t warmup = 0;
    int motions = 0;
    for (const int32_t v : values)
        if (motionStep(h, warmup, v, s) == MotionOutcome::Motion)
            ++motions;
    return motions;
}

TEST(MotionDetection, ThresholdsBySensitivity)
{
    // The expected thresholds are 250000 divided by sensitivity plus one, rounded down: 250000/3
    // gives 83333 and 250000/7 gives 35714. The series hold 1000 for six ticks and then step up by
    // exactly the threshold, or by one more. A change equal to the threshold must stay quiet, and
    // one above it must be reported once, with or without the filter.
    const int32_t thresholds[kSensitivityCount] = {250000, 125000, 83333, 62500, 50000, 41666, 35714};
    for (int s = 0; s < kSensitivityCount; ++s) {
        EXPECT_EQ(motionThreshold(s), thresholds[s]);
        for (const bool filter : {false, true}) {
            const std::vector<int32_t> at(12, 1000), above(12, 1000);
            std::vector<int32_t> stepAt = at, stepAbove = above;
            for (size_t i = 6; i < 12; ++i) {
                stepAt[i] = 1000 + thresholds[s];
                stepAbove[i] = 1000 + thresholds[s] + 1;
            }
            EXPECT_EQ(motionsIn(stepAt, filter, s), 0) << "at the threshold, sensitivity " << s;
            EXPECT_EQ(motionsIn(stepAbove, filter, s), 1) << "one above, sensitivity " << s;
        }
    }
    // Out-of-range sensitivities are expected to clamp to the ends of the table: below 0 gives the
    // threshold of 0, above 6 the one of 6.
    EXPECT_EQ(motionThreshold(-1), 250000);
    EXPECT_EQ(motionThreshold(9), 35714);
}

TEST(MotionDetection, HistoryCyclesAndTheFilteredValues)
{
    // Each row feeds its ticks into a fresh history. complete says on which tick addToHistory
    // reports a full cycle: the second tick without the filter, the third with it. With the
    // filter, every expected slot value is the median of the tick and the two before it, with
    // missing earlier ticks taken as the first. For example, 100, 200, 300 gives
    // median(100,100,100)=100, median(100,100,200)=100 and median(100,200,300)=200.
    const struct {
        bool filter;
        std::vector<int32_t> ticks;
        std::vector<bool> complete;
        std::vector<int32_t> filtered;  // the cycle's values after the last tick
    } rows[] = {
        {false, {100, 70000}, {false, true}, {100, 70000}},
        {false, {5, 6, 7}, {false, true, false}, {7, 6}},        // the next cycle refills slot 0
        {true, {100, 200, 300}, {false, false, true}, {100, 100, 200}},  // the values before count as the first
        {true, {10, 10, 10, 90, 10, 10}, {false, false, true, false, false, true}, {10, 10, 10}},  // one tick is kept out
        {true, {10, 10, 10, 90, 90, 90}, {false, false, true, false, false, true}, {10, 90, 90}},  // a lasting one shows a tick late
        {true, {10, 10, 90, 10, 10, 10}, {false, false, true, false, false, true}, {10, 10, 10}},  // also across the cycles
        {true, {-3, 0, -4}, {false, false, true}, {-3, -3, -3}},
    };
    for (const auto& r : rows) {
        MotionHistory h;
        for (size_t i = 0; i < r.ticks.size(); ++i)
            EXPECT_EQ(addToHistory(h, r.ticks[i], r.filter), r.complete[i]) << "tick " << i;
        for (size_t i = 0; i < r.filtered.size(); ++i)
            EXPECT_EQ(h.values[i], r.filtered[i]) << "slot " << i << ", filter " << r.filter << ", first tick " << r.ticks[0];
    }
}

TEST(MotionDetection, WarmupHoldsTheFirstFourCyclesAndStopsCountingAtFive)
{
    // warmingUp is expected to return true for the first four cycles and false afterwards, with
    // the count stopping at kWarmupCycles instead of growing. A count set near the int16_t limit
    // is pulled back to kWarmupCycles, and passing false resets it to 0.
    int16_t warmup = 0;
    const bool held[] = {true, true, true, true, false, false, false};
    for (size_t cycle = 0; cycle < std::size(held); ++cycle)
        EXPECT_EQ(warmingUp(warmup, true), held[cycle]) << "cycle " << cycle + 1;
    EXPECT_EQ(warmup, kWarmupCycles);
    warmup = 32767;  // never wraps into a new warm-up
    EXPECT_FALSE(warmingUp(warmup, true));
    EXPECT_EQ(warmup, kWarmupCycles);
    EXPECT_FALSE(warmingUp(warmup, false));
    EXPECT_EQ(warmup, 0);
}

TEST(MotionDetection, ChangesJustAboveTheThresholdAtEveryPhaseLastingAndPassing)
{
    // A change of the whole picture by a factor of the threshold, up or down, on a
    // picture with a little noise, at every tick of two cycles. A lasting change is
    // reported exactly once, with and without the filter; one that is gone by the
    // next tick is kept out by the filter and reported without it. The first cycles
    // after the detector was armed are among the phases.
    enum class Kind { Lasting, Passing };
    const double factors[] = {1.1, 1.2, 1.35, 1.5, 2.0, 3.0};
    for (const int sensitivity : {0, 3, 6}) {
        const int32_t threshold = motionThreshold(sensitivity);
        for (const bool filter : {false, true}) {
            // The cycle length in ticks is three with the filter and two without. The change is
            // tried at every tick up to five cycles in, so it lands on every slot of a cycle and
            // also within the first cycles after arming.
            const int cycle = filter ? 3 : 2;
            for (const double factor : factors) {
                for (const int sign : {1, -1}) {
                    for (const Kind kind : {Kind::Lasting, Kind::Passing}) {
                        for (int at = 1; at < 5 * cycle; ++at) {
                            std::vector<int32_t> values;
                            for (int tick = 0; tick < 10 * cycle; ++tick) {
                                // tick*37 mod 9 runs from 0 to 8, so the noise is between -4/200
                                // and +4/200 of the threshold; at sensitivity 0 that is at most
                                // 5000 either way on a base of 600000.
                                const int32_t noise = int32_t((tick * 37 % 9 - 4) * int64_t(threshold) / 200);
                                const bool changed = kind == Kind::Lasting ? tick >= at : tick == at;
                                // Two noise values can differ by at most 4% of the threshold, so
                                // even the smallest factor, 1.1, keeps the change clearly above
                                // it.
                                const int32_t change = changed ? int32_t(sign * factor * threshold) : 0;
                                values.push_back(600000 + noise + change);
                            }
                            const int motions = motionsIn(values, filter, sensitivity);
                            const std::string where = "sensitivity " + std::to_string(sensitivity) + ", filter " +
                                                      std::to_string(filter) + ", " + std::to_string(sign * factor) +
                                                      "x, " + (kind == Kind::Lasting ? "lasting" : "passing") +
                                                      ", at tick " + std::to_string(at);
                            // A lasting change must be reported exactly once. Without the filter,
                            // a passing change is accepted when reported once or twice.
                            if (kind == Kind::Lasting)
                                EXPECT_EQ(motions, 1) << where;
                            else if (filter)
                                EXPECT_EQ(motions, 0) << where;
                            else
                                EXPECT_TRUE(motions == 1 || motions == 2) << where << ": " << motions;
                        }
                    }
                }
            }
        }
    }
}

TEST(MotionDetection, BelowTheThresholdAndSlowChangesAreQuiet)
{
    // Changes of 0.9x the threshold, lasting or passing, and a drift of the same size
    // per tick in small steps, are never reported.
    for (const bool filter : {false, true}) {
        // Sensitivity 3 gives a threshold of 62500, so the changes here are 56250. The drift adds
        // 6250 per tick, which over 200 ticks adds up to far more than the threshold, while no
        // single step comes near it.
        const int32_t threshold = motionThreshold(3);
        const int cycle = filter ? 3 : 2;
        for (int at = 3 * cycle; at < 5 * cycle; ++at) {
            std::vector<int32_t> lasting, passing;
            for (int tick = 0; tick < 10 * cycle; ++tick) {
                lasting.push_back(500000 + (tick >= at ? threshold * 9 / 10 : 0));
                passing.push_back(500000 + (tick == at ? threshold * 9 / 10 : 0));
            }
            EXPECT_EQ(motionsIn(lasting, filter, 3), 0) << "filter " << filter << ", at " << at;
            EXPECT_EQ(motionsIn(passing, filter, 3), 0) << "filter " << filter << ", at " << at;
        }
        std::vector<int32_t> drift;
        for (int tick = 0; tick < 200; ++tick)
            drift.push_back(100000 + tick * threshold / 10);
        EXPECT_EQ(motionsIn(drift, filter, 3), 0) << "filter " << filter;
    }
}

TEST(MotionDetection, AStillSceneNeverTriggersAndArmingAgainForgetsTheOldCycles)
{
    for (const bool filter : {false, true}) {
        MotionHistory h;
        // A constant value for 600 ticks. Each time a cycle completes, it is tested at sensitivity
        // 6, the lowest threshold, and then closed with closeCycle, which the test calls by hand
        // here instead of going through motionStep.
        for (int tick = 0; tick < 600; ++tick)
            if (addToHistory(h, 123456, filter)) {
                EXPECT_FALSE(isMotion(h, 6)) << "filter " << filter << ", tick " << tick;
                closeCycle(h);
            }
    }
    // Armed again after a pause in which the scene changed: the first cycle is not
    // compared with the one from before, and the filter does not reach into it.
    for (const bool filter : {false, true}) {
        SettingsModel s;
        s.NoiseReduction = filter ? 1 : 0;
        s.MotionSensing = 6;
        MotionHistory h;
        int16_t warmup = 0;
        const int cycle = filter ? 3 : 2;
        for (int tick = 0; tick < 2 * cycle; ++tick)
            motionStep(h, warmup, 0, s);
        // Two full cycles of 0 have run. After re-arming, the first cycle of 900000 must end
        // Quiet, not Motion, although it differs from them by far more than the 41666 threshold of
        // sensitivity 6.
        forgetEarlierCycles(h);
        for (int tick = 0; tick < cycle; ++tick)
            EXPECT_EQ(motionStep(h, warmup, 900000, s), tick + 1 < cycle ? MotionOutcome::Collecting : MotionOutcome::Quiet);
        for (int tick = 0; tick < 2 * cycle; ++tick)
            EXPECT_NE(motionStep(h, warmup, 900000, s), MotionOutcome::Motion) << "filter " << filter;
        // The cycles after it are compared with it again.
        int motions = 0;
        // Going back to 0 is a lasting change against the 900000 cycles, so exactly one motion is
        // expected over three cycles.
        for (int tick = 0; tick < 3 * cycle; ++tick)
            motions += motionStep(h, warmup, 0, s) == MotionOutcome::Motion;
        EXPECT_EQ(motions, 1) << "filter " << filter;
    }
}

TEST(MotionDetection, QuietTitleModeByTimerModeAndPreview)
{
    // Each row gives AutoTimer, SaveMode and whether stop is enabled, and the mode quietTitleMode
    // should return, or nullopt for none. With AutoTimer 1, both motion modes come back whether or
    // not stop is enabled, while auto-save with stop gives none. With AutoTimer 0, auto-save maps
    // to kModeMotionSave, and without stop enabled no mode is returned.
    const struct {
        int16_t autoTimer, saveMode;
        bool stopEnabled;
        std::optional<int> mode;
    } rows[] = {
        {1, kModeMotionSave, false, kModeMotionSave},
        {1, kModeMotionRecord, false, kModeMotionRecord},
        {1, kModeMotionSave, true, kModeMotionSave},
        {1, kModeAutoSave, true, std::nullopt},
        {0, kModeMotionSave, true, kModeMotionSave},
        {0, kModeMotionRecord, true, kModeMotionRecord},
        {0, kModeAutoSave, true, kModeMotionSave},
        {0, kModeMotionSave, false, std::nullopt},
        {0, kModeMotionRecord, false, std::nullopt},
    };
    for (const auto& r : rows) {
        SettingsModel s;
        s.AutoTimer = r.autoTimer;
        s.SaveMode = r.saveMode;
        EXPECT_EQ(quietTitleMode(s, r.stopEnabled), r.mode)
            << r.autoTimer << " " << r.saveMode << " " << r.stopEnabled;
    }
}

TEST(MotionDetection, PlanBySaveModeConfirmationBurstAndSound)
{
    // Each row sets the save mode, SaveConfirmation, UseBurstAsSnapshot and the motion sound flag,
    // and gives the plan motionPlan should produce. In these rows the sound plays only in
    // kModeMotionSave with its flag set, ask follows the confirmation setting, and a burst is
    // chosen only when it is set without confirmation.
    const struct {
        int16_t saveMode, confirm, burst, soundFlag;
        bool sound, ask;
        MotionSave action;
    } rows[] = {
        {kModeMotionSave, 0, 0, 1, true, false, MotionSave::Picture},
        {kModeMotionSave, 0, 1, 0, false, false, MotionSave::Burst},
        {kModeMotionSave, 1, 1, 1, true, true, MotionSave::Picture},  // a confirmed save is never a burst
        {kModeMotionRecord, 0, 1, 1, false, false, MotionSave::Record}, // no motion sound while recording
        {kModeMotionRecord, 1, 0, 1, false, true, MotionSave::Record},
    };
    for (const auto& r : rows) {
        SettingsModel s;
        s.SaveMode = r.saveMode;
        s.SaveConfirmation = r.confirm;
        s.UseBurstAsSnapshot = r.burst;
        s.SoundFlags[soundFlagIndex(EventSound::Motion)] = r.soundFlag;
        const MotionPlan plan = motionPlan(s);
        EXPECT_EQ(plan.playSound, r.sound) << r.saveMode;
        EXPECT_EQ(plan.ask, r.ask) << r.saveMode;
        EXPECT_EQ(plan.action, r.action) << r.saveMode;
    }
    // The two questions differ only in their last words, image or recording.
    EXPECT_EQ(motionQuestion(2), "A motion has been detected.\nDo you want to save the image?");
    EXPECT_EQ(motionQuestion(3), "A motion has been detected.\nDo you want to save the recording?");
}

TEST(MotionDetection, StepAfterSamplingCollectsWarmsUpAndTests)
{
    SettingsModel s;
    s.MotionSensing = 3;  // threshold 62500
    // With MotionRecordMode 1 and two-tick cycles of 0 then 100000, each cycle's second tick is
    // expected to give WarmingUp for the first four cycles, and the fifth cycle reports Motion.
    s.MotionRecordMode = 1;
    MotionHistory h;
    int16_t warmup = 0;
    using O = MotionOutcome;
    std::vector<O> seen;
    for (int cycle = 0; cycle < 5; ++cycle) {
        seen.push_back(motionStep(h, warmup, 0, s));
        seen.push_back(motionStep(h, warmup, 100000, s));
    }
    const std::vector<O> expected = {O::Collecting, O::WarmingUp, O::Collecting, O::WarmingUp, O::Collecting,
                                     O::WarmingUp,  O::Collecting, O::WarmingUp, O::Collecting, O::Motion};
    EXPECT_EQ(seen, expected);

    // With MotionRecordMode 0, warmup is expected to read 0 at the end. The steps below probe the
    // threshold exactly: 62500 over 100000 stays Quiet, while 62501 over it reports Motion.
    s.MotionRecordMode = 0;
    EXPECT_EQ(motionStep(h, warmup, 100000, s), O::Collecting);
    EXPECT_EQ(motionStep(h, warmup, 100000 + 62500, s), O::Quiet) << "at the threshold is no motion";
    EXPECT_EQ(motionStep(h, warmup, 100000, s), O::Collecting);
    EXPECT_EQ(motionStep(h, warmup, 100000 + 62501, s), O::Motion) << "one above the threshold";
    EXPECT_EQ(warmup, 0);
}
