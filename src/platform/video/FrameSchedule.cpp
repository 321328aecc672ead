#include "platform/video/FrameSchedule.h"

namespace platform::video {

FrameSchedule::Step FrameSchedule::place(quint64 sequence, qint64 timestampUs)
{
    Step step;
    if (!started_) {
        started_ = true;
        firstUs_ = timestampUs;
        lastSequence_ = sequence;
        step.write = true;
        step.slot = next_++;
        ++written_;
        return step;
    }
    const qint64 lost = sequence > lastSequence_ + 1 ? qint64(sequence - lastSequence_ - 1) : 0;
    skipped_ += lost;
    lastSequence_ = sequence > lastSequence_ ? sequence : lastSequence_ + 1;
    // How far the frame is from the slot it would fill: within the tolerance it fills
    // that slot. After frames the device lost, their slots show the frame before
    // as soon as the frame is half a period late.
    const qint64 offsetUs = timestampUs - slotTime(next_);
    const qint64 lateHalves = lost > 0 ? 1 : kToleranceHalves;
    if (2 * offsetUs <= -kToleranceHalves * periodUs_) {
        ++skipped_;
        return step;
    }
    if (2 * offsetUs >= lateHalves * periodUs_) {
        step.repeats = lost > 0 ? (offsetUs + periodUs_ / 2) / periodUs_ : offsetUs / periodUs_;
        next_ += step.repeats;
        repeated_ += step.repeats;
    }
    step.write = true;
    step.slot = next_++;
    ++written_;
    return step;
}

qint64 FrameSchedule::fillUntil(qint64 timeUs)
{
    if (!started_)
        return 0;
    // Slot next_ would be filled by a frame coming up to the tolerance after its start.
    const qint64 dueUs = timeUs - slotTime(next_);
    if (2 * dueUs < kToleranceHalves * periodUs_)
        return 0;
    const qint64 added = dueUs / periodUs_;
    next_ += added;
    repeated_ += added;
    return added;
}

}  // namespace platform::video
