/*
 * Checks the interval save logic: leadingNumber reads the number at the start of the interval
 * text, and intervalTick decides per tick whether to stay idle, reset for manual mode, count, save
 * or skip during a recording. intervalTick updates the seconds count passed to it by reference.
 * The table tests cover one tick per case, and the last test runs six ticks in a row, clearing the
 * count after each save.
 */
#include "core/IntervalSave.h"

#include <QList>

#include <gtest/gtest.h>

using namespace automation;

TEST(IntervalSave, LeadingNumberOfTheIntervalText)
{
    // Each row pairs an interval text with the number leadingNumber is expected to read from its
    // start. A text with no leading number reads as 0, and the space inside " 4 5" is expected to
    // be passed over, giving 45.
    const struct {
        const char* text;
        double value;
    } rows[] = {
        {"30", 30}, {"2", 2}, {"", 0}, {"abc", 0}, {"12 sec", 12}, {" 4 5", 45},
        {"1.5", 1.5}, {"-3", -3}, {"+", 0}, {".", 0}, {"9999x", 9999},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(leadingNumber(r.text), r.value) << r.text;
}

TEST(IntervalSave, OneTickByPreviewModeWindowAndRecording)
{
    using S = IntervalStep;
    // One row per case: the IntervalInputs fields in order, the seconds count before the tick, the
    // step expected and the count after it. For example, with text "30" and 29 before, the tick
    // brings the count to 30 and saves; with 28 it reaches 29 and only counts.
    const struct {
        bool preview;
        int option;
        bool waiting;  // for the time window
        const char* text;
        bool recording;
        float before;
        S step;
        float after;
    } rows[] = {
        {false, 1, false, "2", false, 1, S::Idle, 1},          // the preview is off
        {true, 0, false, "2", false, 5, S::Manual, 0},         // manual resets
        {true, 1, true, "2", false, 1, S::Idle, 1},            // waiting for the time window
        {true, 1, false, "2", false, 1, S::Save, 2},           // inside it
        {true, 1, false, "30", false, 0, S::Counting, 1},
        {true, 1, false, "30", false, 28, S::Counting, 29},
        {true, 1, false, "30", false, 29, S::Save, 30},        // the 30th tick saves
        {true, 1, false, "", false, 0, S::Save, 1},            // no number: every tick
        {true, 1, false, "none", false, 0, S::Save, 1},
        {true, 2, false, "2", false, 1, S::Save, 2},           // beside a motion mode
        {true, 1, false, "2", true, 1, S::SkipRecording, 0},   // never during a recording
        {true, 1, false, "2", true, 0, S::Counting, 1},
    };
    for (const auto& r : rows) {
        // seconds is passed by reference, so its value after the call is checked against after.
        float seconds = r.before;
        const IntervalInputs in{r.preview, r.option, r.waiting, r.text, r.recording};
        EXPECT_EQ(intervalTick(in, seconds), r.step) << r.option << " '" << r.text << "' " << r.before;
        EXPECT_FLOAT_EQ(seconds, r.after) << r.option << " '" << r.text << "' " << r.before;
    }
}

TEST(IntervalSave, IntervalOfTwoSavesOnEverySecondTick)
{
    // Starting from 0 with an interval of 2, the first tick counts to 1 and the second reaches 2
    // and saves. Resetting to 0 below makes the pattern repeat, so six ticks give three saves.
    float seconds = 0;
    const IntervalInputs in{true, 1, false, "2", false};
    QList<IntervalStep> steps;
    for (int tick = 0; tick < 6; ++tick) {
        steps << intervalTick(in, seconds);
        if (steps.last() == IntervalStep::Save)
            seconds = 0;  // the window clears the count after the save
    }
    using S = IntervalStep;
    EXPECT_EQ(steps, QList<S>({S::Counting, S::Save, S::Counting, S::Save, S::Counting, S::Save}));
}
