/*
 * Timed waits that spin a local event loop excluding user input, plus a guard that blocks timer
 * signals for the length of a wait.
 */
#include "capture/NoticeWait.h"

#include <QEventLoop>

void waitWithoutInput(int milliseconds)
{
    // A zero or negative wait returns at once without entering a loop.
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

bool waitWithoutInputUntil(const std::function<bool()>& done, int milliseconds)
{
    // What is awaited (a camera's next frame) comes within a few milliseconds; the
    // loop sleeps between looks.
    constexpr int kLookEveryMs = 4;
    // Asked before any loop, so a condition already met returns true even with no time allowed.
    if (done())
        return true;
    if (milliseconds <= 0)
        return false;
    QEventLoop loop;
    bool met = false;
    QTimer look;
    look.setInterval(kLookEveryMs);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) {
            met = true;
            loop.quit();
        }
    });
    // When the deadline quits the loop, met stays false and done is not asked again.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    look.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return met;
}

TimerTicksHeld::TimerTicksHeld(const QList<QTimer*>& timers)
{
    // Null timers and timers already blocked are skipped, so the destructor unblocks only the ones
    // blocked here.
    for (QTimer* t : timers)
        if (t && !t->signalsBlocked()) {
            t->blockSignals(true);
            held_.append(t);
        }
}

TimerTicksHeld::~TimerTicksHeld()
{
    for (QTimer* t : held_)
        t->blockSignals(false);
}
