#pragma once

// Slow work (a server that may never answer) off the window's thread, waited for
// in an event loop that takes no user input.
#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>

namespace platform {

// Runs work(stop) on a thread of its own while the calling thread waits in an
// event loop that takes no user input: windows are painted, timers tick and
// signals are handled meanwhile, and a key or a click waits until the work is
// done. When that wait is ended early (the program ends: QCoreApplication::exit
// ends every event loop, also one started afterwards), the work is asked to stop
// through its stop token and is waited for; the result is then nothing. Work
// that honours its token within a fraction of a second therefore never holds the
// end of the program.
template <typename Work>
auto waitAside(Work work) -> std::optional<std::invoke_result_t<Work&, std::stop_token>>
{
    using Value = std::invoke_result_t<Work&, std::stop_token>;
    std::optional<Value> result;
    std::atomic_bool done{false};
    bool endedEarly = false;
    QEventLoop wait;
    {
        // Declared after the loop: joined before the loop goes away.
        std::jthread worker([&](std::stop_token stop) {
            result.emplace(work(stop));
            done = true;
            QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
        });
        if (!done)
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        if (!done) {
            endedEarly = true;
            worker.request_stop();
        }
    }
    if (endedEarly)
        return std::nullopt;
    return result;
}

// A limit on one wait for a server, told by a clock the tests can set. A wait is
// over when its limit has passed since it was (re)started, or when stopping was
// asked for.
class WaitDeadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit WaitDeadline(std::chrono::milliseconds limit, std::stop_token stop = {})
        : limit_(limit), stop_(std::move(stop)), start_(Clock::now())
    {
    }
    // A new wait (the next request, or bytes that moved) starts its limit again.
    void restart(Clock::time_point now = Clock::now()) { start_ = now; }
    bool stopRequested() const { return stop_.stop_requested(); }
    bool expired(Clock::time_point now = Clock::now()) const
    {
        return stopRequested() || now - start_ >= limit_;
    }
    std::chrono::milliseconds limit() const { return limit_; }

private:
    std::chrono::milliseconds limit_;
    std::stop_token stop_;
    Clock::time_point start_;
};

}  // namespace platform
