/*
 * Checks the viewer's effect buttons against a two-pixel picture whose colours are known, so every
 * effect can be traced by hand. The fixture writes the picture as a 24-bit bitmap into the
 * snapshot folder, opens and shows the viewer and selects the file. Clicks go through real mouse
 * events on the window, so the buttons react as they would to a user. One test follows invert,
 * flip and undo through the shown picture. The other opens the blend panel and then clears the
 * selection.
 */
#include "PictureFixtures.h"
#include "ViewerHarness.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// The viewer shown on a 2 x 1 picture of the snapshot folder.
struct ShownViewer : ViewerHarness {
    ShownViewer()
    {
        // The left pixel is (10,20,30) and the right one is (200,100,0), so an effect's result can
        // be checked at x = 0.
        QImage p = pictureOf({{qRgb(10, 20, 30), qRgb(200, 100, 0)}});
        platform::writeBmp24(p, s.PicturePath + "/a.bmp", platform::FileWrite::Replace);
        open();
        v->show();
        select("a.bmp");
    }
    void click(StyledButton* b, Qt::MouseButton button = Qt::LeftButton)
    {
        // The click position is the button's centre mapped into the viewer's coordinates, because
        // the mouse event goes to the viewer's window and not to the button.
        QTest::mouseClick(v->windowHandle(), button, {}, b->mapTo(v.get(), b->rect().center()));
    }
    QRgb pixel(int x) const { return rgbOnly(child<PictureBox>(*v, "Image1")->picture().pixel(x, 0)); }
};

}  // namespace

TEST(frmViewerEffects, EffectButtonsChangeTheShownPictureAndTheWorkPicture)
{
    ShownViewer h;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.v.get()));
    h.click(child<StyledButton>(*h.v, "cmdInvert"));
    // Inverting gives each channel as 255 minus its value, so (10,20,30) becomes (245,235,225).
    EXPECT_EQ(h.pixel(0), rgbOnly(qRgb(245, 235, 225)));
    // Each effect must leave the work picture and the shown picture the same.
    EXPECT_EQ(child<PictureBox>(*h.v, "picResult")->picture(), child<PictureBox>(*h.v, "Image1")->picture());
    h.click(child<StyledButton>(*h.v, "cmdFlipH"), Qt::RightButton);  // a MouseDown button acts on any button
    // Flipping the inverted row brings the inverted right pixel, (255-200, 255-100, 255-0) =
    // (55,155,255), to x = 0.
    EXPECT_EQ(h.pixel(0), rgbOnly(qRgb(55, 155, 255)));
    h.click(child<StyledButton>(*h.v, "cmdUndo"));
    // A single undo after two effects gives back the loaded picture, not the picture after the
    // first effect.
    EXPECT_EQ(h.pixel(0), rgbOnly(qRgb(10, 20, 30)));
    EXPECT_EQ(child<StyledButton>(*h.v, "cmdInvert")->toolTip(), "Invert");
}

TEST(frmViewerEffects, TheBlendButtonOpensThePanelOnTheViewersFolder)
{
    ShownViewer h;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.v.get()));
    EXPECT_TRUE(child<FrmBlend>(*h.v, "FrmBlend")->isHidden());
    h.click(child<StyledButton>(*h.v, "cmdAlphaBlend"));
    EXPECT_TRUE(child<FrmBlend>(*h.v, "FrmBlend")->isVisible());
    EXPECT_EQ(child<FrmBlend>(*h.v, "FrmBlend")->folder(), h.s.PicturePath);
    h.v->EnableButtons(0);  // nothing shown: the panel goes
    EXPECT_TRUE(child<FrmBlend>(*h.v, "FrmBlend")->isHidden());
}
