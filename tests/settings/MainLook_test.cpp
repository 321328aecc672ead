// The main window's button look and pop-up states, apart from the window.
#include "settings/MainLook.h"

#include "core/SettingsModel.h"
#include "platform/gdi/TextBlock.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

TEST(MainLook, CaptionsWhiteOnlyForTheDarkColourAndGradientFromThePalette)
{
    std::array<int32_t, 11> palette{};
    for (int i = 0; i < 11; ++i)
        palette[i] = 0x101010 * (i + 1);
    for (int index = -1; index <= 11; ++index) {
        const MainButtonLook look = mainButtonLook(index, palette, 0x00C0C0C0);
        EXPECT_EQ(look.captionColour, index == 6 ? 0xFFFFFF : 0) << index;
        if (index >= 0 && index <= 10)
            EXPECT_EQ(look.gradient, palette[index]) << index;
        else
            EXPECT_EQ(look.gradient, std::nullopt) << index;
        EXPECT_EQ(look.background, 0x00C0C0C0);
    }
}

TEST(MainLook, NegativeBackgroundBecomesButtonFace)
{
    const std::array<int32_t, 11> palette{};
    EXPECT_EQ(mainButtonLook(0, palette, -1).background, kSystemButtonFace);
    EXPECT_EQ(mainButtonLook(0, palette, static_cast<int32_t>(0x80000005)).background, kSystemButtonFace);
    EXPECT_EQ(mainButtonLook(0, palette, 0).background, 0);
}

TEST(MainLook, IrfanViewPathFromItsOpenCommand)
{
    const struct {
        const char* value;
        const char* path;
    } cases[] = {
        {"\"C:\\Program Files\\IrfanView\\i_view32.exe\" \"%1\"", "C:\\Program Files\\IrfanView\\i_view32.exe"},
        {"/opt/irfanview/i_view64.exe %1 %2", "/opt/irfanview/i_view64.exe"},
        {"\"C:\\IrfanView\\I_VIEW32.EXE\" \"%1\"", ""},  // the extension must be exactly ".exe"
        {"C:\\IrfanView\\i_view32.com", ""},
        {"  a.ex ", ""},  // shorter than five characters once trimmed
        {"", ""},
        {"\"%1\"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(irfanViewPathFrom(c.value), c.path) << c.value;
}

TEST(MainLook, OptionsMenuFollowsThePreview)
{
    EXPECT_EQ(optionsMenuState(true).startFeedCaption, "Start Feed");
    EXPECT_FALSE(optionsMenuState(true).stopEnabled);
    EXPECT_EQ(optionsMenuState(false).startFeedCaption, "Restart Feed");
    EXPECT_TRUE(optionsMenuState(false).stopEnabled);
    // The mini-mode item applies outside full screen only.
    for (const bool startEnabled : {true, false}) {
        EXPECT_TRUE(optionsMenuState(startEnabled).miniModeEnabled);
        EXPECT_TRUE(optionsMenuState(startEnabled, false).miniModeEnabled);
        EXPECT_FALSE(optionsMenuState(startEnabled, true).miniModeEnabled);
    }
    EXPECT_EQ(miniModeCaption(false), "Show Buttons");
    EXPECT_EQ(miniModeCaption(true), "Hide Buttons");
}

TEST(MainLook, ALongCaptionGetsAFontThatShowsItWhole)
{
    QFont design = QApplication::font();
    design.setPointSizeF(8.25);
    const QString caption = "&Video Size 640x480";
    const QFont fitted = captionFontToFit(design, caption, 80);
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance("Video Size 640x480"), 80);
    EXPECT_GE(fitted.pointSizeF(), kSmallestCaptionPoints);
    // A caption that fits keeps the design font; one that never fits stops at the smallest.
    EXPECT_EQ(captionFontToFit(design, "&Video Size", 80).pointSizeF(), 8.25);
    EXPECT_EQ(captionFontToFit(design, caption, 5).pointSizeF(), kSmallestCaptionPoints);
    // The size button's captions stay on one line as the button lays them out (its
    // 88 pixels less 4 on each side), however wide the numbers.
    for (const char* text :
         {"&Video Size 640x480", "&Video Size 1280x720", "&Video Size 1920x1080", "&Video Size 2560x1440"}) {
        SCOPED_TRACE(text);
        gdi::TextBlock block;
        block.setText(text, captionFontToFit(design, text, 80));
        const QSize oneLine = block.measure(10000, 1000, false);
        EXPECT_LE(oneLine.width(), 80);
        EXPECT_EQ(block.measure(80, 1000, true).height(), oneLine.height());
    }
}
