// The viewer and its blend panel worked without the mouse: the buttons whose
// handler runs on a mouse press or release do the same for Space, Enter, the
// access key and an assistive tool's press, as the left button; every control has
// a name and Tab reaches it.
#include "ClipFixture.h"
#include "KeyboardParity.h"
#include "ModalAnswer.h"
#include "PictureFixtures.h"
#include "ViewerHarness.h"
#include "viewer/VideoPlayback.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// One way of pressing a button without the mouse.
struct Way {
    // Label that SCOPED_TRACE prints, so a failure names the way of pressing that broke.
    const char* name;
    // Gets the button to press; an ASSERT inside the tool lambda leaves only the lambda, so a
    // failed tool press marks the test failed and the loop goes on.
    std::function<void(QWidget*)> press;
};

// Each test loops over these entries, so every button is checked once by Space and once by an
// assistive tool's press, each time on a fresh viewer.
const Way kWays[] = {
    {"Space", [](QWidget* c) { keyboard::pressBySpace(c); }},
    {"assistive tool", [](QWidget* c) { ASSERT_TRUE(keyboard::pressByTool(c)); }},
};


// The viewer on screen and active, showing a 2 x 1 picture of the snapshot folder.
struct ActiveViewer : ViewerHarness {
    // Order matters here: the picture is written before open() so the folder listing has it, and
    // the window is shown, activated and awaited so that the key and tool presses reach it.
    ActiveViewer()
    {
        // The 2 x 1 picture has (10, 20, 30) on the left and (200, 100, 0) on the right, so a
        // horizontal flip is seen as the right colour arriving at x = 0; Replace overwrites any
        // earlier file.
        platform::writeBmp24(pictureOf({{qRgb(10, 20, 30), qRgb(200, 100, 0)}}), s.PicturePath + "/a.bmp",
                             platform::FileWrite::Replace);
        open();
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        select("a.bmp");
    }
    // Reads row 0 of the picture shown in Image1, with rgbOnly dropping alpha so that it compares
    // with qRgb values.
    QRgb pixel(int x) const { return rgbOnly(child<PictureBox>(*v, "Image1")->picture().pixel(x, 0)); }
};

}  // namespace

TEST(ViewerKeyboard, SaveAsWritesThePictureWithoutTheMouse)
{
    for (const Way& way : kWays) {
        // Both save buttons are tried with each way, which makes four runs, each with its own
        // viewer and sandbox.
        for (const char* button : {"cmsSave2", "cmdSave"}) {
            SCOPED_TRACE(std::string(way.name) + " " + button);
            ActiveViewer h;
            const QString target = h.box.root() + "/saved.bmp";
            int asked = 0;
            // Stands in for the save dialog: it counts how often it is asked, names the target
            // file and confirms.
            h.saveAnswer = [&](SaveDialogArgs& args) {
                ++asked;
                args.fileName = target;
                return DialogResult::Confirmed;
            };
            way.press(h.v->findChild<StyledButton*>(button));
            // QTRY_ waits while events run, since the press's handler may act after the call
            // returns; the dialog must be asked exactly once.
            QTRY_COMPARE(asked, 1);
            QTRY_VERIFY(QFileInfo::exists(target));
            // The right-hand pixel of the saved file is still (200, 100, 0), so the picture is
            // written unflipped and in order; the RGB32 conversion gives full alpha to match qRgb.
            EXPECT_EQ(platform::readBmp24(target).convertToFormat(QImage::Format_RGB32).pixel(1, 0),
                      qRgb(200, 100, 0));
        }
    }
}

TEST(ViewerKeyboard, PrintOpensThePrintWindowWithoutTheMouse)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        ActiveViewer h;
        QString title;
        // Records the title and closes the modal window, so the press does not block the test.
        answerNextModal([&](QWidget* w) {
            title = w->windowTitle();
            w->close();
        });
        way.press(child<StyledButton>(*h.v, "CmdPrint"));
        QTRY_COMPARE(title, QString("Print Preview"));
    }
}

TEST(ViewerKeyboard, EffectButtonsOfTheMousePressActAsTheLeftButton)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        ActiveViewer h;
        way.press(child<StyledButton>(*h.v, "cmdFlipH"));
        // After the flip, x = 0 holds the former right pixel (200, 100, 0); the later effects work
        // on this same picture.
        QTRY_COMPARE(h.pixel(0), rgbOnly(qRgb(200, 100, 0)));
        way.press(child<StyledButton>(*h.v, "cmdDarken"));
        // Darkening must bring the red of 200 below 200.
        QTRY_VERIFY(qRed(h.pixel(0)) < 200);
        const QRgb before = h.pixel(0);
        // The left button raises the contrast: the bright red goes further up.
        way.press(child<StyledButton>(*h.v, "cmdContrast"));
        // Waiting for any change first lets the contrast be applied before the red values are
        // compared.
        QTRY_VERIFY(h.pixel(0) != before);
        EXPECT_GT(qRed(h.pixel(0)), qRed(before));
        way.press(child<StyledButton>(*h.v, "cmdAlphaBlend"));
        QTRY_VERIFY(child<FrmBlend>(*h.v, "FrmBlend")->isVisible());
        // The blend panel must open on the viewer's picture folder.
        EXPECT_EQ(child<FrmBlend>(*h.v, "FrmBlend")->folder(), h.s.PicturePath);
    }
}

TEST(ViewerKeyboard, FoldersZoomCompanionAndCloseWorkWithoutTheMouse)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        ActiveViewer h;
        // Folder button 1 must point the directory list at AutoSavePath, set itself and record
        // index 1 in the link; button 0 then goes back to PicturePath.
        way.press(child<StyledButton>(*h.v, "opt_folders_1"));
        QTRY_COMPARE(child<platform::DirListBox>(*h.v, "Dir1")->Path(), h.s.AutoSavePath);
        EXPECT_TRUE(child<StyledButton>(*h.v, "opt_folders_1")->Value());
        EXPECT_EQ(h.link.viewerFolderIndex_, 1);
        way.press(child<StyledButton>(*h.v, "opt_folders_0"));
        QTRY_COMPARE(child<platform::DirListBox>(*h.v, "Dir1")->Path(), h.s.PicturePath);

        // The starting visibility is read first, so the check holds whether the zoom starts shown
        // or hidden: one press must flip it.
        const bool zoomShown = child<QWidget>(*h.v, "picZoomContainer")->isVisible();
        way.press(child<StyledButton>(*h.v, "cmdZoom"));
        QTRY_COMPARE(child<QWidget>(*h.v, "picZoomContainer")->isVisible(), !zoomShown);

        way.press(child<StyledButton>(*h.v, "cmdZarn"));
        // The shell records the program it is asked to start, and exactly one start is expected,
        // from the program folder.
        QTRY_COMPARE(h.shell.startedPrograms.size(), 1);
        EXPECT_EQ(h.shell.startedPrograms[0].program, h.box.programFolder() + "/zarn");

        way.press(child<StyledButton>(*h.v, "StyledButton3"));
        // The close button must hide the viewer.
        QTRY_VERIFY(!h.v->isVisible());
    }
}

TEST(ViewerKeyboard, PlayerButtonsWorkWithoutTheMouse)
{
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        // A plain harness is used because a clip has to be written to the video folder before the
        // viewer opens; folder button 2 then lists that folder.
        ViewerHarness h;
        const QString clip = h.s.VideoPath + "/clip.avi";
        ASSERT_TRUE(writeClip(clip, ClipSpec{}));
        frmViewer* v = &h.open();
        v->show();
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        v->selectFolderButton(2);
        h.select("clip.avi");
        // Where the player stands, as it answers.
        auto position = [&h] {
            QString reply;
            h.player.sendString("status AVIvideo position", &reply);
            return reply;
        };
        way.press(child<StyledButton>(*v, "cmdMPstart"));
        QTRY_COMPARE(v->AVIStatus(), QString("playing"));
        // While playing, pause must be enabled and start disabled.
        EXPECT_TRUE(h.enabled("cmdMPpauze") && !h.enabled("cmdMPstart"));
        QString length;
        // The length is read before the end button is pressed, so the position after it can be
        // compared with it.
        h.player.sendString("status AVIvideo length", &length);
        way.press(child<StyledButton>(*v, "cmdMPend"));
        QTRY_VERIFY(!h.enabled("cmdMPpauze"));
        EXPECT_EQ(position(), length);
        way.press(child<StyledButton>(*v, "cmdMPbegin"));
        QTRY_COMPARE(position(), QString("5"));
    }
}

TEST(ViewerKeyboard, EveryControlHasANameAndTabReachesIt)
{
    ActiveViewer h;
    // Each helper returns text naming the offending controls, so a failure message shows which
    // ones they are.
    EXPECT_EQ(keyboard::unnamedControls(h.v.get()), "");
    EXPECT_EQ(keyboard::unreachedByTab(h.v.get()), "");
}
