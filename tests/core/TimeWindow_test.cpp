/*
 * Checks the time-window rules through three functions. insideTimeWindow decides by comparing
 * "hh:mm" texts. timeWindowTick returns one TimeWindowStep of flags for a single tick.
 * waitingForTimeWindow says whether automatic modes hold off. The Walk helper plays the main
 * window's part: it feeds each step's flags back into its own armed and inWindow state, so a run
 * of ticks can be checked the way a day would unfold.
 */
#include "core/TimeWindow.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace automation;

namespace {

// The main window's side of the time window: armed, entered, what happened.
struct Walk {
    // Starts armed so that the first tick of a walk can open the window; a leave clears it, which
    // makes the window one-shot.
    bool armed = true;
    // Passed back into the next tick. An inside step sets it, and forget or leave clears it.
    bool inWindow = false;
    QStringList events;  // "hh:mm start", "hh:mm leave"
    // Only minutes whose step reported inside are recorded, so its size gives the window's length
    // in minutes.
    QStringList insideAt;

    void tick(const QString& start, const QString& stop, QTime now)
    {
        const TimeWindowStep step = timeWindowTick(armed, inWindow, start, stop, now, false);
        const QString at = now.toString("hh:mm");
        // Forget is applied before inside, so a step that carries both flags leaves inWindow set.
        if (step.forget)
            inWindow = false;
        if (step.startPreview)
            events << at + " start";
        if (step.inside) {
            inWindow = true;
            insideAt << at;
        }
        // Leave clears armed as well as inWindow, so every later tick of the same walk runs
        // disarmed.
        if (step.leave) {
            events << at + " leave";
            armed = false;
            inWindow = false;
        }
    }

    // Every minute of a day from `from`, once round the clock.
    void day(const QString& start, const QString& stop, QTime from)
    {
        // 1440 ticks, one a minute; QTime::addSecs wraps past midnight, so a day from noon runs
        // 12:00 through 11:59 the next morning.
        for (int minute = 0; minute < 24 * 60; ++minute)
            tick(start, stop, from.addSecs(minute * 60));
    }
};

}  // namespace

TEST(TimeWindow, InsideByTextComparison)
{
    // inside is nullopt when either bound is not two-digit "hh:mm". The start minute is inside and
    // the stop minute is not, a start after the stop spans midnight, and equal bounds give an
    // empty window. Example: 22:00-06:00 at 03:00 is inside because 03:00 is before 06:00.
    const struct {
        const char *start, *stop, *now;
        std::optional<bool> inside;
    } rows[] = {
        {"22:00", "06:00", "23:00", true},  {"22:00", "06:00", "03:00", true},
        {"22:00", "06:00", "12:00", false}, {"22:00", "06:00", "06:00", false},
        {"22:00", "06:00", "22:00", true},  {"22:00", "06:00", "21:59", false},
        {"08:00", "17:00", "08:00", true},  {"08:00", "17:00", "16:59", true},
        {"08:00", "17:00", "17:00", false}, {"08:00", "08:00", "08:00", false},
        {"08:00", "08:00", "12:00", false}, {"7:30", "17:00", "08:00", std::nullopt},
        {"07:30", "5:00", "08:00", std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(insideTimeWindow(r.start, r.stop, r.now), r.inside) << r.start << "-" << r.stop << " at " << r.now;
}

TEST(TimeWindow, AcrossMidnightWalkedThroughADay)
{
    Walk walk;
    // From noon, the start fires at 22:00 and the leave at 06:00. The inside minutes run from
    // 22:00 to 05:59: 2 hours before midnight plus 6 after gives 8*60 = 480 entries.
    walk.day("22:00", "06:00", QTime(12, 0));
    EXPECT_EQ(walk.events, QStringList({"22:00 start", "06:00 leave"}));
    EXPECT_TRUE(walk.insideAt.contains("23:00"));
    EXPECT_TRUE(walk.insideAt.contains("03:00"));
    EXPECT_EQ(walk.insideAt.first(), "22:00");
    EXPECT_EQ(walk.insideAt.last(), "05:59");
    EXPECT_EQ(walk.insideAt.size(), 8 * 60);
    EXPECT_FALSE(walk.armed);  // one-shot: the next day does nothing
}

TEST(TimeWindow, StartEqualToStopNeverOpensAndDisarmsAtThatMinute)
{
    Walk walk;
    // An empty window still reports leave at its stop minute, which disarms it without any start
    // or inside.
    walk.day("08:00", "08:00", QTime(0, 0));
    EXPECT_EQ(walk.events, QStringList({"08:00 leave"}));
    EXPECT_TRUE(walk.insideAt.isEmpty());
}

TEST(TimeWindow, AnInvalidTimeOnlyShowsTheTimerStartTitle)
{
    // With the malformed "7:30" start, every time of day only asks for the timer-start title; once
    // disarmed, nothing is asked for at all.
    for (QTime now : {QTime(7, 30), QTime(12, 0), QTime(17, 0)}) {
        const TimeWindowStep step = timeWindowTick(true, false, "7:30", "17:00", now, false);
        EXPECT_TRUE(step.showTimerStart);
        EXPECT_FALSE(step.startPreview || step.inside || step.leave);
    }
    const TimeWindowStep off = timeWindowTick(false, false, "07:30", "17:00", QTime(8, 0), false);
    EXPECT_FALSE(off.showTimerStart || off.startPreview || off.inside || off.leave);
}

TEST(TimeWindow, OnlyTheFirstFiveCharactersCount)
{
    // "08:00:30" reads as 08:00, and 08:00:10 falls in that minute, so the window opens; " h"
    // after "17:00" is ignored the same way.
    const TimeWindowStep step = timeWindowTick(true, false, "08:00:30", "17:00 h", QTime(8, 0, 10), false);
    EXPECT_TRUE(step.startPreview);
    EXPECT_TRUE(step.inside);
}

TEST(TimeWindow, AMissedStopMinuteStillLeaves)
{
    // Suspended at 05:58, woken at 06:30: the stop minute never ticked.
    Walk walk;
    walk.tick("22:00", "06:00", QTime(23, 0));
    // Still inside at 05:58. At 06:30 the tick is outside with inWindow set, and that alone
    // reports leave.
    walk.tick("22:00", "06:00", QTime(5, 58));
    walk.tick("22:00", "06:00", QTime(6, 30));
    EXPECT_EQ(walk.events, QStringList({"23:00 start", "06:30 leave"}));
    EXPECT_FALSE(walk.inWindow);
    // Armed but not yet entered, outside the window: it waits for the start.
    const TimeWindowStep waiting = timeWindowTick(true, false, "22:00", "06:00", QTime(12, 0), false);
    EXPECT_FALSE(waiting.leave || waiting.inside);
}

TEST(TimeWindow, SwitchedOffInsideAndArmedAgainLaterStartsAfresh)
{
    Walk walk;
    walk.tick("22:00", "06:00", QTime(23, 0));
    walk.armed = false;  // the setup dialog switches the window off
    // The disarmed tick at 23:01 records no leave. After re-arming, the 22:00 tick starts the
    // preview again, so two starts are listed.
    walk.tick("22:00", "06:00", QTime(23, 1));
    walk.armed = true;   // and on again the next noon
    walk.tick("22:00", "06:00", QTime(12, 0));
    walk.tick("22:00", "06:00", QTime(22, 0));
    EXPECT_EQ(walk.events, QStringList({"23:00 start", "22:00 start"}));
    EXPECT_TRUE(walk.armed);
}

TEST(TimeWindow, OneTitlePerTickAndNoneOverARecording)
{
    // Each tick writes one title: the timer-start text while waiting or leaving, the
    // mode's text inside, and inside a recording neither (the recording's title stays).
    const struct {
        // Recording only suppresses refreshMode. The timer-start title and leave still come at
        // 21:59 and at 06:00 while recording.
        bool inWindow;
        QTime now;
        bool recording;
        bool timerStart, inside, refreshMode, leave;
    } rows[] = {
        {false, QTime(21, 0), false, true, false, false, false},
        {false, QTime(21, 59), true, true, false, false, false},
        {false, QTime(22, 0), false, false, true, true, false},
        {true, QTime(23, 59), false, false, true, true, false},
        {true, QTime(0, 0), false, false, true, true, false},
        {true, QTime(3, 0), true, false, true, false, false},
        {true, QTime(6, 0), false, true, false, false, true},
        {true, QTime(6, 0), true, true, false, false, true},
    };
    for (const auto& r : rows) {
        const TimeWindowStep step = timeWindowTick(true, r.inWindow, "22:00", "06:00", r.now, r.recording);
        const std::string at = r.now.toString("hh:mm").toStdString() + (r.recording ? " recording" : "");
        EXPECT_EQ(step.showTimerStart, r.timerStart) << at;
        EXPECT_EQ(step.inside, r.inside) << at;
        EXPECT_EQ(step.refreshMode, r.refreshMode) << at;
        EXPECT_EQ(step.leave, r.leave) << at;
    }
}

TEST(TimeWindow, EveryAutomaticModeWaitsWhileArmedAndNotOpen)
{
    const struct {
        // Armed means waiting whenever the window has not been entered, or during the whole stop
        // minute (06:00 to 06:00:59) before the window's own tick has left. Disarmed never waits,
        // even with inWindow still set.
        bool armed, inWindow;
        QTime now;
        bool waiting;
    } rows[] = {
        {true, false, QTime(21, 0), true},       // not yet entered
        {true, false, QTime(22, 0, 30), true},   // the start minute, before the window's tick
        {true, true, QTime(23, 59, 59), false},
        {true, true, QTime(0, 0), false},        // after midnight
        {true, true, QTime(5, 59, 59), false},
        {true, true, QTime(6, 0), true},         // the stop minute, before the window's tick
        {true, true, QTime(6, 0, 59), true},
        {false, false, QTime(21, 0), false},     // no window
        {false, true, QTime(3, 0), false},       // switched off while inside
    };
    for (const auto& r : rows)
        EXPECT_EQ(waitingForTimeWindow(r.armed, r.inWindow, "22:00", "06:00", r.now), r.waiting)
            << r.armed << r.inWindow << " " << r.now.toString().toStdString();
    // A malformed bound counts as waiting even when inWindow is set.
    EXPECT_TRUE(waitingForTimeWindow(true, true, "7:30", "17:00", QTime(8, 0))) << "a time that is no time";
}
