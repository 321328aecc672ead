#pragma once

#include <QImage>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform::capdriver {

// A frame and its number. A slot numbers the frames it receives for its whole life
// (a new stream goes on counting), so a taker tells a frame it has not seen from one
// it has: a higher number is a later frame. 0: no frame.
struct NumberedFrame {
    QImage image;
    quint64 number = 0;
};

// A frame as the device delivered it: its number (the device's own count where it
// has one, so a gap means frames lost on the way) and its capture time in
// microseconds on the monotonic clock (std::chrono::steady_clock).
struct DeviceFrame {
    QImage image;  // null when none came in time, or the device failed
    quint64 sequence = 0;
    qint64 timestampUs = 0;
    bool failed = false;  // the device has stopped delivering for good
};

// Hands the newest frame from a capture thread to the user-interface thread, and
// each frame in turn to a recording. QImage shares its pixels with an atomic count,
// so taking a frame copies nothing.
class FrameSlot {
public:
    // The frames kept for a recording's thread that was held up for a moment.
    static constexpr std::size_t kKept = 3;

    // A new stream begins: no frame yet, no failure.
    void reset();
    // A frame the device numbered `sequence` (a number not above the last one counts
    // as the next), captured at `timestampUs` on the monotonic clock.
    void publish(QImage frame, quint64 sequence, qint64 timestampUs);
    // A frame numbered after the last one and stamped now.
    void publish(QImage frame);
    // The device is gone or broken; waiting takers wake at once.
    void fail();
    bool failed() const;
    // The newest frame, waiting up to `wait` when none has come since reset; a null
    // image on failure or time-out.
    NumberedFrame take(std::chrono::milliseconds wait) const;
    // The oldest kept frame numbered above `after`, waiting up to `wait` for one.
    DeviceFrame next(quint64 after, std::chrono::milliseconds wait) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::deque<DeviceFrame> kept_;  // oldest first; the newest is the back
    quint64 number_ = 0;            // of the newest frame
    bool failed_ = false;
};

}  // namespace platform::capdriver
