/*
 * Checks three geometry helpers behind the viewer's magnifier. magnifierPatch maps a mouse point
 * over the shown, possibly letterboxed picture rectangle to a square patch of picture pixels,
 * clamped inside the picture. magnifierDestination gives the rectangle the patch is drawn into.
 * magnifierWindowPlace picks a corner of the picture box for the zoom window so that it keeps away
 * from the mouse.
 */
#include "viewer/Magnifier.h"

#include <gtest/gtest.h>

TEST(Magnifier, ThePatchUnderTheMouseIsTheOneShown)
{
    // The patch side in picture pixels, about 4.267; every clamped case below subtracts it from
    // the picture's width or height.
    const double side = 64 / 15.0;
    struct Case {
        const char* what;
        QSize picture;
        QRect shown;
        QPointF mouse;
        QRectF patch;
    };
    const Case cases[] = {
        {"top-left corner starts at the origin", {640, 480}, {0, 0, 400, 300}, {0, 0}, {0, 0, side, side}},
        {"middle of a 4:3 box", {640, 480}, {0, 0, 400, 300}, {200, 150}, {320 - side / 2, 240 - side / 2, side, side}},
        {"right edge is the rightmost band", {8000, 6000}, {0, 0, 400, 300}, {400, 150},
         {8000 - side, 3000 - side / 2, side, side}},
        {"bottom-right corner", {8000, 6000}, {0, 0, 400, 300}, {399.9, 299.9}, {8000 - side, 6000 - side, side, side}},
        // A portrait picture letterboxed in the box: 225 x 300 at x = 87.
        {"letterboxed portrait, its right edge", {480, 640}, {87, 0, 225, 300}, {312, 0}, {480 - side, 0, side, side}},
        {"letterboxed portrait, the bar left of it", {480, 640}, {87, 0, 225, 300}, {10, 300},
         {0, 640 - side, side, side}},
        {"a picture smaller than the patch", {2, 3}, {0, 0, 200, 300}, {100, 250}, {0, 1, 2, 2}},
    };
    // In the small-picture case, {2, 3} is shown in 200 x 300, so the mouse (100, 250) maps to
    // picture point (1, 2.5). The side shrinks to the picture's smaller edge, 2, and the top 2.5 -
    // 1 = 1.5 is clamped to 3 - 2 = 1, giving {0, 1, 2, 2}.
    for (const Case& c : cases) {
        const QRectF patch = magnifierPatch(c.picture, c.shown, c.mouse);
        EXPECT_NEAR(patch.x(), c.patch.x(), 1e-6) << c.what;
        EXPECT_NEAR(patch.y(), c.patch.y(), 1e-6) << c.what;
        EXPECT_NEAR(patch.width(), c.patch.width(), 1e-9) << c.what;
        EXPECT_NEAR(patch.height(), c.patch.height(), 1e-9) << c.what;
    }
    // An empty picture size, or an empty shown rectangle, gives an empty patch wherever the mouse
    // is.
    EXPECT_TRUE(magnifierPatch({}, {0, 0, 400, 300}, {1, 1}).isEmpty());
    EXPECT_TRUE(magnifierPatch({10, 10}, {}, {1, 1}).isEmpty());
}

TEST(Magnifier, PatchLandsStretchedWithExtraHeight)
{
    // The width stays as given and the height is 1.2 times its value: 92 becomes 110.4.
    EXPECT_EQ(magnifierDestination(108, 92), QRectF(0, 0, 108, 92 * 1.2));
}

// The zoom window stands in the top-right corner of the picture box until the mouse
// comes near it, then in the top-left one until the mouse comes near that: no part
// of the picture stays under it for good.
TEST(Magnifier, TheZoomWindowMovesOutOfTheMousesWay)
{
    const QRect box(10, 20, 400, 300);
    const QSize window(112, 96);
    // Both places sit 8 pixels in from the box's top and side. That gives x = 10 + 400 - 112 - 8 =
    // 290 on the right, x = 10 + 8 = 18 on the left, and y = 20 + 8 = 28 for both.
    const QRect right(290, 28, 112, 96), left(18, 28, 112, 96);
    struct Case {
        const char* what;
        QRect current;
        QPoint mouse;
        QRect expected;
    };
    const Case cases[] = {
        {"first placed, mouse far: top-right", {}, {200, 250}, right},
        {"first placed, mouse in the top-right corner: top-left", {}, {405, 22}, left},
        {"top-right, mouse far: stays", right, {100, 200}, right},
        {"top-right, mouse on it", right, {350, 60}, left},
        {"top-right, mouse just outside it", right, {289 - kDodgeDistance + 1, 60}, left},
        {"top-right, mouse beyond the margin", right, {289 - kDodgeDistance - 1, 60}, right},
        {"top-left, mouse in the top-right corner: stays", left, {409, 20}, left},
        {"top-left, mouse on it: back to the right", left, {20, 30}, right},
        {"top-left, mouse below it beyond the margin", left, {60, 28 + 96 + kDodgeDistance + 1}, left},
    };
    // A mouse kDodgeDistance left of the right place's edge (290) sends the window to the left
    // corner; one at kDodgeDistance + 2 leaves it where it is.
    for (const Case& c : cases)
        EXPECT_EQ(magnifierWindowPlace(box, window, c.current, c.mouse), c.expected) << c.what;
    // Every point of the box is, at some place of the window, not under it.
    for (int y = box.top(); y <= box.bottom(); y += 7)
        for (int x = box.left(); x <= box.right(); x += 7) {
            // The grid samples every seventh pixel of the box, always starting from the top-right
            // place, so points under that place must each send the window to the left.
            const QRect at = magnifierWindowPlace(box, window, right, {x, y});
            EXPECT_FALSE(at.contains(QPoint(x, y))) << x << "," << y;
        }
}
