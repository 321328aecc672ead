/*
 * Pure geometry for the magnifier: the picture square under the mouse, where that square lands in
 * the zoom window, and which top corner of the box the zoom window takes. Nothing is stored
 * between calls.
 */
#include "viewer/Magnifier.h"

#include <algorithm>

QRectF magnifierPatch(const QSize& picture, const QRect& shown, const QPointF& mouse, double twipsPerPixel)
{
    if (picture.isEmpty() || shown.isEmpty() || twipsPerPixel <= 0)
        return {};
    // At 15 twips per pixel the side is 64/15 ≈ 4.27 pixels; the cap keeps the clamps' upper
    // bounds below non-negative.
    const double side = std::min({kPatchSize / twipsPerPixel, double(picture.width()), double(picture.height())});
    // The mouse's fraction across the shown picture, held to its edges.
    const double fx = std::clamp((mouse.x() - shown.x()) / shown.width(), 0.0, 1.0);
    const double fy = std::clamp((mouse.y() - shown.y()) / shown.height(), 0.0, 1.0);
    const double cx = fx * picture.width();
    const double cy = fy * picture.height();
    // For example, a picture 1000 wide shown at x 100 with width 500 and the mouse at 350 gives fx
    // 0.5, cx 500 and x ≈ 497.9.
    const double x = std::clamp(cx - side / 2, 0.0, picture.width() - side);
    const double y = std::clamp(cy - side / 2, 0.0, picture.height() - side);
    return {x, y, side, side};
}

QRectF magnifierDestination(double zoomScaleWidth, double zoomScaleHeight)
{
    return {0, 0, zoomScaleWidth * 1.0, zoomScaleHeight * 1.2};
}

QRect magnifierWindowPlace(const QRect& box, const QSize& window, const QRect& current, const QPoint& mouse,
                           int inset)
{
    const QRect right(QPoint(box.x() + box.width() - inset - window.width(), box.y() + inset), window);
    const QRect left(QPoint(box.x() + inset, box.y() + inset), window);
    const auto near = [&mouse](const QRect& place) {
        return place.adjusted(-kDodgeDistance, -kDodgeDistance, kDodgeDistance, kDodgeDistance).contains(mouse);
    };
    const QRect& other = current == right ? left : right;
    // A place at neither corner, such as the first one, starts at the right unless the mouse is
    // near there.
    if (current != left && current != right)
        return near(right) ? left : right;
    return near(current) ? other : current;
}
