// The main window's views (minimum size, fit/stretch, full screen, tiny view), its
// hot keys from any control, and stay-on-top around modal windows.
#include "Children.h"
#include "MainWindowHarness.h"
#include "ModalAnswer.h"
#include "buttons/StyledButton.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QFontMetrics>
#include <QPixmap>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The tiny view shows: its menu item offers the buttons back.
bool tinyView(frmMain& m)
{
    return child<QAction>(m, "mnuOptionss", frmMain::kMenuMiniMode)->text() == "Show Buttons";
}

// Each test gets its own fixture, so the harness members used here (s, capture, shell, box,
// registry, start and restart) begin fresh in every test.
struct MainViews : ::testing::Test, MainWindowHarness {
    frmMain& open(const QString& commandLine = QString())
    {
        // The TOLVEX_SYNTH_* variables are set before capture->reloadSettings() and start(). The
        // test that starts with "/start" repeats this order by hand, because it must look at the
        // window before it is shown.
        qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
        qputenv("TOLVEX_SYNTH_DEVICES", "1");
        capture->reloadSettings();
        frmMain& m = start(commandLine);
        m.show();
        m.activateWindow();
        // These are EXPECT rather than ASSERT checks, since a helper that returns a reference
        // cannot use ASSERT. A window that never becomes active is reported, but the test still
        // goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
        EXPECT_TRUE(m.layoutReady());
        return m;
    }

    frmMain& previewing()
    {
        // Starting the preview fits the window to the frame size, so tests that check geometry
        // after a start go through here.
        frmMain& m = open();
        m.cmdStart_Click();
        // No frames while the geometry is checked: each new frame resizes the picture.
        child<QTimer>(m, "tmrMain")->stop();
        // Lets the events queued by the start and the timer stop run before the caller measures
        // anything.
        QCoreApplication::processEvents();
        return m;
    }

    // Counts only plain files in the picture folder. The hot-key test reads it after each snapshot
    // key to see whether exactly one more picture was written.
    int snapshots() const { return int(QDir(s.PicturePath).entryList(QDir::Files).size()); }

    // Runs action once the pop-up menu is open (the right click yields before it opens).
    static void whenMenuShows(frmMain& m, std::function<void()> action)
    {
        // The timer is a child of the window, so it never outlives it. It polls every 5 ms because
        // the menu opens inside the right-click handler, which has not returned yet.
        auto* poll = new QTimer(&m);
        // m is captured by reference and the action by copy, so the action stays valid after the
        // caller's frame moves on.
        QObject::connect(poll, &QTimer::timeout, poll, [&m, poll, action] {
            if (!child<QMenu>(m, "mnuoptions")->isVisible())
                return;
            // The timer is stopped before the action runs. While the menu is open the event loop
            // keeps running, and without the stop the next tick would run the action a second
            // time.
            poll->deleteLater();
            poll->stop();
            action();
        });
        poll->start(5);
    }

    // Uses isHidden rather than isVisible, so the check reflects the panels' own state even while
    // the window is hidden or not yet shown.
    static bool panelsShown(const frmMain& m) { return !child<QWidget>(m, "Picture2")->isHidden() && !child<QWidget>(m, "Picture3")->isHidden(); }
};

}  // namespace

TEST_F(MainViews, TooSmallWindowSpringsBackOneDimensionAPass)
{
    frmMain& m = open();
    m.hide();  // a hidden window takes sizes without resize events, so each pass shows
    // The frame size is the outer size minus the client size. Subtracting it lets each request
    // below be written as an outer size.
    const QSize frame = m.frameGeometry().size() - m.size();
    // Asks for an outer 300 x 200, which is under the minimum outer size of 475 x 374 in both
    // directions.
    m.resize(QSize(300, 200) - frame);
    // Each Form_Resize call corrects one dimension: the first pass raises the height to 374 and
    // keeps the width at 300, the second raises the width to 475, and the third finds nothing to
    // change.
    m.Form_Resize();
    EXPECT_EQ(m.frameGeometry().size(), QSize(300, 374));
    m.Form_Resize();
    EXPECT_EQ(m.frameGeometry().size(), QSize(475, 374));
    m.Form_Resize();
    EXPECT_EQ(m.frameGeometry().size(), QSize(475, 374));

    m.show();
    m.resize(QSize(200, 100) - frame);  // the resize events do both passes
    (void)QTest::qWaitFor([&] { return m.frameGeometry().size() == QSize(475, 374); }, 2000);
    EXPECT_EQ(m.frameGeometry().size(), QSize(475, 374));
    // At the minimum window the picture gets the outer size minus 96 + 22 across and 52 + 48 down:
    // 475 - 118 = 357 and 374 - 100 = 274.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), QSize(357, 274));
}

TEST_F(MainViews, LargerWindowFitsThePictureAndTheSideLogo)
{
    frmMain& m = open();
    // The side logo must be on by default for this test's logo checks to mean anything.
    ASSERT_EQ(s.ShowSideLogo, 1);
    // setValue followed by Check1_Click toggles fit/stretch without a mouse click, which a hidden
    // or inactive control might not receive.
    child<StyledButton>(m, "Check1")->setValue(true);
    m.Check1_Click();
    const QSize frame = m.frameGeometry().size() - m.size();
    m.resize(QSize(800, 600) - frame);
    // With an outer size of 800 x 600, the picture is 800 - 118 = 682 wide and 600 - 100 = 500
    // high.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), QSize(800 - 96 - 22, 600 - 52 - 48));
    EXPECT_EQ(child<QWidget>(m, "Picture3")->geometry().bottom(), m.height() - 1);
    EXPECT_TRUE(child<QLabel>(m, "imgSizeLogo")->isVisible());
    // The logo takes the client height left after 334 + 52 + 12 pixels.
    EXPECT_EQ(child<QLabel>(m, "imgSizeLogo")->height(), m.height() - 334 - 52 - 12);

    // A client height of 398 + 71 leaves 71 pixels for the logo, so it shows. One pixel less
    // leaves 70, and the logo is hidden.
    m.resize(600, 334 + 52 + 12 + 71);
    EXPECT_TRUE(child<QLabel>(m, "imgSizeLogo")->isVisible());
    EXPECT_EQ(child<QLabel>(m, "imgSizeLogo")->height(), 71);
    m.resize(600, 334 + 52 + 12 + 70);  // 70 px or less for the logo: hidden
    EXPECT_FALSE(child<QLabel>(m, "imgSizeLogo")->isVisible());
}

TEST_F(MainViews, FitStretchOnAndOff)
{
    frmMain& m = previewing();  // the start fits the window to the 640 x 480 frame
    EXPECT_FALSE(child<StyledButton>(m, "Check1")->Value());
    EXPECT_FALSE(child<PreviewImage>(m, "Image4")->stretch());
    // Fitting to the 640 x 480 frame gives an outer size of 96 + 640 + 22 = 758 by 52 + 480 + 48 =
    // 580, the same size checked after fit/stretch is switched off again.
    EXPECT_EQ(m.frameGeometry().size(), QSize(96 + 640 + 22, 52 + 480 + 48));
    EXPECT_EQ(m.captureSize().width(), 640);
    EXPECT_EQ(m.captureSize().height(), 480);

    QTest::mouseClick(child<StyledButton>(m, "Check1"), Qt::LeftButton);  // wider than 352: the picture stretches over the window
    EXPECT_TRUE(child<PreviewImage>(m, "Image4")->stretch());
    QCoreApplication::processEvents();
    const QSize outer = m.frameGeometry().size();
    // Once stretched, the picture fills whatever outer size the window has, minus the same 118 x
    // 100 allowance.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), outer - QSize(96 + 22, 52 + 48));

    QTest::mouseClick(child<StyledButton>(m, "Check1"), Qt::LeftButton);  // off: the frame's own size again
    EXPECT_FALSE(child<PreviewImage>(m, "Image4")->stretch());
    EXPECT_EQ(m.captureSize(), QSize(640, 480));
    EXPECT_EQ(m.frameGeometry().size(), QSize(758, 580));
}

TEST_F(MainViews, FitStretchWithANarrowPictureGoesToTheMinimumWindow)
{
    frmMain& m = open();
    // Sets a frame smaller than the minimum window allows, so fitting has to clamp.
    child<PreviewImage>(m, "Image4")->resize(320, 240);
    child<StyledButton>(m, "Check1")->setValue(true);
    m.Check1_Click();
    EXPECT_EQ(m.captureSize().width(), 320);
    // A 320-wide fit would need only 96 + 320 + 22 = 438 across, so the window stops at the 475 x
    // 374 minimum.
    EXPECT_EQ(m.frameGeometry().size(), QSize(475, 374));
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), QSize(357, 274));  // then fitted to that window
}

TEST_F(MainViews, FullScreenEnteredByTheBoxAndLeftByClickOrEsc)
{
    frmMain& m = previewing();
    // RemoveTitleBar is set so that the full-screen view is expected to drop the title bar
    // (FramelessWindowHint).
    s.RemoveTitleBar = 1;
    const QRect screen = m.screen()->geometry();
    // The same round runs twice, leaving full screen first by a click and then by Escape.
    for (const char* leaveBy : {"click", "escape"}) {
        SCOPED_TRACE(leaveBy);
        // Fit/stretch is switched off at the start of each round, because leaving full screen
        // turns it back on. Without this, the second round would start from a different picture
        // size.
        child<StyledButton>(m, "Check1")->setValue(false);
        m.Check1_Click();
        QCoreApplication::processEvents();
        // The picture size and window geometry are recorded here and compared after leaving full
        // screen.
        const QSize picture = child<PreviewImage>(m, "Image4")->size();
        const QRect before = m.geometry();
        QTest::mouseClick(child<StyledButton>(m, "Check3"), Qt::LeftButton);
        EXPECT_TRUE(child<StyledButton>(m, "Check3")->Value());
        EXPECT_FALSE(panelsShown(m));
        EXPECT_FALSE(child<QLabel>(m, "imgSizeLogo")->isVisible());
        EXPECT_TRUE(m.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(m.isVisible());
        // The window system's full-screen state brings its size.
        (void)QTest::qWaitFor([&] { return m.frameGeometry() == screen; }, 2000);
        EXPECT_EQ(m.frameGeometry(), screen);
        EXPECT_EQ(child<PreviewImage>(m, "Image4")->geometry(), QRect(QPoint(0, 0), screen.size()));
        // Only the height is compared, since going full screen is expected to keep the capture's
        // height.
        EXPECT_EQ(m.captureSize().height(), picture.height());

        if (QString(leaveBy) == "click")
            QTest::mouseClick(child<PreviewImage>(m, "Image4"), Qt::LeftButton);
        else
            QTest::keyClick(child<IntervalBox>(m, "txtSaveInterval"), Qt::Key_Escape);
        EXPECT_TRUE(panelsShown(m));
        EXPECT_FALSE(child<StyledButton>(m, "Check3")->Value());
        EXPECT_TRUE(child<StyledButton>(m, "Check1")->Value());  // fit/stretch comes back checked
        EXPECT_TRUE(child<PreviewImage>(m, "Image4")->stretch());
        EXPECT_FALSE(m.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(m.windowState().testFlag(Qt::WindowFullScreen));
        EXPECT_TRUE(m.isVisible());
        // The window is given back as it was, the picture as it was beside the panels.
        (void)QTest::qWaitFor([&] { return m.geometry() == before; }, 2000);
        EXPECT_EQ(m.geometry(), before);
        EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), picture);
    }
}

TEST_F(MainViews, TinyViewHidesThePanelsAndSwapsTheAllowances)
{
    frmMain& m = open();
    // The same QAction pointer is kept through both toggles, so the caption checks read the one
    // item the menu shows.
    QAction* item = child<QAction>(m, "mnuOptionss", frmMain::kMenuMiniMode);
    EXPECT_EQ(item->text(), "Hide Buttons (mini mode)");
    const QSize outer = m.frameGeometry().size();

    QTest::mouseClick(child<StyledButton>(m, "cmdOptions"), Qt::LeftButton);
    EXPECT_TRUE(tinyView(m));
    EXPECT_FALSE(panelsShown(m));
    EXPECT_FALSE(child<QLabel>(m, "imgSizeLogo")->isVisible());
    EXPECT_EQ(item->text(), "Show Buttons");
    // In the tiny view the picture and Image1 move from x = 104 to x = 6.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->x(), 6);
    EXPECT_EQ(child<QWidget>(m, "Image1")->x(), 6);
    // The tiny view's allowances are outer width - 96 + 80 and outer height - 52 - 10. For the 200
    // x 150 window below this gives 184 x 88.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), QSize(outer.width() - 96 + 80, outer.height() - 52 - 10));
    const QSize frame = m.frameGeometry().size() - m.size();
    m.resize(QSize(200, 150) - frame);  // no minimum in the tiny view
    EXPECT_EQ(m.frameGeometry().size(), QSize(200, 150));
    // The picture keeps the tiny view's allowances to the window.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), QSize(200 - 96 + 80, 150 - 52 - 10));

    // Triggering the item is the way back out. Its caption then becomes "Hide Buttons", without
    // the "(mini mode)" of the first showing.
    item->trigger();
    EXPECT_FALSE(tinyView(m));
    EXPECT_TRUE(panelsShown(m));
    EXPECT_EQ(item->text(), "Hide Buttons");
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->x(), 104);
    EXPECT_EQ(child<QWidget>(m, "Image1")->x(), 104);
    // The minimum is back, then fit/stretch (off) fits the window around the picture.
    QCoreApplication::processEvents();
    // Checked with >= because fitting the window around the picture can leave it larger than the
    // minimum.
    EXPECT_GE(m.frameGeometry().width(), 475);
    EXPECT_GE(m.frameGeometry().height(), 374);
    // The picture has the panels' allowances again.
    m.resize(QSize(700, 500) - frame);
    QCoreApplication::processEvents();
    // An outer 700 x 500 with the panels gives 700 - 118 = 582 by 500 - 100 = 400.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), QSize(700 - 96 - 22, 500 - 52 - 48));

    // The unary plus turns each lambda without captures into a plain function pointer, so both fit
    // into one initializer list.
    for (auto leave : {+[](frmMain& w) { QTest::mouseClick(child<PreviewImage>(w, "Image4"), Qt::LeftButton); },
                       +[](frmMain& w) { QTest::keyClick(child<IntervalBox>(w, "txtSaveInterval"), Qt::Key_Escape); }}) {
        m.mnuOptionss_Click(frmMain::kMenuMiniMode);
        ASSERT_TRUE(tinyView(m));
        leave(m);
        EXPECT_FALSE(tinyView(m));
        EXPECT_TRUE(panelsShown(m));
    }
}

TEST_F(MainViews, StartsInTheTinyView)
{
    // The "/tiny" command line enters the tiny view at launch.
    frmMain& m = open("/tiny");
    EXPECT_TRUE(tinyView(m));
    EXPECT_FALSE(panelsShown(m));
}

TEST_F(MainViews, HotKeysFromAFocusedTextBox)
{
    frmMain& m = open();
    child<IntervalBox>(m, "txtSaveInterval")->setFocus();
    QWidget* edit = child<IntervalBox>(m, "txtSaveInterval");  // the interval box, a text field of the window

    // All keys are sent to the interval box, so each hot key must work while a text field has
    // focus.
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_TRUE(child<QTimer>(m, "tmrMain")->isActive());
    EXPECT_FALSE(child<StyledButton>(m, "cmdStart")->Enabled());

    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(snapshots(), 1);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(snapshots(), 2);
    // Ctrl+Alt+C with Shift added is not the snapshot key, so the count stays at 2.
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(snapshots(), 2);

    QTest::keyClick(edit, Qt::Key_F10);
    EXPECT_FALSE(child<QTimer>(m, "tmrMain")->isActive());
    EXPECT_TRUE(child<StyledButton>(m, "cmdStart")->Enabled());
    // F10 stops the capture as well as the timer; capwnd() returns to 0.
    EXPECT_EQ(m.capwnd(), 0);

    // F1 opens the program's help with the desktop's handler.
    EXPECT_TRUE(shell.openedUrls.isEmpty());
    QTest::keyClick(edit, Qt::Key_F1);
    // Without a help file next to the program, F1 opens nothing. After README.md is written, F1
    // opens it through the shell, and shell.openedUrls records exactly one local file URL.
    EXPECT_TRUE(shell.openedUrls.isEmpty()) << "no help in the program folder, nothing opened";
    box.writeFile("README.md", "# Tolvex\n");
    QTest::keyClick(edit, Qt::Key_F1);
    ASSERT_EQ(shell.openedUrls.size(), 1);
    EXPECT_EQ(shell.openedUrls[0].toLocalFile(), box.programFolder() + "/README.md");
}

TEST_F(MainViews, EscapeByState)
{
    frmMain& m = open();
    // Normal view: nothing changes.
    QTest::keyClick(child<IntervalBox>(m, "txtSaveInterval"), Qt::Key_Escape);
    EXPECT_TRUE(panelsShown(m));
    EXPECT_FALSE(tinyView(m));

    // While a recording shows, ESC is the recording's and the view stays.
    m.mnuOptionss_Click(frmMain::kMenuMiniMode);
    // Showing Image1 stands for a recording on screen. In that state Escape belongs to the
    // recording and the tiny view stays.
    child<QWidget>(m, "Image1")->show();
    QTest::keyClick(child<IntervalBox>(m, "txtSaveInterval"), Qt::Key_Escape);
    EXPECT_TRUE(tinyView(m));
    child<QWidget>(m, "Image1")->hide();
    // Once Image1 is hidden again, Escape from a button leaves the tiny view.
    QTest::keyClick(child<StyledButton>(m, "cmdStart"), Qt::Key_Escape);  // from a button too
    EXPECT_FALSE(tinyView(m));
}

TEST_F(MainViews, KeysOfOtherWindowsAreTheirs)
{
    frmMain& m = open();
    // A separate top-level widget with its own line edit. F2 typed there must not start this
    // window's capture timer.
    QWidget other;
    QLineEdit* edit = new QLineEdit(&other);
    other.show();
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_FALSE(child<QTimer>(m, "tmrMain")->isActive());
}

TEST_F(MainViews, RightClickPausesThePumpWhileTheMenuIsOpen)
{
    frmMain& m = previewing();
    // Restarts the timer that previewing() stopped, so a pause during the menu can be seen.
    child<QTimer>(m, "tmrMain")->start();
    // The flag starts as true, so the EXPECT_FALSE below also fails if the menu never opened and
    // the action never ran.
    bool pumpingWhileOpen = true;
    QString startCaption;
    whenMenuShows(m, [&] {
        pumpingWhileOpen = child<QTimer>(m, "tmrMain")->isActive();
        startCaption = child<QAction>(m, "mnuOptionss", frmMain::kMenuStartFeed)->text();
        child<QMenu>(m, "mnuoptions")->hide();
    });
    // The press returns only after the action has hidden the menu. At that point the timer must be
    // running again and the start item must have read "Restart Feed" while previewing.
    QTest::mousePress(child<PreviewImage>(m, "Image4"), Qt::RightButton);
    EXPECT_FALSE(pumpingWhileOpen);
    EXPECT_EQ(startCaption, "Restart Feed");
    EXPECT_TRUE(child<QTimer>(m, "tmrMain")->isActive());
    QTest::mouseRelease(child<PreviewImage>(m, "Image4"), Qt::RightButton);
    EXPECT_TRUE(panelsShown(m));

    // Stop chosen from the menu: the pump is not switched on again over no preview.
    whenMenuShows(m, [&] {
        child<QAction>(m, "mnuOptionss", frmMain::kMenuStop)->trigger();
        child<QMenu>(m, "mnuoptions")->hide();
    });
    QTest::mousePress(child<PreviewImage>(m, "Image4"), Qt::RightButton);
    EXPECT_FALSE(child<QTimer>(m, "tmrMain")->isActive());
    EXPECT_EQ(m.capwnd(), 0);
}

TEST_F(MainViews, StayOnTopDroppedAroundModalWindowsAndRestored)
{
    frmMain& m = previewing();
    s.StayOnTop = 1;
    m.SetAlwaysOnTop(true);
    const QRect kept = m.geometry();
    ASSERT_TRUE(m.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Each opener stands-in records whether the stay-on-top flag was set at the moment it was
    // called.
    QList<bool> onTopInside;
    auto record = [&] { onTopInside << m.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    s.DeviceListIndex = 0;
    // WindowOpeners replaces the viewer, about and setup windows with recorders, so no real window
    // opens.
    m.setOpeners(WindowOpeners{
        .openViewer = [&](const ViewerHandOff&) { record(); }, .openAbout = record, .openSetup = record});
    QTest::mouseClick(child<StyledButton>(m, "cmdAbout"), Qt::LeftButton);
    QTest::mouseClick(child<StyledButton>(m, "cmdSetup"), Qt::LeftButton);
    m.mnuOptionss_Click(frmMain::kMenuOpenInViewer);
    // The capture driver's own dialog.
    answerNextModal([&](QWidget* dialog) {
        record();
        dialog->close();
    });
    m.cmdCamOptions_Click();
    // The four entries follow the call order: about, setup, viewer, then the driver dialog. The
    // flag was off in each, and is on again afterwards with the geometry unchanged.
    EXPECT_EQ(onTopInside, QList<bool>({false, false, false, false}));
    EXPECT_TRUE(m.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.geometry(), kept);

    // Switched off in the setup dialog: it stays off afterwards.
    m.setOpeners(WindowOpeners{.openSetup = [&] { s.StayOnTop = 0; }});
    m.cmdSetup_Click();
    EXPECT_FALSE(m.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(m.isVisible());
}

TEST_F(MainViews, FullScreenOffersNoMiniModeAndCoversTheScreen)
{
    frmMain& m = previewing();
    QTest::mouseClick(child<StyledButton>(m, "Check3"), Qt::LeftButton);
    ASSERT_FALSE(panelsShown(m));
    EXPECT_TRUE(m.windowState().testFlag(Qt::WindowFullScreen));
    // Opening the menu refreshes its items, which is when the mini-mode item is disabled.
    m.mnuoptions_Click();  // the menu opens
    EXPECT_FALSE(child<QAction>(m, "mnuOptionss", frmMain::kMenuMiniMode)->isEnabled());
    // Even asked for, the item does not show the panels under the picture.
    m.mnuOptionss_Click(frmMain::kMenuMiniMode);
    EXPECT_FALSE(panelsShown(m));
    EXPECT_FALSE(tinyView(m));
    QCoreApplication::processEvents();  // the full-screen state's size arrives
    // The picture covers the whole client rectangle while full screen lasts.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->geometry(), m.rect());
    QTest::keyClick(child<IntervalBox>(m, "txtSaveInterval"), Qt::Key_Escape);
    EXPECT_TRUE(panelsShown(m));
    m.mnuoptions_Click();
    // After Escape the menu is opened again, and the mini-mode item is enabled once more.
    EXPECT_TRUE(child<QAction>(m, "mnuOptionss", frmMain::kMenuMiniMode)->isEnabled());
}

TEST_F(MainViews, TheVideoSizeCaptionShowsWholeAndTheSideLogoKeepsItsShape)
{
    // The synthetic format is set before previewing(), so the start reads 640x480.
    qputenv("TOLVEX_SYNTH_FORMAT", "640x480");
    frmMain& m = previewing();
    // Calls the size timer's handler directly to refresh the caption now instead of waiting for
    // the timer.
    m.tmrCheckSize_Timer();
    const QString caption = child<StyledButton>(m, "cmdVideoSize")->Caption();
    EXPECT_EQ(caption, "&Video Size 640x480");
    // Measures the caption without its '&' mnemonic marker and requires it to fit the button width
    // with 8 pixels to spare.
    EXPECT_LE(QFontMetrics(child<StyledButton>(m, "cmdVideoSize")->Font()).horizontalAdvance("Video Size 640x480"), child<StyledButton>(m, "cmdVideoSize")->width() - 8);

    s.ShowSideLogo = 1;
    m.setSideLogoVisible(true);
    const QSize frame = m.frameGeometry().size() - m.size();
    m.resize(QSize(700, 800) - frame);
    QCoreApplication::processEvents();
    ASSERT_TRUE(child<QLabel>(m, "imgSizeLogo")->isVisible());
    const QPixmap shown = child<QLabel>(m, "imgSizeLogo")->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_NEAR(double(shown.width()) / shown.height(), 88.0 / 60.0, 0.05);  // the built-in logo's shape
    // The logo is scaled to fit within the label's height rather than stretched to fill it.
    EXPECT_LE(shown.height(), child<QLabel>(m, "imgSizeLogo")->height());
}

TEST_F(MainViews, ASmallFrameKeepsTheMinimumAlreadyBeforeTheWindowShows)
{
    // Repeats open()'s environment setup by hand. open() would show the window, and this test must
    // check the size before showing.
    qputenv("TOLVEX_SYNTH_FORMAT", "320x240");
    qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
    qputenv("TOLVEX_SYNTH_DEVICES", "1");
    capture->reloadSettings();
    frmMain& m = start("/start");
    // "/start" has the capture running before the window is shown, so the 320 x 240 frame has
    // already been fitted here.
    ASSERT_NE(m.capwnd(), 0);
    EXPECT_FALSE(m.isVisible());
    EXPECT_GE(m.frameGeometry().width(), 475);
    EXPECT_GE(m.frameGeometry().height(), 374);
    m.show();
    QCoreApplication::processEvents();
    EXPECT_GE(m.frameGeometry().width(), 475);
    EXPECT_GE(m.frameGeometry().height(), 374);
}

TEST_F(MainViews, TheStoredOuterSizeIsTheShownOuterSize)
{
    frmMain& first = open();
    // The -1 is set both in the model and in the ini file, so restart() reads the same value from
    // the file.
    s.ScreenSizePosition = -1;
    WriteIniValue(s, "[ScreenSizePosition]", -1);
    const QSize frame = first.frameGeometry().size() - first.size();
    // With no frame, the outer and client sizes are equal, and a growth by the frame could not be
    // told apart.
    ASSERT_FALSE(frame.isEmpty()) << "the platform gives the window no frame to test with";
    first.resize(QSize(600, 450) - frame);
    QCoreApplication::processEvents();
    ASSERT_EQ(first.frameGeometry().size(), QSize(600, 450));
    first.Form_Unload();
    // Two rounds check that the size survives repeated store-and-restore without growing by the
    // frame each time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frmMain& again = restart();  // reads the stored place before the window shows
        again.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(again.frameGeometry().size(), QSize(600, 450)) << "the window grew by its frame";
        again.Form_Unload();
        // The size is stored at 15 units per pixel: 600 * 15 = 9000 and 450 * 15 = 6750.
        EXPECT_EQ(s.MainWidth, 600 * 15);
        EXPECT_EQ(s.MainHeight, 450 * 15);
    }
}

TEST_F(MainViews, AStoredPlaceOffEveryScreenComesBackOntoOne)
{
    frmMain& first = open();
    s.ScreenSizePosition = -1;
    WriteIniValue(s, "[ScreenSizePosition]", -1);
    first.Form_Unload();
    // Stores a position of 600000 x 450000 units, that is 40000 x 30000 pixels at 15 units per
    // pixel, which is far off any screen.
    registry.save("Left", QString::number(40000 * 15));
    registry.save("Top", QString::number(30000 * 15));
    frmMain& again = restart();
    const QRect screen = again.screen()->availableGeometry();
    // After the restart, the window's top-left corner must lie inside the available area of the
    // screen it is on.
    EXPECT_TRUE(screen.contains(again.pos())) << again.pos().x() << "," << again.pos().y();
}
