/*
 * Runs the interval saver one second per timer tick and reads the interval box as a number. The
 * caller keeps the seconds count between ticks.
 */
#include "core/IntervalSave.h"

#include "core/SaveModes.h"

namespace automation {

double leadingNumber(const QString& text)
{
    QString compact = text;
    // Blanks anywhere are dropped first, so "1 2" reads as 12. Only ASCII digits count.
    compact.remove(' ').remove('\t').remove('\n').remove('\r');
    int end = 0;
    if (end < compact.size() && (compact[end] == '+' || compact[end] == '-'))
        ++end;
    const int digitsFrom = end;
    while (end < compact.size() && compact[end].isDigit() && compact[end].unicode() < 128)
        ++end;
    if (end < compact.size() && compact[end] == '.') {
        ++end;
        while (end < compact.size() && compact[end].isDigit() && compact[end].unicode() < 128)
            ++end;
    }
    // Only a sign with nothing numeric after it stops here. ".5" still reads as 0.5, and "-."
    // fails the conversion below and gives 0.
    if (end == digitsFrom)
        return 0;
    bool ok = false;
    const double value = compact.left(end).toDouble(&ok);
    return ok ? value : 0;
}

IntervalStep intervalTick(const IntervalInputs& in, float& seconds)
{
    if (!in.previewRunning)
        return IntervalStep::Idle;
    if (in.checkedOption == kModeManual) {
        seconds = 0;
        return IntervalStep::Manual;
    }
    if (in.waitingForTimeWindow)
        return IntervalStep::Idle;
    seconds += 1;
    // With "30" the thirtieth tick saves, since 30 > 30 is false. A text that reads as 0 saves on
    // every tick.
    if (leadingNumber(in.intervalText) > seconds)
        return IntervalStep::Counting;
    if (in.recording) {
        // A frame taken now would be the stale preview behind the recording.
        seconds = 0;
        return IntervalStep::SkipRecording;
    }
    return IntervalStep::Save;
}

}  // namespace automation
