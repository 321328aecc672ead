/*
 * Tests the main window's live preview against a synthetic capture driver, whose connect failures
 * and device count come from environment variables that the tests follow with
 * capture->reloadSettings(). The fixture's open() sets those variables, starts the window through
 * the harness, collects each shown notice and shows the window. Tests call handlers such as
 * cmdStart_Click, cmdStop_Click and tmrMain_Timer directly, then check buttons, timers, the
 * capture window handle, the harness settings s, recorded sleeps and the clipboard. Several tests
 * stop tmrMain so that a frame arrives only when tmrMain_Timer is called.
 */
#include "Children.h"
#include "MainWindowHarness.h"
#include "core/MouseButtonCodes.h"
#include "buttons/StyledButton.h"
#include "platform/capdriver/DriverNames.h"
#include "capture/NoticeWait.h"
#include "capture/StreamBufferFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using platform::capdriver::GetCapDriverName;

namespace {

struct Preview : ::testing::Test, MainWindowHarness {
    // Notice texts in the order the window showed them; tests clear it to judge a later start
    // alone.
    QStringList notices;

    // connectFail "0" lets a start connect at once, "1" makes the first attempt fail and the retry
    // succeed, and "all" fails every attempt; devices sets how many synthetic drivers exist.
    frmMain& open(const QByteArray& connectFail = "0", const QByteArray& devices = "1")
    {
        qputenv("TOLVEX_SYNTH_CONNECT_FAIL", connectFail);
        qputenv("TOLVEX_SYNTH_DEVICES", devices);
        // The tests call this after each change of the variables so the driver picks them up.
        capture->reloadSettings();
        frmMain& m = start();
        // Hooked up after start(), so only notices from later actions are collected.
        QObject::connect(&m, &frmMain::noticeShown, [this](const QString& t) { notices << t; });
        m.show();
        return m;
    }

    // The buttons that follow the preview state, enabled or not, in a fixed order.
    static QString buttonStates(frmMain& m)
    {
        // One character per button: '1' enabled, '0' disabled. "01111111" while previewing means
        // all but Start; "10001111" after a stop means Start and the last four.
        QString states;
        for (StyledButton* b : {child<StyledButton>(m, "cmdStart"), child<StyledButton>(m, "cmdStop"), child<StyledButton>(m, "cmdCamOptions"), child<StyledButton>(m, "cmdVideoSize"), child<StyledButton>(m, "cmdSnapShot"),
                                child<StyledButton>(m, "cmdRecord"), child<StyledButton>(m, "cmdSaveAs"), child<StyledButton>(m, "cmdBurst")})
            states += b->Enabled() ? '1' : '0';
        return states;
    }
};

}  // namespace

TEST_F(Preview, StartShowsTheLiveFrameAndSetsThePreviewState)
{
    // Filled with a marker so the test can see that start-up rewrites every entry, not just the
    // first.
    s.DeviceNames.fill("stale");
    frmMain& m = open();
    EXPECT_EQ(s.DeviceNames[0], "Tolvex Test Pattern");
    for (size_t i = 1; i < s.DeviceNames.size(); ++i)
        EXPECT_TRUE(s.DeviceNames[i].isEmpty()) << "beyond the drivers the names are emptied: " << i;
    EXPECT_TRUE(child<QAction>(m, "mnudevices", 0)->isVisible());
    EXPECT_TRUE(child<QAction>(m, "mnudevices", 0)->isChecked());
    m.cmdStart_Click();
    EXPECT_NE(m.capwnd(), 0);
    EXPECT_EQ(GetCapDriverName(*capture, m.capwnd()), "Tolvex Test Pattern") << "the driver is connected";
    EXPECT_TRUE(m.previewRunning());
    EXPECT_TRUE(child<QTimer>(m, "tmrMain")->isActive());
    // The preview pump ticks every 25 ms.
    EXPECT_EQ(child<QTimer>(m, "tmrMain")->interval(), 25);
    EXPECT_EQ(buttonStates(m), "01111111");
    EXPECT_FALSE(child<PreviewImage>(m, "Image4")->image().isNull());
    EXPECT_TRUE(child<PreviewImage>(m, "Image4")->isVisible());
    // Image4 shows the frames, so Image1 stays hidden while previewing.
    EXPECT_FALSE(child<QWidget>(m, "Image1")->isVisible());
    EXPECT_TRUE(notices.isEmpty());
    // A first-try connect never waits.
    EXPECT_TRUE(sleeps.isEmpty());

    // A different cacheKey after a real timer tick proves a new frame replaced the shown image.
    const qint64 before = child<PreviewImage>(m, "Image4")->image().cacheKey();
    QSignalSpy ticks(child<QTimer>(m, "tmrMain"), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_NE(child<PreviewImage>(m, "Image4")->image().cacheKey(), before);
}

TEST_F(Preview, StopKeepsTheLastFrameAndResetsTheButtonsAndTitle)
{
    frmMain& m = open();
    // Option 1 is AutoSave mode, which adds the title suffix and starts tmrAutoSave.
    child<StyledButton>(m, "OptSaveChoice", 1)->setValue(true);
    m.cmdStart_Click();
    EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *AutoSave mode*");
    EXPECT_TRUE(child<QTimer>(m, "tmrAutoSave")->isActive());
    const QImage last = child<PreviewImage>(m, "Image4")->image();
    m.cmdStop_Click();
    EXPECT_EQ(m.capwnd(), 0);
    EXPECT_FALSE(child<QTimer>(m, "tmrMain")->isActive());
    EXPECT_FALSE(child<QTimer>(m, "tmrAutoSave")->isActive());
    EXPECT_EQ(m.windowTitle(), m.baseTitle());
    EXPECT_EQ(buttonStates(m), "10001111");
    // StyledButton13 is the device button, usable again once the preview stops.
    EXPECT_TRUE(child<StyledButton>(m, "StyledButton13")->Enabled());
    // The same cacheKey shows that Stop neither cleared nor replaced the last frame.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->image().cacheKey(), last.cacheKey());
}

TEST_F(Preview, ConnectOnTheSecondTryWaitsOnceWithoutNotice)
{
    // One failed attempt, then success: a single 100 ms wait and no notice.
    frmMain& m = open("1");
    m.cmdStart_Click();
    EXPECT_FALSE(GetCapDriverName(*capture, m.capwnd()).isEmpty()) << "the driver is connected";
    EXPECT_EQ(sleeps, QList<int>{100});
    EXPECT_TRUE(notices.isEmpty());

    // A start that then fails is the first failure: the retry was none.
    m.cmdStop_Click();
    // Every attempt now fails, and the two-line notice shows it counts as a first failure.
    qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "all");
    capture->reloadSettings();
    m.cmdStart_Click();
    EXPECT_EQ(notices, QStringList({"No Connection to Video Device", "Please choose another device"}));
}

TEST_F(Preview, FailedConnectsNoticeWaitAndStop)
{
    frmMain& m = open("all");
    // Option 2 is MotionSave mode; its tmrAutoMotion must not start when the connect fails.
    child<StyledButton>(m, "OptSaveChoice", 2)->setValue(true);
    m.cmdStart_Click();
    EXPECT_FALSE(m.previewRunning());
    EXPECT_EQ(notices, QStringList({"No Connection to Video Device", "Please choose another device"}));
    // A first failed start waits 100 ms before the retry, then 1200 and 1700 ms around its
    // notices.
    EXPECT_EQ(sleeps, QList<int>({100, 1200, 1700}));
    EXPECT_EQ(m.capwnd(), 0);
    // Only Start stays usable after a failed start.
    EXPECT_EQ(buttonStates(m), "10000000");
    EXPECT_EQ(child<StyledButton>(m, "cmdVideoSize")->Caption(), "&Video Size");
    EXPECT_FALSE(child<QTimer>(m, "tmrMain")->isActive());
    EXPECT_FALSE(child<QTimer>(m, "tmrAutoMotion")->isActive());

    notices.clear();
    sleeps.clear();
    // A second failed start in a row adds a third notice line and one more 1200 ms wait.
    m.cmdStart_Click();
    EXPECT_EQ(notices, QStringList({"No Connection to Video Device", "Please choose another device",
                                    "Or restart Tolvex and/or the device"}));
    EXPECT_EQ(sleeps, QList<int>({100, 1200, 1200, 1700}));

    // A good start clears the count: the next failure is a first one again.
    qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
    capture->reloadSettings();
    m.cmdStart_Click();
    ASSERT_TRUE(m.previewRunning());
    m.cmdStop_Click();
    notices.clear();
    qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "all");
    capture->reloadSettings();
    m.cmdStart_Click();
    EXPECT_EQ(notices, QStringList({"No Connection to Video Device", "Please choose another device"}));
}

TEST_F(Preview, DeviceSwitchingIdleAndWhilePreviewing)
{
    // Two synthetic devices, so menu entries 0 and 1 are both visible.
    frmMain& m = open("0", "2");
    ASSERT_TRUE(child<QAction>(m, "mnudevices", 1)->isVisible());
    // Switching while idle only records the choice and moves the tick; no capture window is made.
    m.mnudevices_Click(1);
    EXPECT_EQ(s.CaptureDevice, 1);
    EXPECT_TRUE(child<QAction>(m, "mnudevices", 1)->isChecked());
    EXPECT_FALSE(child<QAction>(m, "mnudevices", 0)->isChecked());
    EXPECT_EQ(m.capwnd(), 0);

    m.cmdStart_Click();
    const qint32 first = m.capwnd();
    QString name;
    ASSERT_TRUE(capture->capDriverGetName(first, name));
    EXPECT_EQ(name, "Tolvex Test Pattern 2");
    // Switching while previewing reconnects, so a new, nonzero capture window replaces the first.
    m.mnudevices_Click(0);
    EXPECT_NE(m.capwnd(), 0);
    EXPECT_NE(m.capwnd(), first);
    ASSERT_TRUE(capture->capDriverGetName(m.capwnd(), name));
    EXPECT_EQ(name, "Tolvex Test Pattern");
    EXPECT_EQ(buttonStates(m), "01111111");
    // The switch itself never writes the settings file; the device button does.
    EXPECT_EQ(iniLines()[3], " 0 ");
}

TEST_F(Preview, DeviceMenuTickStaysOnTheDeviceInUse)
{
    frmMain& m = open("0", "2");
    // Builds a two-character string from the checked states of entries 0 and 1, e.g. "10" when
    // only device 0 is ticked.
    const auto ticks = [&m] {
        return QString("%1%2").arg(child<QAction>(m, "mnudevices", 0)->isChecked()).arg(child<QAction>(m, "mnudevices", 1)->isChecked());
    };
    ASSERT_EQ(ticks(), "10");
    child<QAction>(m, "mnudevices", 0)->trigger();  // the device in use, chosen again
    EXPECT_EQ(ticks(), "10");
    // Entry 12 selects no device, so the tick must stay put.
    child<QAction>(m, "mnudevices", 12)->trigger();  // "Exit menu"
    EXPECT_EQ(ticks(), "10");
    child<QAction>(m, "mnudevices", 1)->trigger();
    EXPECT_EQ(s.CaptureDevice, 1);
    EXPECT_EQ(ticks(), "01");

    m.cmdStart_Click();
    const qint32 running = m.capwnd();
    // Choosing the device already in use while previewing changes nothing.
    child<QAction>(m, "mnudevices", 1)->trigger();
    EXPECT_EQ(ticks(), "01");
    EXPECT_EQ(m.capwnd(), running);  // the preview did not restart
}

TEST_F(Preview, DeviceButtonRewritesTheDeviceEvenWithoutAChoice)
{
    frmMain& m = open("0", "2");
    // Neither the exit entry nor the current device changes the stored device.
    for (int index : {12, 0}) {
        m.mnudevices_Click(index);
        EXPECT_EQ(s.CaptureDevice, 0);
    }
    // Set directly, without the menu, to show that the button writes whatever is current.
    s.CaptureDevice = 1;
    // Queued before the mouse-down so it runs once the device menu is open and closes it, letting
    // the call return.
    QTimer::singleShot(0, child<QMenu>(m, "mnuVideoDevice"), [&m] { child<QMenu>(m, "mnuVideoDevice")->close(); });
    m.StyledButton13_MouseDown(buttons::kMouseLeft, 0, 3, 3);
    const QStringList lines = iniLines();
    EXPECT_EQ(lines[3], " 1 ");
    // The whole settings file is written, all 129 lines.
    EXPECT_EQ(lines.size(), 129);
}

TEST_F(Preview, DeviceOfTheStartSwitchIsNotStoredByTheDeviceMenu)
{
    qputenv("TOLVEX_SYNTH_DEVICES", "3");
    capture->reloadSettings();
    // The "/device1" switch selects device 1 for this run.
    frmMain& m = start("/device1");
    m.show();
    ASSERT_EQ(s.CaptureDevice, 1);
    // Opens the device menu with the device button and closes it again, which writes the settings
    // file.
    auto leaveMenu = [&m] {
        QTimer::singleShot(0, child<QMenu>(m, "mnuVideoDevice"), [&m] { child<QMenu>(m, "mnuVideoDevice")->close(); });
        m.StyledButton13_MouseDown(buttons::kMouseLeft, 0, 3, 3);
    };
    leaveMenu();
    // Picking the switch's device again must not turn it into a stored choice.
    m.mnudevices_Click(1);  // the device in use
    leaveMenu();
    EXPECT_EQ(iniLines()[3], " 0 ") << "the switch's device is for this run alone";
    // A device chosen in the menu is the user's: it is stored.
    m.mnudevices_Click(2);
    leaveMenu();
    EXPECT_EQ(iniLines()[3], " 2 ");
}

TEST_F(Preview, ClipboardTextSurvivesThePreview)
{
    frmMain& m = open();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Text the user put on the clipboard before starting must outlast a frame and a stop.
    clipboard->setText("the user's text");
    m.cmdStart_Click();
    m.tmrMain_Timer();
    EXPECT_EQ(clipboard->text(), "the user's text");
    m.cmdStop_Click();
    EXPECT_EQ(clipboard->text(), "the user's text");
}

TEST_F(Preview, ClipboardFollowsTheFramesAndKeepsWhatTheUserCopies)
{
    frmMain& m = open();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QSignalSpy claims(clipboard, &QClipboard::changed);
    m.cmdStart_Click();
    // Stopped so frames advance only on the explicit tmrMain_Timer calls below.
    child<QTimer>(m, "tmrMain")->stop();
    auto* picture = child<PreviewImage>(m, "Image4");
    // Calls the tick repeatedly for up to 5 s until the shown image changes, since a tick may find
    // no new frame.
    const auto nextFrame = [&] {
        const qint64 before = picture->image().cacheKey();
        return QTest::qWaitFor(
            [&] {
                m.tmrMain_Timer();
                return picture->image().cacheKey() != before;
            },
            5000);
    };
    // Each new frame is on show and on the clipboard, which the pump claims once
    // rather than at every frame.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(nextFrame()) << "no new frame within 5 s";
        // The clipboard holds the very image on show.
        EXPECT_EQ(clipboard->image().cacheKey(), picture->image().cacheKey());
    }
    EXPECT_EQ(claims.count(), 1);

    // Text copied while the preview runs survives the next frames.
    clipboard->setText("the user's words");
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(nextFrame()) << "no new frame within 5 s";
        EXPECT_EQ(clipboard->text(), "the user's words");
    }
}

TEST_F(Preview, StopClearsOnlyThePumpsOwnFrame)
{
    frmMain& m = open();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    m.cmdStart_Click();
    // One tick puts the pump's frame on the clipboard; the stop then removes it.
    m.tmrMain_Timer();
    EXPECT_FALSE(clipboard->image().isNull());
    m.cmdStop_Click();
    EXPECT_TRUE(clipboard->image().isNull());

    m.cmdStart_Click();
    // An image the user copies while the preview runs must not be removed by StopWork.
    QImage users(4, 4, QImage::Format_RGB32);
    users.fill(Qt::green);
    clipboard->setImage(users);
    child<QTimer>(m, "tmrMain")->stop();
    m.StopWork();
    EXPECT_EQ(clipboard->image().pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(Preview, StreamFilePathWritesAndReadsTheBufferFile)
{
    frmMain& m = open();
    // StreamSource 1 routes frames through the buffer file named in TempBufferFileAndPath.
    s.StreamSource = 1;
    s.TempBufferFileAndPath = box.programFolder() + "/cap$$$.tmp";
    m.cmdStart_Click();
    m.tmrMain_Timer();
    // A non-empty file after one tick shows the frame was written and read back for display.
    EXPECT_TRUE(QFileInfo(s.TempBufferFileAndPath).size() > 0);
    EXPECT_FALSE(child<PreviewImage>(m, "Image4")->image().isNull());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(Preview, BufferFileSettingOnAUsersFileLeavesItAlone)
{
    frmMain& m = open();
    const QByteArray notes = "the user's notes\n";
    // A user's file is given as the buffer path; its contents must come through unchanged.
    box.writeFile("notes.txt", notes);
    s.StreamSource = 1;
    s.TempBufferFileAndPath = box.programFolder() + "/notes.txt";
    m.cmdStart_Click();
    m.tmrMain_Timer();
    m.tmrMain_Timer();
    EXPECT_EQ(box.readFile("notes.txt"), notes);
    // The frames go to cap$$$.tmp in the program folder instead.
    EXPECT_TRUE(isBufferBitmap(box.programFolder() + "/cap$$$.tmp"));
    EXPECT_FALSE(child<PreviewImage>(m, "Image4")->image().isNull());
    EXPECT_EQ(notices, QStringList{"Stream buffer: using cap$$$.tmp"});
    m.cmdStop_Click();
    m.cmdStart_Click();
    m.tmrMain_Timer();
    // A later start does not repeat the fallback notice.
    EXPECT_EQ(notices.size(), 1);  // said once

    m.close();
    EXPECT_EQ(box.readFile("notes.txt"), notes);
    // Closing the window removes the fallback file and still leaves the user's file alone.
    EXPECT_FALSE(QFileInfo::exists(box.programFolder() + "/cap$$$.tmp"));
}

TEST_F(Preview, UnwritableBufferFileGivesOneNoticePerStart)
{
    frmMain& m = open();
    box.writeFile("plainfile", "x");
    s.StreamSource = 1;
    // A path below a plain file cannot be created, so each write fails.
    s.TempBufferFileAndPath = box.programFolder() + "/plainfile/cap$$$.tmp";
    m.cmdStart_Click();
    const QImage shown = child<PreviewImage>(m, "Image4")->image();
    m.tmrMain_Timer();
    m.tmrMain_Timer();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("IDE Mode Error: "));
    // A failed write leaves the shown image in place.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->image().cacheKey(), shown.cacheKey());
    m.cmdStart_Click();
    m.tmrMain_Timer();
    // The next start gives its own notice, one per start rather than per tick.
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(Preview, TitleAtPreviewStartByMode)
{
    // Each case: the OptSaveChoice index, the AutoTimer and FtpEnabled settings, and the expected
    // title suffix. The FTP suffix shows only with AutoSave and no timer.
    const struct {
        int option;
        int16_t autoTimer, ftp;
        const char* title;
    } cases[] = {
        {0, 0, 0, ""},
        {1, 0, 0, " *AutoSave mode*"},
        {1, 0, 1, " *AutoSave mode* FTP Mode"},
        {1, 1, 1, " *TimeAutoSave mode*"},
        {2, 0, 0, " *MotionSave mode*"},
        {2, 1, 0, " *TimeMotionSave mode*"},
        {3, 0, 0, " *MotionRecord mode*"},
        {3, 1, 0, " *TimeMotionRecord mode*"},
    };
    frmMain& m = open();
    for (const auto& c : cases) {
        // Each case starts from a stopped preview, so the title is set fresh by the start.
        m.cmdStop_Click();
        child<StyledButton>(m, "OptSaveChoice", c.option)->setValue(true);
        s.AutoTimer = c.autoTimer;
        s.FtpEnabled = c.ftp;
        m.cmdStart_Click();
        EXPECT_EQ(m.windowTitle(), m.baseTitle() + c.title) << c.option << c.autoTimer << c.ftp;
        // tmrAutoSave runs for option 1 only; tmrAutoMotion for options 2 and 3.
        EXPECT_EQ(child<QTimer>(m, "tmrAutoSave")->isActive(), c.option == 1);
        EXPECT_EQ(child<QTimer>(m, "tmrAutoMotion")->isActive(), c.option >= 2);
    }
}

TEST_F(Preview, StartSwitchStartsThePreviewAtTheEndOfTheStartUp)
{
    qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
    capture->reloadSettings();
    // No show() or start click: "/start" alone brings the preview up at the end of start-up.
    frmMain& m = start("/start");
    EXPECT_NE(m.capwnd(), 0);
    EXPECT_TRUE(child<QTimer>(m, "tmrMain")->isActive());
    EXPECT_FALSE(child<StyledButton>(m, "cmdStart")->Enabled());
}

TEST_F(Preview, TickWithoutAFrameKeepsTheLastOneOnShow)
{
    frmMain& m = open();
    m.cmdStart_Click();
    child<QTimer>(m, "tmrMain")->stop();
    m.tmrMain_Timer();
    const QImage shown = child<PreviewImage>(m, "Image4")->image();
    ASSERT_FALSE(shown.isNull());
    // After the disconnect the tick gets no frame.
    capture->capDriverDisconnect(m.capwnd());  // the device goes away
    m.tmrMain_Timer();
    // The last frame stays on show rather than a blank image.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->image().cacheKey(), shown.cacheKey());
}

TEST_F(Preview, StartsAndStopsLeaveNoCaptureWindowsBehind)
{
    frmMain& m = open();
    for (int i = 0; i < 5; ++i) {
        m.cmdStart_Click();
        m.cmdStop_Click();
    }
    m.cmdStart_Click();
    // Widgets queued with deleteLater are destroyed now, so the count below sees only those still
    // alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After six starts Image1 holds exactly one child, the live capture window.
    EXPECT_EQ(child<QWidget>(m, "Image1")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_NE(capture->window(m.capwnd()), nullptr);
}

TEST_F(Preview, NoticesOfAFailedConnectArePaintedDuringTheWaitsAndTheWindowsTimersRest)
{
    frmMain& m = open("all");
    bool waiting = false;
    // Replaces the program's sleep with a wait that takes no input, flagging while it lasts.
    m.setSleep([&waiting](int ms) {
        waiting = true;
        waitWithoutInput(ms);
        waiting = false;
    });
    // The notice's paints while the program waits after showing it.
    int paintsBeforeTheNextNotice = -1;
    int paints = 0;
    // Counts paint events of any object named FrmMessage, seen through an application-wide event
    // filter.
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->objectName() == "FrmMessage")
                ++*count;
            // Never consumes the event, so painting goes on as usual.
            return false;
        }
    } counter(&paints);
    qApp->installEventFilter(&counter);
    QObject::connect(&m, &frmMain::noticeShown, [&](const QString& t) {
        // The paint count when the second notice arrives shows whether the first was painted
        // during its wait.
        if (t == "Please choose another device")
            paintsBeforeTheNextNotice = paints;
    });
    int clockTicks = 0;
    QObject::connect(child<QTimer>(m, "tmrTime"), &QTimer::timeout, [&] {
        if (waiting)
            ++clockTicks;
    });
    // Started on purpose so the test can check that no tick arrives inside a wait.
    child<QTimer>(m, "tmrTime")->start(20);  // the time window's clock, which a failed start leaves running
    m.cmdStart_Click();
    qApp->removeEventFilter(&counter);
    EXPECT_GT(paintsBeforeTheNextNotice, 0) << "the first notice was never painted during its wait";
    EXPECT_EQ(clockTicks, 0) << "a window timer ran during a wait";
    int ticksAfter = 0;
    QObject::connect(child<QTimer>(m, "tmrTime"), &QTimer::timeout, [&] { ++ticksAfter; });
    // Once the waits end, the clock must tick again within 2 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticksAfter > 0; }, 2000)) << "the timer ticks again after the waits";
    child<QTimer>(m, "tmrTime")->stop();
    EXPECT_EQ(m.capwnd(), 0);
}
