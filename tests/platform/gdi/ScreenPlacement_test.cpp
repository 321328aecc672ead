/*
 * Checks placeOnScreen, which takes a window rectangle and a list of screen areas and returns
 * where the window goes. A window whose title bar can still be reached stays. One out of reach
 * moves to the nearest screen's edge, and one larger than its screen is cut to it. An empty screen
 * list leaves the window unchanged.
 */
#include "platform/gdi/ScreenPlacement.h"

#include <gtest/gtest.h>

using platform::placeOnScreen;

TEST(ScreenPlacement, ReachableWindowsStayAndOthersComeToTheNearestScreen)
{
    // Two screens side by side; the right one is 56 pixels shorter, so the strip below it down to
    // 1080 belongs to no screen.
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    const QList<QRect> two{left, right};
    const QSize w(480, 400);
    // Traces: at x -450, only 30 of the 480 pixels show, so the window moves to x 0, while at x
    // 3070, 130 pixels show on the right screen and the window stays. At x 5000 it lands against
    // the right screen's far edge at 3200 - 480 = 2720.
    const struct {
        const char* what;
        QPoint at;
        QList<QRect> screens;
        QPoint expected;
    } cases[] = {
        {"inside", {100, 100}, two, {100, 100}},
        {"on the second screen", {2000, 300}, two, {2000, 300}},
        {"across both screens", {1700, 200}, two, {1700, 200}},
        {"partly off the right edge, title bar reachable", {1150 + 1920, 50}, two, {1150 + 1920, 50}},
        {"partly off the bottom, title bar reachable", {100, 1000}, two, {100, 1000}},
        {"only 30 pixels of the title bar show", {-450, 100}, two, {0, 100}},
        {"title bar above the screen", {100, -300}, two, {100, 0}},
        {"far right, a screen that is gone", {5000, 200}, two, {3200 - 480, 200}},
        {"far below the second screen", {2500, 4000}, two, {2500, 1024 - 400}},
        {"far left and above", {-3000, -3000}, two, {0, 0}},
        {"below the shorter second screen only", {2200, 1050}, two, {2200, 1024 - 400}},
        {"no screens: left alone", {-3000, -3000}, {}, {-3000, -3000}},
    };
    // The size is always 480x400 here, so only the top-left corner is compared case by case.
    for (const auto& c : cases)
        EXPECT_EQ(placeOnScreen(QRect(c.at, w), c.screens), QRect(c.expected, w)) << c.what;
}

// A size stored on a bigger monitor is cut down to the screen the window lands on,
// and the window then lies wholly inside it: every control of it can be reached.
TEST(ScreenPlacement, AWindowLargerThanItsScreenIsCutToItAndPutInside)
{
    const QList<QRect> one{QRect(0, 0, 800, 600)};
    const QList<QRect> panel{QRect(64, 24, 1856, 1056)};  // an area that does not start at the origin
    const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // Traces: a 1024x768 window at (900, 700) on an 800x600 screen is cut to 800x600 and placed at
    // (0, 0). A reachable 400x2000 window keeps its x of 100 but becomes 600 tall at y 0.
    const struct {
        const char* what;
        QRect window;
        QList<QRect> screens;
        QRect expected;
    } cases[] = {
        {"off the screen, wider and taller", {900, 700, 1024, 768}, one, {0, 0, 800, 600}},
        {"off the screen, wider only", {-2000, 50, 1024, 300}, one, {0, 50, 800, 300}},
        {"fits, off the panel's area", {-500, -500, 400, 300}, panel, {64, 24, 400, 300}},
        {"reachable, taller than the screen", {100, 100, 400, 2000}, one, {100, 0, 400, 600}},
        {"reachable, wider than the screen", {100, 100, 1200, 300}, one, {0, 100, 800, 300}},
        {"reachable on the panel's area, both too big", {300, 200, 2600, 1900}, panel, {64, 24, 1856, 1056}},
        {"on the smaller second screen, too tall for it", {2000, 10, 600, 1080}, two, {2000, 0, 600, 1024}},
        {"reachable and fitting: left alone", {100, 100, 700, 500}, one, {100, 100, 700, 500}},
        {"no screens: left alone", {-3000, -3000, 5000, 5000}, {}, {-3000, -3000, 5000, 5000}},
    };
    // Here both position and size are compared, since the size can be cut.
    for (const auto& c : cases)
        EXPECT_EQ(placeOnScreen(c.window, c.screens), c.expected) << c.what;
}
