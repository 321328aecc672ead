/*
 * Checks the main window's start-up and shutdown. This covers the folders, settings file and
 * registry values of a first start, command-line switches, second-copy detection with its own
 * settings and scratch files, and /reset. It also covers window geometry kept in the registry in
 * twips, removal of the stream buffer file, and termination signals. start() does a first load and
 * restart() loads a fresh window over the same sandboxed program folder, so later loads see what
 * earlier ones wrote. Settings-file checks read iniLines() by index: a section header line is
 * followed by its value line, padded with a space on each side.
 */
#include "Children.h"
#include "MainWindowHarness.h"
#include "capture/ViewerHandOff.h"
#include "capture/frmMain.h"
#include "platform/files/InstanceLock.h"
#include "platform/shell/TerminationSignals.h"
#include "settings/Registry.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include "buttons/StyledButton.h"
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <memory>

namespace {

struct StartupTest : ::testing::Test, MainWindowHarness {};

// The window's capture window carries `name` while its preview runs (started here
// when it is not running yet, and stopped again then).
bool hasCaptureWindow(frmMain& m, const char* name)
{
    // capwnd() is 0 while no capture window exists; the preview is started, and later stopped,
    // only in that case, so a test whose preview already runs keeps it running.
    const bool started = m.capwnd() == 0;
    if (started)
        m.cmdStart_Click();
    // The named widget is looked up while the preview is up, since only then does the capture
    // window exist.
    const bool found = m.capwnd() != 0 && m.findChild<QWidget*>(name) != nullptr;
    if (started)
        m.cmdStop_Click();
    return found;
}

}  // namespace

TEST_F(StartupTest, FirstStartInAnEmptyProgramFolder)
{
    frmMain& m = start();
    for (const char* folder : {"CamSnapshots", "CamAutoPics", "CamVideos", "CamMotionPics", "CamMotionRecordings"})
        EXPECT_TRUE(QFileInfo(box.programFolder() + "/" + folder).isDir()) << folder;
    // A default settings file has 128 lines; the reset tests expect the same count.
    EXPECT_EQ(iniLines().size(), 128);
    const QFileInfo cache(box.programFolder() + "/DevicesDatabase.log");
    EXPECT_TRUE(cache.isFile());
    // The devices cache is created, empty.
    EXPECT_EQ(cache.size(), 0);

    EXPECT_EQ(registry.get("Path"), box.programFolder());
    EXPECT_EQ(registry.get("Version"), "1.0.0");
    EXPECT_EQ(registry.get("EXE"), "Tolvex.exe");
    EXPECT_EQ(registry.get("B_IndexSize"), "324000");
    EXPECT_EQ(registry.get("DatumSet"), "yy-mm-dd");
    // No window position values are written on a first start; only a close with kept position
    // writes them.
    for (const char* key : {"Top", "Left", "Width", "Height"})
        EXPECT_FALSE(registry.contains("Tolvex", key)) << key;

    EXPECT_EQ(m.windowTitle(), "Vyk-Tolvex Pro 1.0");
    EXPECT_EQ(m.baseTitle(), "Vyk-Tolvex Pro 1.0");
    EXPECT_EQ(child<StyledButton>(m, "cmdAbout")->Caption(), "About");
    EXPECT_EQ(child<IntervalBox>(m, "txtSaveInterval")->text(), "30");
    EXPECT_EQ(child<StyledButton>(m, "cmdBurst")->toolTip(), "Save 10 frames/sec as pictures to your harddisk");
    EXPECT_TRUE(hasCaptureWindow(m, "VykTolvex"));
    EXPECT_EQ(s.SecondInstance, 0);
    EXPECT_EQ(s.PercentDropForError, 35);
    EXPECT_EQ(s.ResolutionList[4], "640x480@24");
    EXPECT_EQ(s.ScanRefresh, 25);
    EXPECT_EQ(m.capwnd(), 0);
    // A window made too small springs back to the minimum, 7125 x 5605 twips.
    const QSize frame = m.frameGeometry().size() - m.size();
    m.resize(QSize(100, 100) - frame);
    m.Form_Resize();
    m.Form_Resize();
    // The minimum is in twips at 15 per pixel, rounded up by adding 14: 7125 gives 475 px and 5605
    // gives 5619 / 15 = 374 px.
    EXPECT_EQ(m.frameGeometry().size(), QSize((7125 + 14) / 15, (5605 + 14) / 15));
    EXPECT_FALSE(m.isVisible());  // StartMode 0: shown by the caller after the load handler
    // The side logo shows its picture once the window is tall enough for it.
    EXPECT_TRUE(child<QLabel>(m, "imgSizeLogo")->isHidden());
    m.Form_Activate();
    m.resize(QSize(600, 334 + 52 + 12 + 80) - frame);
    m.Form_Resize();
    EXPECT_FALSE(child<QLabel>(m, "imgSizeLogo")->isHidden());
    EXPECT_FALSE(child<QLabel>(m, "imgSizeLogo")->pixmap().isNull());
}

TEST_F(StartupTest, SwitchesChangeTheRunNotTheSettingsFile)
{
    // Each switch line with its expected start mode, device and minimized state. Start mode 1 is
    // /minimize, 2 is /tiny and 3 is both in either order, while /devicex, having no number,
    // leaves device 0.
    const struct {
        const char* line;
        int startMode;
        int device;
        bool minimized;
    } cases[] = {
        {"/minimize", 1, 0, true}, {"/tiny", 2, 0, false}, {"/tiny /minimize", 3, 0, true},
        {"/minimize /tiny", 3, 0, true}, {"/device7", 0, 7, false}, {"/devicex", 0, 0, false},
    };
    for (const auto& c : cases) {
        frmMain& m = restart(c.line);
        // The switches change only this run: the model's StartMode stays 0, and the file's Device
        // and start-mode values stay " 0 ".
        EXPECT_EQ(s.StartMode, 0) << c.line;
        EXPECT_EQ(s.CaptureDevice, c.device) << c.line;
        EXPECT_EQ(m.isMinimized(), c.minimized) << c.line;
        // The window is shown by Form_Load only when a switch gives a start mode above 0.
        EXPECT_EQ(m.isVisible(), c.startMode > 0) << c.line;
        const QStringList lines = iniLines();
        ASSERT_GE(lines.size(), 60);
        EXPECT_EQ(lines[2], "[Device]");
        EXPECT_EQ(lines[3], " 0 ") << c.line;
        EXPECT_EQ(lines[60], "[TolvexStartMode]");
        EXPECT_EQ(lines[61], " 0 ") << c.line;
    }
}

TEST_F(StartupTest, StartSwitchStartsThePreviewForThisRunOnly)
{
    frmMain& m = restart("/start");
    // /start runs the preview without turning AutoRunStream on in the model or in the file.
    EXPECT_TRUE(m.previewRunning());
    EXPECT_EQ(s.AutoRunStream, 0);
    EXPECT_EQ(iniLines()[54], "[AutoRunStream]");
    EXPECT_EQ(iniLines()[55], " 0 ");
}

TEST_F(StartupTest, SecondCopyOnlyWithTwoAtTheEnd)
{
    // "/2" counts only as the last switch. "/start /2" gives a second copy with SecondInstance -1,
    // the VykTolvex2 capture window and the settings file with 2 in its name. "/2 /start" gives a
    // first copy.
    frmMain& m = start("/start /2");
    EXPECT_EQ(s.SecondInstance, -1);
    EXPECT_TRUE(hasCaptureWindow(m, "VykTolvex2"));
    EXPECT_TRUE(QFileInfo(box.programFolder() + "/Tolvex2.ini").isFile());
    EXPECT_FALSE(QFileInfo(box.programFolder() + "/Tolvex.ini").exists());

    restart("/2 /start");
    EXPECT_EQ(s.SecondInstance, 0);
    EXPECT_TRUE(QFileInfo(box.programFolder() + "/Tolvex.ini").isFile());
}

TEST_F(StartupTest, CopyStartedWhileAnotherRunsBehavesAsSecondCopy)
{
    // The first window stays loaded, so the second frmMain finds it and becomes a second copy
    // without any switch.
    frmMain& first = start();
    EXPECT_EQ(s.SecondInstance, 0);
    SettingsModel s2;
    frmMain second(s2, MainServices{registry, *capture, sound, shell});
    second.setEndProcess([] {});
    second.Form_Load();
    EXPECT_EQ(s2.SecondInstance, -1);
    EXPECT_TRUE(hasCaptureWindow(second, "VykTolvex2"));
    EXPECT_TRUE(hasCaptureWindow(first, "VykTolvex"));
    EXPECT_TRUE(QFileInfo(box.programFolder() + "/Tolvex2.ini").isFile());
    // Each copy's scratch files are its own: the first keeps the usual names.
    EXPECT_EQ(s.CopyNumber, 1);
    EXPECT_EQ(s2.CopyNumber, 2);
    EXPECT_EQ(handOffFile(s.AppPath, s.CopyNumber), box.programFolder() + "/temp.bmp");
    EXPECT_EQ(handOffFile(s2.AppPath, s2.CopyNumber), box.programFolder() + "/temp2.bmp");
    EXPECT_EQ(outsideViewerStart(s2).arguments, QStringList{box.programFolder() + "/temp2.bmp"});
}

TEST_F(StartupTest, ResetDeletesBothSettingsFilesAndRebuildsTheDefaults)
{
    start();
    // The value 99 survives a plain restart. Then /reset deletes both the settings file and the
    // print settings file and rebuilds the 128-line defaults, with the interval back at 30.
    WriteIniValue(s, "[AutoSaveInterval]", 99);
    box.writeFile("TolvexPrint.ini", "print settings\r\n");
    restart();
    EXPECT_EQ(s.AutoSaveInterval, 99);

    restart("/reset");
    EXPECT_EQ(s.AutoSaveInterval, 30);
    EXPECT_FALSE(QFileInfo(box.programFolder() + "/TolvexPrint.ini").exists());
    EXPECT_EQ(iniLines().size(), 128);
}

// A second copy started with /reset resets its own Tolvex2.ini; the running first
// copy's Tolvex.ini and the print settings it uses stay.
TEST_F(StartupTest, ResetInASecondCopyResetsOnlyThatCopysFile)
{
    frmMain& first = start();
    WriteIniValue(s, "[AutoSaveInterval]", 99);
    box.writeFile("TolvexPrint.ini", "print settings\r\n");
    const QByteArray firstFile = box.readFile("Tolvex.ini");
    {
        SettingsModel s2;
        frmMain second(s2, MainServices{registry, *capture, sound, shell});
        second.setEndProcess([] {});
        second.setCommandLine("");
        second.Form_Load();
        WriteIniValue(s2, "[AutoSaveInterval]", 77);
    }
    SettingsModel s3;
    frmMain reset(s3, MainServices{registry, *capture, sound, shell});
    reset.setEndProcess([] {});
    reset.setCommandLine("/reset");
    reset.Form_Load();
    EXPECT_EQ(s3.SecondInstance, -1);
    EXPECT_EQ(s3.AutoSaveInterval, 30) << "the second copy's own file was reset";
    // The first copy's settings bytes and the print settings file are left exactly as they were.
    EXPECT_EQ(box.readFile("Tolvex.ini"), firstFile);
    EXPECT_EQ(box.readFile("TolvexPrint.ini"), "print settings\r\n");
    EXPECT_TRUE(hasCaptureWindow(first, "VykTolvex"));
}

TEST_F(StartupTest, ResetWithNoSettingsFilesWritesAFreshDefaultFile)
{
    start("/reset");
    EXPECT_EQ(iniLines().size(), 128);
    EXPECT_EQ(s.AutoSaveInterval, 30);
}

TEST_F(StartupTest, StoredWindowPositionIsRestoredWhenKept)
{
    start();
    // ScreenSizePosition -1 keeps the window's place. Registry values in twips divide by 15: Left
    // 750 → 50, Top 1500 → 100, Width 9000 → 600 and Height 7500 → 500.
    WriteIniValue(s, "[ScreenSizePosition]", -1);
    registry.save("Top", "1500");
    registry.save("Left", "750");
    registry.save("Height", "7500");
    registry.save("Width", "9000");
    frmMain& m = restart();
    EXPECT_EQ(m.pos(), QPoint(50, 100));
    EXPECT_EQ(m.frameGeometry().size(), QSize(600, 500));
    EXPECT_TRUE(m.layoutReady());
}

TEST_F(StartupTest, MissingWindowValuesLeaveTheWindowWhereItIs)
{
    start();
    WriteIniValue(s, "[ScreenSizePosition]", -1);
    frmMain& m = restart();
    // With no stored registry values, the client size stays 475 x 374 and the load still finishes.
    EXPECT_EQ(m.size(), QSize(475, 374));
    EXPECT_FALSE(m.layoutReady());
    EXPECT_EQ(child<IntervalBox>(m, "txtSaveInterval")->text(), "30");  // the start-up went on
}

TEST_F(StartupTest, ClosingKeepsTheWindowPositionAndEndsTheProcessOnce)
{
    start();
    WriteIniValue(s, "[ScreenSizePosition]", -1);
    frmMain& m = restart();
    m.show();
    // Close stores frame pixels times 15 as twips and runs the end process once; a later
    // Form_Unload does not run it again.
    m.setGeometry(40, 60, 500, 400);
    m.close();
    EXPECT_EQ(endCalls, 1);
    EXPECT_TRUE(m.unloaded());
    EXPECT_EQ(registry.get("Left"), QString::number(m.frameGeometry().left() * 15));
    EXPECT_EQ(registry.get("Width"), QString::number(m.frameGeometry().width() * 15));
    m.Form_Unload();
    EXPECT_EQ(endCalls, 1);
}

TEST_F(StartupTest, ClosingWithoutKeptPositionWritesNoWindowValues)
{
    frmMain& m = start();
    m.show();
    m.close();
    EXPECT_EQ(endCalls, 1);
    // Without the kept-position setting, closing writes no window values to the registry.
    EXPECT_FALSE(registry.contains("Tolvex", "Top"));
}

TEST_F(StartupTest, ShutdownDeletesOnlyABufferFileThisRunWrote)
{
    qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
    capture->reloadSettings();
    start();
    // StreamSource 1 is stored in the file, so the restarted windows pump the stream through
    // cap$$$.tmp in the program folder.
    WriteIniValue(s, "[StreamSource]", 1);
    const QString buffer = box.programFolder() + "/cap$$$.tmp";

    frmMain& idle = restart();
    // A file already there that this run did not write must survive the close.
    box.writeFile("cap$$$.tmp", "the user's notes");
    idle.close();
    EXPECT_EQ(box.readFile("cap$$$.tmp"), "the user's notes");

    // Removed so that the next run creates the buffer file itself and counts it as its own.
    QFile::remove(buffer);
    frmMain& pumping = restart();
    pumping.cmdStart_Click();
    // One main-timer tick with the preview running writes the buffer file.
    pumping.tmrMain_Timer();
    ASSERT_TRUE(QFileInfo(buffer).size() > 0);
    pumping.close();
    EXPECT_FALSE(QFileInfo::exists(buffer));
}

// A closed terminal (SIGHUP) and SIGQUIT end the program as SIGTERM and SIGINT do,
// through the window's own shutdown, which finishes a recording.
TEST_F(StartupTest, TerminationSignalRunsTheSameShutdown)
{
    int ends = 0;
    // Each signal is raised in this process. TerminationSignals emits terminationRequested with
    // the signal number, and the test connects that to close.
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        frmMain& m = restart();
        m.show();
        platform::TerminationSignals termination;
        QObject::connect(&termination, &platform::TerminationSignals::terminationRequested, &m, [&m] { m.close(); });
        QSignalSpy spy(&termination, &platform::TerminationSignals::terminationRequested);
        ::raise(signalNumber);
        // spy.wait runs the event loop until the signal is emitted or two seconds pass.
        ASSERT_TRUE(spy.wait(2000)) << signalNumber;
        EXPECT_EQ(spy.first().first().toInt(), signalNumber);
        EXPECT_TRUE(m.unloaded()) << signalNumber;
        // endCalls accumulates over the loop, so each signal must add exactly one end.
        EXPECT_EQ(endCalls, ++ends) << signalNumber;
    }
}

namespace {

// The names in a folder, as the file system holds them.
int entriesIn(const QByteArray& folder)
{
    // POSIX readdir counts names as raw bytes, so a name that is not valid UTF-8 is still seen. A
    // folder that cannot be opened gives -1, which fails any count comparison.
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return -1;
    int entries = 0;
    while (const dirent* entry = ::readdir(listing))
        entries += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
    ::closedir(listing);
    return entries;
}

}  // namespace

// A program folder whose name the program cannot write back as the same bytes, or
// cannot keep in its settings file's lines, ends the start-up with a box that says
// why; nothing is written, there or anywhere else.
TEST_F(StartupTest, AProgramFolderItCannotNameIsRefusedBeforeAnythingIsWritten)
{
    // The original home is restored at the end so later tests see it.
    const QByteArray home = qgetenv("TOLVEX_HOME");
    // encodeName gives the sandbox path as file-system bytes, to which the raw case names are
    // appended.
    const QByteArray sandbox = QFile::encodeName(box.programFolder());
    const struct {
        const char* what;
        QByteArray folder;
    } cases[] = {
        {"not UTF-8", sandbox + "/caf\xe9"},
        {"a line break", sandbox + "/two\nlines"},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // made counts the folders created, so the sandbox must hold exactly those and nothing
        // else.
        ASSERT_EQ(::mkdir(c.folder.constData(), 0755), 0);
        ++made;
        // TOLVEX_HOME points the restarted window at the case folder as its program folder.
        qputenv("TOLVEX_HOME", c.folder);
        prompts.boxes.clear();
        const int endsBefore = endCalls;
        frmMain& m = restart();
        // The refused start unloads the window, ends the process once and shows exactly one
        // critical box.
        EXPECT_TRUE(m.unloaded());
        EXPECT_EQ(endCalls, endsBefore + 1);
        ASSERT_EQ(prompts.boxes.size(), 1);
        EXPECT_EQ(prompts.boxes[0].icon, BoxIcon::Critical);
        EXPECT_TRUE(prompts.boxes[0].text.startsWith("Tolvex cannot start: the name of the program folder"))
            << prompts.boxes[0].text.toStdString();
        EXPECT_EQ(entriesIn(c.folder), 0) << "something was written into the refused folder";
        EXPECT_EQ(entriesIn(sandbox), made) << "something was written beside it";
    }
    qputenv("TOLVEX_HOME", home);
}
