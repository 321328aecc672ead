// The main window's layout arithmetic and hot-key table, apart from the window.
#include "capture/HotKeys.h"
#include "capture/MainLayout.h"
#include "core/SettingsModel.h"

#include <gtest/gtest.h>

using namespace mainlayout;

namespace {

constexpr int32_t kMinWidth = 7125;   // 475 px
constexpr int32_t kMinHeight = 5605;  // 373.67 px, so 374
// The panels take 96 px of width and 52 px of height from the window.
constexpr Panels kPanels{96, 52};

}  // namespace

TEST(MainLayout, MinimumSizeSpringsBackHeightFirstThenWidth)
{
    // When both sides are short, height is fixed first and width on a later pass. A side is short
    // when its pixels times 15 fall below the twip minimum, as 373 px = 5595 twips does.
    const struct {
        bool panelShown;
        QSize outer;
        SpringBack dimension;
        int pixels;
    } cases[] = {
        {true, {300, 200}, SpringBack::Height, 374},
        {true, {300, 374}, SpringBack::Width, 475},
        {true, {475, 373}, SpringBack::Height, 374},  // 5595 twips is short of 5605
        {true, {474, 400}, SpringBack::Width, 475},
        {true, {475, 374}, SpringBack::None, 0},
        {true, {900, 700}, SpringBack::None, 0},
        {false, {100, 80}, SpringBack::None, 0},  // tiny view and full screen: no minimum
    };
    for (const auto& c : cases) {
        const MinimumSizeFix fix = minimumSizeFix(c.panelShown, c.outer, kMinWidth, kMinHeight);
        EXPECT_EQ(fix.dimension, c.dimension) << c.outer.width() << "x" << c.outer.height();
        EXPECT_EQ(fix.pixels, c.pixels) << c.outer.width() << "x" << c.outer.height();
    }
}

TEST(MainLayout, TheCorrectedSizeIsNeverFoundTooSmallAgain)
{
    // Rounded down, 5605 twips would give 373 px = 5595 twips and the resize would
    // correct itself for ever.
    for (int32_t minHeight = 5590; minHeight <= 5620; ++minHeight) {
        // The minimum is rounded up in each dimension, so converting it back always meets
        // minHeight.
        const QSize minimum = minimumOuterSize(kMinWidth, minHeight);
        EXPECT_EQ(minimumSizeFix(true, minimum, kMinWidth, minHeight).dimension, SpringBack::None) << minHeight;
    }
}

TEST(MainLayout, PictureFitsBesideThePanelsWithTheViewsAllowances)
{
    // The picture gets what remains after panels and allowances: 475-96-22 = 357 and 374-52-48 =
    // 274.
    EXPECT_EQ(fittedPicture({475, 374}, kPanels, 22, 48), QSize(357, 274));
    EXPECT_EQ(fittedPicture({758, 580}, kPanels, 22, 48), QSize(640, 480));
    // The tiny view subtracts the hidden panels too; its allowances give the room back.
    EXPECT_EQ(fittedPicture({400, 300}, kPanels, kTinyAllowanceX, kTinyAllowanceY), QSize(384, 238));
}

// Fitting the picture to the window and the window around the picture undo each
// other in every view, so no round trip through a view changes the window's size.
TEST(MainLayout, AWindowAroundItsOwnFittedPictureKeepsItsSize)
{
    // In tiny view the allowances become -80 and 10, and both pairs must round-trip.
    const TinyView tiny = tinyView(true, 22, 48);
    for (QSize outer : {QSize(475, 374), QSize(758, 580), QSize(1280, 1024), QSize(1003, 777)})
        for (auto [x, y] : {std::pair<int, int>{22, 48}, {tiny.allowanceX, tiny.allowanceY}}) {
            EXPECT_EQ(windowAround(fittedPicture(outer, kPanels, x, y), kPanels, x, y), outer)
                << outer.width() << "x" << outer.height() << " allowances " << x << "," << y;
        }
}

TEST(MainLayout, SideLogoShowsOnlyWithMoreThanSeventyPixels)
{
    // Each expected height is the first argument less 398, and a logo needs more than 70: 469
    // gives 71, while 468 would give 70 and is refused.
    EXPECT_EQ(sideLogoHeight(469, 334, 52), 71);
    EXPECT_EQ(sideLogoHeight(468, 334, 52), std::nullopt);
    EXPECT_EQ(sideLogoHeight(300, 334, 52), std::nullopt);
    EXPECT_EQ(sideLogoHeight(800, 334, 52), 402);
}

TEST(MainLayout, FitStretchKeepsAWidePictureAndShrinksANarrowOne)
{
    // A 640x480 picture is kept and the window left alone. Both narrow cases, a tall 352x400 and a
    // small 160x120, become 352x288 and send the window to its minimum.
    const StretchOn wide = stretchOn({640, 480});
    EXPECT_EQ(wide.picture, QSize(640, 480));
    EXPECT_FALSE(wide.windowToMinimum);
    for (QSize narrow : {QSize(352, 400), QSize(160, 120)}) {
        const StretchOn on = stretchOn(narrow);
        EXPECT_EQ(on.picture, QSize(352, 288));
        EXPECT_TRUE(on.windowToMinimum);
    }
    // 640+96+22 = 758 and 480+52+48 = 580.
    EXPECT_EQ(windowAround({640, 480}, kPanels, 22, 48), QSize(758, 580));
}

TEST(MainLayout, TheWindowAroundAPictureStaysWithinTheScreen)
{
    struct Case {
        const char* what;
        QSize picture;
        QSize available;
        QSize fitted;  // the picture
        QSize outer;
        bool scaled;
    };
    // Panels 96 x 52 and the allowances 22 x 48: 118 x 100 around the picture.
    const Case cases[] = {
        {"640x480 fits as it is", {640, 480}, {1280, 1024}, {640, 480}, {758, 580}, false},
        {"exactly the screen", {1162, 924}, {1280, 1024}, {1162, 924}, {1280, 1024}, false},
        {"1080p on 1280x1024: width decides", {1920, 1080}, {1280, 1024}, {1162, 653}, {1280, 753}, true},
        {"720p on 1280x1024", {1280, 720}, {1280, 1024}, {1162, 653}, {1280, 753}, true},
        {"1080p on 1280x1024 less a panel", {1920, 1080}, {1280, 994}, {1162, 653}, {1280, 753}, true},
        {"4:3 on a low screen: height decides", {1600, 1200}, {1920, 700}, {800, 600}, {918, 700}, true},
        {"one pixel too wide", {1163, 400}, {1280, 1024}, {1162, 399}, {1280, 499}, true},
        {"no screen known: as it is", {1920, 1080}, {0, 0}, {1920, 1080}, {2038, 1180}, false},
    };
    // Scaling keeps the aspect and rounds down. 1920x1080 in 1280-118 = 1162 px of width gives
    // 1080*1162/1920 = 653.6, so 653, and 1600x1200 in 700-100 = 600 px of height halves to
    // 800x600. An empty available size means no limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenFit fit = fitOnScreen(c.picture, kPanels, 22, 48, c.available);
        EXPECT_EQ(fit.picture, c.fitted);
        EXPECT_EQ(fit.outer, c.outer);
        EXPECT_EQ(fit.scaled, c.scaled);
        if (!c.available.isEmpty()) {
            EXPECT_LE(fit.outer.width(), c.available.width());
            EXPECT_LE(fit.outer.height(), c.available.height());
        }
    }
}

TEST(MainLayout, AFittedWindowIsShiftedWhollyOntoTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char* what;
        QRect outer;
        QRect area;
        QPoint at;
    };
    const Case cases[] = {
        {"inside stays", {100, 50, 758, 580}, screen, {100, 50}},
        {"off the right edge", {200, 100, 1280, 753}, screen, {0, 100}},
        {"off the bottom", {10, 500, 758, 580}, screen, {10, 444}},
        {"off the top left", {-30, -5, 758, 580}, screen, {0, 0}},
        {"a second screen to the right", {3000, 0, 758, 580}, QRect(1280, 0, 1920, 1080), {2442, 0}},
        {"larger than the area", {50, 50, 1400, 1100}, screen, {0, 0}},
    };
    // The result is the new top-left, with each edge past the area pulled back. 500+580 passes
    // 1024, so y becomes 444, and on the second screen x becomes 1280+1920-758 = 2442. A window
    // larger than the area goes to its top-left corner.
    for (const Case& c : cases)
        EXPECT_EQ(shiftInside(c.outer, c.area), c.at) << c.what;
}

TEST(MainLayout, TinyViewSwapsTheAllowancesAndPictureEdge)
{
    // Tiny view hides the panels, moves the picture's left edge from 104 to 6 and swaps the
    // allowances for -80 and 10.
    const TinyView in = tinyView(true, 22, 48);
    EXPECT_TRUE(in.tiny);
    EXPECT_FALSE(in.panelsShown);
    EXPECT_EQ(in.pictureLeft, 6);
    EXPECT_EQ(in.allowanceX, -80);
    EXPECT_EQ(in.allowanceY, 10);
    const TinyView out = tinyView(false, 22, 48);
    EXPECT_FALSE(out.tiny);
    EXPECT_TRUE(out.panelsShown);
    EXPECT_EQ(out.pictureLeft, 104);
    EXPECT_EQ(out.allowanceX, 22);
    EXPECT_EQ(out.allowanceY, 48);
}

TEST(HotKeys, FixedKeysByCodeShiftAndRecording)
{
    // Key codes follow the Windows virtual keys (112 F1, 113 F2, 114 F3, 121 F10, 67 C, 27 Esc),
    // and shift is a bit set of Shift 1, Ctrl 2 and Alt 4. C takes a snapshot only with exactly
    // Ctrl+Alt, and Esc ends a recording while one runs and otherwise leaves the view.
    const struct {
        int key;
        int shift;
        bool recording;
        HotKey expected;
    } cases[] = {
        {112, 0, false, HotKey::Help},
        {113, 0, false, HotKey::Start},
        {113, 1, false, HotKey::Start},  // every line tests the key alone
        {114, 0, false, HotKey::Snapshot},
        {121, 0, false, HotKey::Stop},
        {121, 2, false, HotKey::Stop},  // Ctrl+F10
        {121, 1, false, HotKey::None},  // Shift+F10 opens the context menu instead
        {67, 6, false, HotKey::Snapshot},  // Ctrl+Alt+C
        {67, 7, false, HotKey::None},      // Ctrl+Shift+Alt+C
        {67, 2, false, HotKey::None},
        {67, 0, false, HotKey::None},
        {27, 0, true, HotKey::EndRecording},
        {27, 0, false, HotKey::LeaveView},
        {115, 0, false, HotKey::None},  // F4
        {120, 0, false, HotKey::None},  // F9
        {0, 0, false, HotKey::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hotKeyFor(c.key, c.shift, c.recording), c.expected) << c.key << " shift " << c.shift;
}

TEST(HotKeys, AKeyActsOnlyWhileItsButtonIsEnabled)
{
    // The four flags are, in order, the help, start, snapshot and stop buttons, as the three
    // single checks at the end show.
    const HotKeyTargets none{};
    const HotKeyTargets all{true, true, true, true};
    const HotKeyTargets recording{false, false, false, true};  // only the stop button
    const struct {
        HotKey key;
        bool withNone, withAll, whileRecording;
    } cases[] = {
        {HotKey::Help, false, true, false},
        {HotKey::Start, false, true, false},
        {HotKey::Snapshot, false, true, false},
        {HotKey::Stop, false, true, true},
        {HotKey::EndRecording, true, true, true},  // ESC stands for no button
        {HotKey::LeaveView, true, true, true},
        {HotKey::None, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hotKeyEnabled(c.key, none), c.withNone) << int(c.key);
        EXPECT_EQ(hotKeyEnabled(c.key, all), c.withAll) << int(c.key);
        EXPECT_EQ(hotKeyEnabled(c.key, recording), c.whileRecording) << int(c.key);
    }
    // Each key follows its own button only.
    EXPECT_TRUE(hotKeyEnabled(HotKey::Start, {false, true, false, false}));
    EXPECT_FALSE(hotKeyEnabled(HotKey::Snapshot, {true, true, false, true}));
    EXPECT_TRUE(hotKeyEnabled(HotKey::Help, {true, false, false, false}));
}

TEST(MainLayout, AnOuterSizeAskedForKeepsTheMinimum)
{
    const QSize minimum = minimumOuterSize(7125, 5605);
    EXPECT_EQ(minimum, QSize(475, 374));
    const struct {
        QSize asked, expected;
    } cases[] = {
        {{438, 336}, {475, 374}},  // a 320 x 240 frame beside the panels
        {{438, 500}, {475, 500}},
        {{700, 300}, {700, 374}},
        {{475, 374}, {475, 374}},
        {{1280, 1024}, {1280, 1024}},
    };
    // Each dimension is raised to its minimum on its own, and a side already at or above it stays.
    for (const auto& c : cases)
        EXPECT_EQ(keepMinimum(c.asked, 7125, 5605), c.expected) << c.asked.width() << "x" << c.asked.height();
}
