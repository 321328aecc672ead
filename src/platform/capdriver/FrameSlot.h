#pragma once

#include <QImage>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform::capdriver {

// A frame and its number. A slot numbers the frames it receives 1, 2, 3, ... for its
// whole life (a new stream goes on counting), so a taker tells a frame it has not
// seen from one it has: a higher number is a later frame. 0: no frame.
struct NumberedFrame {
    QImage image;
    quint64 number = 0;
};

// Hands the newest frame from a capture thread to the user-interface thread. QImage
// shares its pixels with an atomic count, so taking a frame copies nothing.
class FrameSlot {
public:
    // A new stream begins: no frame yet, no failure.
    void reset();
    void publish(QImage frame);
    // The device is gone or broken; waiting takers wake at once.
    void fail();
    bool failed() const;
    // The newest frame, waiting up to `wait` when none has come since reset; a null
    // image on failure or time-out.
    NumberedFrame take(std::chrono::milliseconds wait) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    QImage frame_;
    quint64 number_ = 0;
    bool failed_ = false;
};

}  // namespace platform::capdriver
