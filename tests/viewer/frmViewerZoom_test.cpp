/*
 * Tests of the viewer's magnifier: a harness fixture writes a picture into the Picture folder,
 * opens the viewer and selects it, then each test switches the zoom window on by the menu item,
 * the cmdZoom box or the keyboard. Mouse positions go to Image1_MouseMove in twips, pixels times
 * 15, for example 600 * 15 = 9000. Results are read from the picZoom surface pixels, the
 * container's visibility and geometry, the box's Value and Image1's cursor.
 */
#include "ViewerHarness.h"
#include "core/MouseButtonCodes.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// A 64 x 48 picture with a marked top-left corner.
struct Zoom : ViewerHarness {
    // Bound in the constructor from openWithPicture, which can use the harness because the
    // ViewerHarness base is built before this member.
    frmViewer& v;
    Zoom() : v(openWithPicture()) {}
    // Writes a 64 x 48 green picture, replacing any earlier file, with an 8 x 8 red top-left
    // corner, then opens the viewer and selects it so it is shown.
    frmViewer& openWithPicture()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(0xff00ff00);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(x, y, 0xffff0000);
        platform::writeBmp24(image, s.PicturePath + "/corner.bmp", platform::FileWrite::Replace);
        frmViewer& viewer = open();
        select("corner.bmp");
        return viewer;
    }
};

}  // namespace

TEST(frmViewerZoom, TheToggleShowsTheZoomWindowAndThePointer)
{
    Zoom h;
    h.v.show();
    // The box's mouse-down and the menu item reach the same toggle: the first turns the magnifier
    // on, the second turns it off again.
    h.v.cmdZoom_MouseDown(buttons::kMouseLeft, 0, 0, 0);
    EXPECT_TRUE(child<QWidget>(h.v, "picZoomContainer")->isVisible());
    EXPECT_EQ(child<PictureBox>(h.v, "Image1")->cursor().shape(), Qt::CrossCursor);
    h.v.mnuZoom_Click();
    EXPECT_FALSE(child<QWidget>(h.v, "picZoomContainer")->isVisible());
    EXPECT_EQ(child<PictureBox>(h.v, "Image1")->cursor().shape(), Qt::ArrowCursor);
}

TEST(frmViewerZoom, MovingWithTheMagnifierOffPaintsNothing)
{
    Zoom h;
    h.v.show();
    // With the magnifier off, the move handler paints nothing, so the zoom surface stays null.
    h.v.Image1_MouseMove(0, 0, 0, 0);
    EXPECT_TRUE(child<PictureBox>(h.v, "picZoom")->surface().isNull());
}

TEST(frmViewerZoom, TheTopLeftCornerShowsThePatchAtThePicturesOrigin)
{
    Zoom h;
    h.v.show();
    h.v.mnuZoom_Click();
    QTest::mouseMove(child<PictureBox>(h.v, "Image1"), QPoint(0, 0));
    h.v.Image1_MouseMove(0, 0, 0, 0);
    const QImage shown = child<PictureBox>(h.v, "picZoom")->surface();
    ASSERT_FALSE(shown.isNull());
    // At the origin the whole magnified patch lies inside the red 8 x 8 corner, so both of its
    // extreme pixels are red.
    EXPECT_EQ(shown.pixel(0, 0), 0xffff0000u);
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), 0xffff0000u);

    // Far right and down: the patch leaves the red corner.
    h.v.Image1_MouseMove(0, 0, 600 * 15, 400 * 15);
    // At 600 x 400 pixels the patch lies past the red corner, so its top-left pixel is green.
    EXPECT_EQ(child<PictureBox>(h.v, "picZoom")->surface().pixel(0, 0), 0xff00ff00u);
}

TEST(frmViewerZoom, TheRightEdgeOfTheShownPictureShowsItsRightmostBand)
{
    // 200 x 100, shown 400 x 200 between bars; its rightmost 3 columns are blue.
    ViewerHarness h;
    // Columns 197 to 199 are blue; the shown picture keeps the 2:1 ratio, so its height is half
    // the box width.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(0xff00ff00);
    for (int y = 0; y < 100; ++y)
        for (int x = 197; x < 200; ++x)
            image.setPixel(x, y, 0xff0000ffu);
    platform::writeBmp24(image, h.s.PicturePath + "/band.bmp", platform::FileWrite::Replace);
    frmViewer& v = h.open();
    h.select("band.bmp");
    v.show();
    v.mnuZoom_Click();
    auto* shownBox = child<PictureBox>(v, "Image1");
    const QRect shown = shownBox->shownRect();
    ASSERT_EQ(shown.size(), QSize(shownBox->width(), shownBox->width() / 2));
    // x is one pixel past the shown right edge, and the test expects the patch's centre and right
    // edge to still fall in the blue band.
    v.Image1_MouseMove(0, 0, (shown.right() + 1) * 15, shown.center().y() * 15);
    const QImage zoomed = child<PictureBox>(v, "picZoom")->surface();
    ASSERT_FALSE(zoomed.isNull());
    EXPECT_EQ(zoomed.pixel(zoomed.width() / 2, zoomed.height() / 2), 0xff0000ffu);
    EXPECT_EQ(zoomed.pixel(zoomed.width() - 1, zoomed.height() / 2), 0xff0000ffu);
}

TEST(frmViewerZoom, AClickOnTheZoomWindowClosesIt)
{
    Zoom h;
    h.v.show();
    // The box is marked before the menu item opens the window, so the click on picZoom must also
    // clear the mark.
    child<StyledButton>(h.v, "cmdZoom")->setValue(true);
    h.v.mnuZoom_Click();
    QTest::mouseClick(child<PictureBox>(h.v, "picZoom"), Qt::LeftButton);
    EXPECT_FALSE(child<QWidget>(h.v, "picZoomContainer")->isVisible());
    EXPECT_FALSE(child<StyledButton>(h.v, "cmdZoom")->Value());
    EXPECT_EQ(child<PictureBox>(h.v, "Image1")->cursor().shape(), Qt::ArrowCursor);
}

TEST(frmViewerZoom, ButtonSetsLeaveAVisibleZoomWindowAlone)
{
    Zoom h;
    h.v.show();
    h.v.mnuZoom_Click();
    // Disabling the buttons greys cmdZoom but must not hide a zoom window that is already showing.
    h.v.EnableButtons(0);
    EXPECT_FALSE(h.enabled("cmdZoom"));
    EXPECT_TRUE(child<QWidget>(h.v, "picZoomContainer")->isVisible());
}

// The top-right corner of the picture, once under the zoom window, is reached by
// the mouse: the window moves to the top-left corner and shows that corner's patch.
TEST(frmViewerZoom, TheTopRightCornerIsMagnifiedWithTheZoomWindowOutOfTheWay)
{
    ViewerHarness h;
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(0xff00ff00);
    for (int y = 0; y < 40; ++y)
        for (int x = 600; x < 640; ++x)
            image.setPixel(x, y, 0xff0000ffu);
    platform::writeBmp24(image, h.s.PicturePath + "/corner.bmp", platform::FileWrite::Replace);
    frmViewer& v = h.open();
    h.select("corner.bmp");
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.mnuZoom_Click();
    auto* image1 = child<PictureBox>(v, "Image1");
    auto* zoom = child<QWidget>(v, "picZoomContainer");
    const QRect shown = image1->shownRect();
    // A point 12 pixels in from the shown top-right corner, inside the blue 40 x 40 patch, first
    // lies under the zoom window.
    const QPoint corner(shown.right() - 12, shown.top() + 12);
    ASSERT_TRUE(zoom->geometry().contains(image1->mapTo(zoom->parentWidget(), corner)));
    v.Image1_MouseMove(0, 0, corner.x() * 15, corner.y() * 15);  // the mouse comes to it, in twips
    // Once the mouse reaches it, the window has moved off the point.
    EXPECT_FALSE(zoom->geometry().contains(image1->mapTo(zoom->parentWidget(), corner)));
    const QImage magnified = child<PictureBox>(v, "picZoom")->surface();
    ASSERT_FALSE(magnified.isNull());
    EXPECT_EQ(magnified.pixel(magnified.width() / 2, magnified.height() / 4), 0xff0000ffu);
}

// Every way of switching the magnifier leaves the Zoom box marked exactly while
// the zoom window shows.
TEST(frmViewerZoom, TheZoomBoxStaysInStepWithTheMagnifier)
{
    Zoom h;
    h.v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.v));
    auto* box = child<StyledButton>(h.v, "cmdZoom");
    auto* zoom = child<QWidget>(h.v, "picZoomContainer");
    const auto click = [&](Qt::MouseButton button) {
        // Clicks through the window handle at the box centre, so the press travels the same route
        // as a real click on the form.
        QTest::mouseClick(h.v.windowHandle(), button, {}, box->mapTo(&h.v, box->rect().center()));
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"left click", [&] { click(Qt::LeftButton); }},
        {"menu item", [&] { h.v.mnuZoom_Click(); }},
        {"right click", [&] { click(Qt::RightButton); }},
        {"left click again", [&] { click(Qt::LeftButton); }},
        {"space", [&] {
             box->setFocus();
             QTest::keyClick(box, Qt::Key_Space);
         }},
        {"menu item again", [&] { h.v.mnuZoom_Click(); }},
        {"click on the zoom window", [&] {
             if (zoom->isVisible())
                 QTest::mouseClick(child<PictureBox>(h.v, "picZoom"), Qt::LeftButton);
         }},
    };
    // Starting hidden, the first six steps each toggle, which leaves the window hidden; the last
    // step then does nothing, hence its exemption from the toggle check.
    for (const auto& [what, step] : steps) {
        const bool before = zoom->isVisible();
        step();
        // Lets posted events settle before the box and the window are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(box->Value(), zoom->isVisible()) << what;
        if (QString(what) != "click on the zoom window") {
            EXPECT_NE(zoom->isVisible(), before) << what;
        }
    }
}
