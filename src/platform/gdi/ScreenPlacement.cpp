#include "platform/gdi/ScreenPlacement.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

bool reachableOn(const QRect& window, const QRect& screen)
{
    const QRect topEdge(window.topLeft(), QSize(window.width(), std::min(window.height(), kReachableHeight)));
    const QRect shown = topEdge.intersected(screen);
    return shown.width() >= std::min(window.width(), kReachableWidth)
           && shown.height() >= std::min(window.height(), kReachableHeight);
}

// Squared distance between two rectangles, 0 when they touch or overlap.
qint64 distance(const QRect& a, const QRect& b)
{
    const qint64 dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const qint64 dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

// The least shift along one axis that puts [start, start + length) inside
// [low, high); the start stays at low when the length does not fit.
int clampStart(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

}  // namespace

QRect placeOnScreen(const QRect& window, const QList<QRect>& screens)
{
    QList<QRect> areas;
    for (const QRect& s : screens)
        if (s.isValid())
            areas.append(s);
    if (areas.isEmpty())
        return window;
    const QRect* home = nullptr;
    for (const QRect& s : areas)
        if (!home && reachableOn(window, s))
            home = &s;
    if (!home) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (const QRect& s : areas) {
            const qint64 d = distance(window, s);
            if (d < best) {
                best = d;
                home = &s;
            }
        }
    }
    const QSize size = window.size().boundedTo(home->size());
    const bool cut = size != window.size();
    if (!cut && reachableOn(window, *home))
        return window;
    // Moved wholly inside: along a dimension that was cut, and along both for a
    // window that was out of reach.
    const bool reachable = reachableOn(window, *home);
    const int left = reachable && size.width() == window.width()
                         ? window.left()
                         : clampStart(window.left(), size.width(), home->left(), home->left() + home->width());
    const int top = reachable && size.height() == window.height()
                        ? window.top()
                        : clampStart(window.top(), size.height(), home->top(), home->top() + home->height());
    return {QPoint(left, top), size};
}

}  // namespace platform
