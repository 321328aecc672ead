/*
 * Carries frames from a capture thread to readers through a short mutex-guarded queue of at most
 * kKept frames, newest at the back. Each publish gives its frame a number that only rises, and
 * wakes readers waiting on the condition variable. take returns the newest frame, and next returns
 * the oldest frame above a number the reader already has. fail wakes every waiting reader with a
 * failure. reset empties the queue and clears the failure but keeps the count, so numbers go on
 * rising across streams.
 */
#include "platform/capdriver/FrameSlot.h"

namespace platform::capdriver {

void FrameSlot::reset()
{
    // Declared before the lock so that it is destroyed after the lock is released, which frees the
    // swapped-out frames outside the lock.
    std::deque<DeviceFrame> old;
    std::lock_guard lock(mutex_);
    old.swap(kept_);
    failed_ = false;
}

void FrameSlot::publish(QImage frame)
{
    const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    publish(std::move(frame), 0, now);
}

void FrameSlot::publish(QImage frame, quint64 sequence, qint64 timestampUs)
{
    // The frame let go is freed outside the lock; freeing it takes a while.
    DeviceFrame old;
    {
        std::lock_guard lock(mutex_);
        // Last number 5: a device sequence of 9 gives 9, so numbers 6 to 8 show as lost. A
        // sequence of 0 or 3 gives 6.
        number_ = sequence > number_ ? sequence : number_ + 1;
        kept_.push_back(DeviceFrame{std::move(frame), number_, timestampUs, false});
        if (kept_.size() > kKept) {
            old = std::move(kept_.front());
            kept_.pop_front();
        }
    }
    arrived_.notify_all();
}

void FrameSlot::fail()
{
    {
        std::lock_guard lock(mutex_);
        failed_ = true;
    }
    arrived_.notify_all();
}

bool FrameSlot::failed() const
{
    std::lock_guard lock(mutex_);
    return failed_;
}

NumberedFrame FrameSlot::take(std::chrono::milliseconds wait) const
{
    std::unique_lock lock(mutex_);
    // The predicate is tested again below because a time-out can return with neither condition
    // true.
    arrived_.wait_for(lock, wait, [this] { return failed_ || !kept_.empty(); });
    if (failed_ || kept_.empty())
        return {};
    return {kept_.back().image, kept_.back().sequence};
}

DeviceFrame FrameSlot::next(quint64 after, std::chrono::milliseconds wait) const
{
    std::unique_lock lock(mutex_);
    // Returns early only for a frame newer than `after`. With kept frames 4, 5 and 6 and after =
    // 4, the loop returns 5, so a slow reader misses none that are still kept.
    arrived_.wait_for(lock, wait, [&] { return failed_ || (!kept_.empty() && kept_.back().sequence > after); });
    DeviceFrame found;
    if (failed_) {
        found.failed = true;
        return found;
    }
    for (const DeviceFrame& f : kept_)
        if (f.sequence > after)
            return f;
    // On time-out the result has a null image, sequence 0 and failed false.
    return found;
}

}  // namespace platform::capdriver
