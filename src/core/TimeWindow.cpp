/*
 * Decides, once per tick, whether the daily time window is open and what the automatic modes
 * should do. Both helpers cut the stored times to five characters and compare them with the clock
 * as text, which orders correctly only for zero-padded 24-hour times.
 */
#include "core/TimeWindow.h"

namespace automation {

namespace {

constexpr int kTimeLength = 5;  // "hh:mm"

}  // namespace

TimeOfDayFunction systemTimeOfDay()
{
    return [] { return QTime::currentTime(); };
}

std::optional<bool> insideTimeWindow(const QString& start, const QString& stop, const QString& now)
{
    if (start.size() != kTimeLength || stop.size() != kTimeLength)
        return std::nullopt;
    // Crossing midnight, e.g. 22:00 to 06:00: 23:00 and 03:00 are inside, while 12:00 and 06:00
    // are not.
    if (start > stop)
        return (now >= start && now > stop) || (now < start && now < stop);
    return now >= start && now < stop;
}

bool waitingForTimeWindow(bool armed, bool inTimeWindow, const QString& startTime, const QString& stopTime,
                          QTime now)
{
    if (!armed)
        return false;
    if (!inTimeWindow)
        return true;
    const std::optional<bool> inside = insideTimeWindow(startTime.left(kTimeLength), stopTime.left(kTimeLength),
                                                        now.toString("hh:mm"));
    // Unusable start or stop times count as outside, so an armed mode keeps waiting.
    return !inside.value_or(false);
}

TimeWindowStep timeWindowTick(bool armed, bool inTimeWindow, const QString& startTime,
                              const QString& stopTime, QTime now, bool recording)
{
    TimeWindowStep step;
    if (!armed) {
        step.forget = inTimeWindow;
        return step;
    }
    step.showTimerStart = true;
    const QString start = startTime.left(kTimeLength);
    const QString stop = stopTime.left(kTimeLength);
    const QString clock = now.toString("hh:mm");
    const std::optional<bool> inside = insideTimeWindow(start, stop, clock);
    if (!inside)
        return step;
    step.inside = *inside;
    step.showTimerStart = !*inside;
    step.refreshMode = *inside && !recording;
    step.startPreview = *inside && !inTimeWindow;
    // Leaving on the stop minute covers the normal case; the second test catches a window already
    // entered whose stop minute passed unseen.
    step.leave = clock == stop || (inTimeWindow && !*inside);
    return step;
}

}  // namespace automation
