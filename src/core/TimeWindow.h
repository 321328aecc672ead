#pragma once

#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace automation {

// The time of day the time window reads; tests move it by hand.
using TimeOfDayFunction = std::function<QTime()>;
TimeOfDayFunction systemTimeOfDay();

// Whether "now" lies in the daily window from start to stop, all "hh:mm" texts
// compared as text; a window whose start is later than its stop crosses midnight.
// Nothing when start or stop is not exactly five characters long.
std::optional<bool> insideTimeWindow(const QString& start, const QString& stop, const QString& now);

// An automatic mode (interval save, motion save, motion record) waits while the time
// window is armed and not open: not entered yet, or left by the clock already (the
// stop minute, before the window's own tick has switched the mode off). A waiting
// mode saves nothing, its detector tests nothing, and the title keeps the
// timer-start text.
bool waitingForTimeWindow(bool armed, bool inTimeWindow, const QString& startTime, const QString& stopTime,
                          QTime now);

// What one tick of the time window does.
struct TimeWindowStep {
    bool showTimerStart = false; // the title shows " *Timer start ...*" (armed, not inside)
    bool startPreview = false;   // entering the window: start the preview
    bool inside = false;         // arm the mode and its interval saver
    bool refreshMode = false;    // inside: the mode's title and SaveMode from its button,
                                 // but not over a recording's own title
    bool leave = false;          // back to manual mode, the window switched off
    // The window was switched off elsewhere (the setup dialog): it counts as not
    // entered, so arming it again later starts afresh instead of leaving at once.
    bool forget = false;
};

// One second of the time window. The window is left at the stop minute, and also at
// the first tick outside it when the stop minute was missed (suspend, clock change).
// The title gets one text per tick: the timer-start text outside, the mode's inside.
TimeWindowStep timeWindowTick(bool armed, bool inTimeWindow, const QString& startTime,
                              const QString& stopTime, QTime now, bool recording);

}  // namespace automation
