/*
 * Pure geometry for the main window: each function maps sizes, allowances and twip minimums to a
 * result the window applies, with no widget state. windowAround and fittedPicture are inverses
 * over the same Panels and allowances, and fitOnScreen builds on windowAround. Minimums are given
 * in twips and turned into whole pixels by rounding up.
 */
#include "capture/MainLayout.h"

#include <algorithm>

#include "platform/gdi/Twips.h"

namespace mainlayout {

QSize minimumOuterSize(int32_t minWidthTwips, int32_t minHeightTwips)
{
    // Rounding up keeps a window of exactly this size from measuring below the twip minimum when
    // it is converted back.
    return {platform::twipsToPixelsCeil(minWidthTwips), platform::twipsToPixelsCeil(minHeightTwips)};
}

QSize keepMinimum(QSize outer, int32_t minWidthTwips, int32_t minHeightTwips)
{
    // Each dimension is raised on its own, so only the side that is too small changes.
    return outer.expandedTo(minimumOuterSize(minWidthTwips, minHeightTwips));
}

MinimumSizeFix minimumSizeFix(bool buttonPanelShown, QSize outer, int32_t minWidthTwips, int32_t minHeightTwips)
{
    // Without the button panel there is no minimum to keep, so the fix is None.
    if (!buttonPanelShown)
        return {};
    const QSize minimum = minimumOuterSize(minWidthTwips, minHeightTwips);
    // The comparison is made in twips against the stored minimum. Height is checked first and only
    // one dimension is returned per call.
    if (platform::pixelsToTwips(outer.height()) < minHeightTwips)
        return {SpringBack::Height, minimum.height()};
    if (platform::pixelsToTwips(outer.width()) < minWidthTwips)
        return {SpringBack::Width, minimum.width()};
    return {};
}

QSize fittedPicture(QSize outer, Panels panels, int allowanceX, int allowanceY)
{
    // The inverse of windowAround: a window sized around its own fitted picture
    // keeps its size through every view change.
    return {outer.width() - panels.buttonPanelWidth - allowanceX,
            outer.height() - panels.bottomPanelHeight - allowanceY};
}

std::optional<int> sideLogoHeight(int innerHeight, int buttonPanelHeight, int bottomPanelHeight)
{
    // For example, inner 400, button panel 200, bottom 50: 400 - 200 - 50 - 12 = 138, which shows.
    // With inner 300 the result is 38, which hides. A result of exactly 70 also hides.
    const int h = innerHeight - buttonPanelHeight - bottomPanelHeight - kSideLogoMargin;
    if (h > kSideLogoMinHeight)
        return h;
    return std::nullopt;
}

StretchOn stretchOn(QSize picture)
{
    // Only the width is compared, so a picture at most 352 wide becomes 352x288 whatever its
    // height.
    if (picture.width() > kDefaultFrameSize.width())
        return {picture, false};
    return {kDefaultFrameSize, true};
}

QSize windowAround(QSize picture, Panels panels, int allowanceX, int allowanceY)
{
    return {panels.buttonPanelWidth + picture.width() + allowanceX,
            panels.bottomPanelHeight + picture.height() + allowanceY};
}

ScreenFit fitOnScreen(QSize picture, Panels panels, int allowanceX, int allowanceY, QSize available)
{
    const QSize around = windowAround(picture, panels, allowanceX, allowanceY);
    // An empty picture or screen, or a window that already fits, comes back unscaled.
    if (picture.isEmpty() || available.isEmpty() ||
        (around.width() <= available.width() && around.height() <= available.height()))
        return {picture, around, false};
    const QSize extra = around - picture;
    // The room is clamped to at least 1x1 so the division below never works on a zero or negative
    // side.
    const QSize room = (available - extra).expandedTo(QSize(1, 1));
    // The largest picture of the same shape within the room, in whole pixels: the
    // side that meets the room's edge first takes its length, the other is cut down.
    const qint64 w = picture.width(), h = picture.height();
    // Cross-multiplied in 64 bits to compare the aspect ratios without overflow. For example, a
    // 640x480 picture with room 590x440: 283200 <= 281600 is false, so height decides, giving
    // 640*440/480 = 586 (truncated) by 440.
    const bool widthDecides = qint64(room.width()) * h <= qint64(room.height()) * w;
    // Truncating division rounds the cut side down, so the window never exceeds the room.
    const QSize scaled = (widthDecides ? QSize(room.width(), int(h * room.width() / w))
                                       : QSize(int(w * room.height() / h), room.height()))
                             .expandedTo(QSize(1, 1));
    return {scaled, windowAround(scaled, panels, allowanceX, allowanceY), true};
}

QPoint shiftInside(const QRect& outer, const QRect& area)
{
    // For example, area 0..1919 and a window at 1800 that is 300 wide: min(1800, 1620) = 1620. A
    // 2000-wide window gives -80, and max then pins it at 0.
    const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    return {x, y};
}

TinyView tinyView(bool entering, int16_t savedAllowanceX, int16_t savedAllowanceY)
{
    // Entering uses the fixed tiny allowances; leaving restores the allowances saved before
    // entering.
    if (entering)
        return {true, false, kTinyPictureLeft, kTinyAllowanceX, kTinyAllowanceY};
    return {false, true, kPanelPictureLeft, savedAllowanceX, savedAllowanceY};
}

}  // namespace mainlayout
