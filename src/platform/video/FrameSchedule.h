#pragma once

#include <QtGlobal>

namespace platform::video {

// Which slots of a recording a device's frames fill. Slot k of the file begins k
// frame periods after the first frame's capture time. A frame is written once, in
// the order the device numbered it, as long as it comes within kToleranceHalves
// half periods of its slot: the jitter of a device that keeps the recording's rate
// never repeats nor skips a frame. Only a real difference of rates (or a stall, or
// frames the device lost) moves a frame further away; a late one then has the
// slots before it show the frame before again (repeated), an early one is left out
// (skipped). Frames the device numbered but never delivered count as skipped too.
// All times are microseconds on one clock (the device's capture times).
class FrameSchedule {
public:
    static constexpr qint64 kToleranceHalves = 3;  // a period and a half either way

    explicit FrameSchedule(qint64 periodUs) : periodUs_(periodUs > 0 ? periodUs : 1) {}

    struct Step {
        qint64 repeats = 0;  // slots before this frame that show the frame before again
        bool write = false;  // the frame fills the next slot; false: it is skipped
        qint64 slot = -1;    // the slot it fills when written
    };
    // The next frame the device delivered: its number in the device's count and its
    // capture time. A number not above the last one counts as the next one.
    Step place(quint64 sequence, qint64 timestampUs);
    // The recording ends, or the device has delivered nothing for a while, at
    // `timeUs`: the slots that began more than the tolerance before it show the last
    // frame again. Returns how many were added (0 before the first frame).
    qint64 fillUntil(qint64 timeUs);

    bool started() const { return started_; }
    qint64 periodUs() const { return periodUs_; }
    // The slots filled so far: written frames and repeats.
    qint64 slotCount() const { return next_; }
    qint64 written() const { return written_; }
    qint64 repeated() const { return repeated_; }
    qint64 skipped() const { return skipped_; }
    // The time at which slot `slot` begins.
    qint64 slotTime(qint64 slot) const { return firstUs_ + slot * periodUs_; }

private:
    qint64 periodUs_;
    bool started_ = false;
    qint64 firstUs_ = 0;
    quint64 lastSequence_ = 0;
    qint64 next_ = 0;
    qint64 written_ = 0;
    qint64 repeated_ = 0;
    qint64 skipped_ = 0;
};

}  // namespace platform::video
