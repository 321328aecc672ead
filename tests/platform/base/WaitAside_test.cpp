#include "platform/base/WaitAside.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Work that takes `length` unless asked to stop; it looks at its token every 10 ms.
auto slowWork(std::chrono::milliseconds length, bool& sawStop)
{
    return [length, &sawStop](std::stop_token stop) {
        const auto end = std::chrono::steady_clock::now() + length;
        while (std::chrono::steady_clock::now() < end) {
            if (stop.stop_requested()) {
                sawStop = true;
                return -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return 42;
    };
}

}  // namespace

// The window's thread keeps handling its events while the work runs, and gets the
// work's result at its end.
TEST(WaitAside, EventsRunDuringTheWaitAndTheResultComesBack)
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    bool sawStop = false;
    const std::optional<int> result = platform::waitAside(slowWork(300ms, sawStop));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 42);
    EXPECT_FALSE(sawStop);
    EXPECT_GE(ticks, 5) << "the timer did not tick during the wait";
}

// The program ends (a signal's shutdown calls QCoreApplication::exit inside the
// wait): the wait ends at once, the work is told to stop and the result is nothing.
// A wait begun after that does not wait at all.
TEST(WaitAside, TheProgramsEndStopsTheWorkAtOnce)
{
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    bool sawStop = false;
    QElapsedTimer clock;
    clock.start();
    const std::optional<int> result = platform::waitAside(slowWork(30s, sawStop));
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(sawStop);
    EXPECT_LT(clock.elapsed(), 2000) << "the end of the program waited for the work";

    bool sawStopAgain = false;
    clock.restart();
    EXPECT_FALSE(platform::waitAside(slowWork(30s, sawStopAgain)).has_value());
    EXPECT_TRUE(sawStopAgain);
    EXPECT_LT(clock.elapsed(), 2000);
}

// A wait's limit counts from its (re)start; asking to stop ends it at once.
TEST(WaitAside, DeadlineCountsFromItsRestartAndEndsOnStop)
{
    using Clock = platform::WaitDeadline::Clock;
    const Clock::time_point t0 = Clock::now();
    struct Case {
        std::chrono::milliseconds restartAfter;  // -1: never restarted
        std::chrono::milliseconds askedAt;
        bool stop;
        bool expired;
    };
    const Case cases[] = {
        {-1ms, 3999ms, false, false},
        {-1ms, 4000ms, false, true},
        {3000ms, 6999ms, false, false},
        {3000ms, 7000ms, false, true},
        {-1ms, 0ms, true, true},
    };
    for (const Case& c : cases) {
        std::stop_source source;
        platform::WaitDeadline deadline(4000ms, source.get_token());
        deadline.restart(t0);
        if (c.restartAfter >= 0ms)
            deadline.restart(t0 + c.restartAfter);
        if (c.stop)
            source.request_stop();
        EXPECT_EQ(deadline.expired(t0 + c.askedAt), c.expired)
            << "restart " << c.restartAfter.count() << " asked " << c.askedAt.count() << " stop " << c.stop;
    }
}
