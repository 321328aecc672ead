/*
 * Checks how the main window learns the sizes a capture device offers, keeps them in a cache file,
 * and applies a chosen size to the device, the picture and the window. The fixture sets the
 * synthetic device's count, sizes and first format through environment variables, reloads the
 * capture settings, then starts or restarts the window and begins previewing under one of three
 * probe policies. Modal dialogs are answered by ModalAnswer callbacks, which read and set the
 * chooser's combo boxes and click one of its commands. Results are read from notices, prompts,
 * settings, the cache file and the device's current format.
 */
#include "Children.h"
#include "MainWindowHarness.h"
#include "ModalAnswer.h"
#include "PromptsFake.h"
#include "buttons/StyledButton.h"
#include "capture/frmCamRes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImageReader>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::capdriver::BitmapFormat;

struct CaptureSize : ::testing::Test, MainWindowHarness {
    QStringList notices;
    // The window is handed this fake on every start or restart, so message boxes are recorded
    // instead of shown.
    PromptsFake prompts;

    frmMain& previewing(int howToCheckDriver, const QByteArray& devices = "1",
                        const QByteArray& sizes = "640x480,1280x720", const QByteArray& first = "640x480")
    {
        // The variables are set first, and the reload lets the device pick them up before the
        // window starts.
        qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
        qputenv("TOLVEX_SYNTH_DEVICES", devices);
        qputenv("TOLVEX_SYNTH_SIZES", sizes);
        qputenv("TOLVEX_SYNTH_FORMAT", first);
        capture->reloadSettings();
        return restartPreviewing(howToCheckDriver);
    }
    // A later run of the program over the same folders.
    frmMain& restartPreviewing(int howToCheckDriver)
    {
        // A second call restarts the existing window over the same folders, so the cache from the
        // first run is still there.
        frmMain& m = w ? restart() : start();
        m.setPrompts(prompts);
        QObject::connect(&m, &frmMain::noticeShown, [this](const QString& t) { notices << t; });
        // The probe policy is set before cmdStart_Click, which is where the test expects it to
        // take effect.
        s.HowToCheckDriver = int16_t(howToCheckDriver);
        m.show();
        m.cmdStart_Click();
        return m;
    }
    // The cache file as raw bytes, so tests compare records including their CRLF line ends.
    QByteArray cache() const { return box.readFile("DevicesDatabase.log"); }

    // Picks an item of the chooser by its text (nothing when empty) and clicks a command.
    static std::function<void(QDialog&)> choose(const QString& size, const QString& depth, int command,
                                                QStringList* offered = nullptr)
    {
        // The offered list gets every size before any choice is made; an empty size or depth
        // leaves the chooser's preselection; the command is clicked by its "commands_N" name.
        return [=](QDialog& d) {
            auto& chooser = static_cast<frmCamRes&>(d);
            auto* sizes = child<QComboBox>(chooser, "cmbRes");
            auto* depths = child<QComboBox>(chooser, "cmbCol");
            if (offered)
                for (int i = 0; i < sizes->count(); ++i)
                    offered->append(sizes->itemText(i));
            if (!size.isEmpty())
                sizes->setCurrentIndex(sizes->findText(size));
            if (!depth.isEmpty())
                depths->setCurrentIndex(depths->findText(depth));
            emit child<StyledButton>(chooser, "commands_" + QString::number(command))->Click();
        };
    }
    static std::function<void(QDialog&)> cancel() { return choose({}, {}, frmCamRes::kCommandCancel); }

    BitmapFormat deviceFormat()
    {
        // The format the driver reports now; a failed query fails the test and returns the default
        // format.
        BitmapFormat f;
        EXPECT_TRUE(capture->capGetVideoFormat(w->capwnd(), f));
        return f;
    }
};

// One cache record: the device name on its own line, then each size@depth after a semicolon.
const QByteArray kPatternRecord = "Tolvex Test Pattern\r\n;640x480@24;1280x720@24\r\n";
// What a probe of fixed sizes wrote for the same device.
const QByteArray kOldPatternRecord =
    "Tolvex Test Pattern\r\n;160x120@24;176x144@24;320x240@24;352x288@24;640x480@24;1280x720@24\r\n";

}  // namespace

TEST_F(CaptureSize, FirstCheckProbesAndCachesThenARestartReadsTheCache)
{
    // The first check under the cache policy probes the device, shows the initialising notice once
    // and writes a record.
    frmMain& m = previewing(kProbeByCache);
    {
        ModalAnswer chooser("frmCamRes", cancel());
        m.cmdVideoSize_Click();
        EXPECT_EQ(chooser.times(), 1);
    }
    EXPECT_EQ(notices.first(), "First time Initialising...");
    EXPECT_EQ(m.resolutionCount(), 2);
    // The probed sizes fill the list from slot 1; slots past the two the device reports stay
    // empty.
    EXPECT_EQ(s.ResolutionList[1], "640x480@24");
    EXPECT_EQ(s.ResolutionList[2], "1280x720@24");
    EXPECT_EQ(s.ResolutionList[3], "");
    EXPECT_EQ(s.ResolutionList[4], "") << "no standard size the device does not report";
    EXPECT_EQ(cache(), kPatternRecord);
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->image().size(), QSize(640, 480)) << "the frame size stays";
    EXPECT_EQ(s.MessageHold, 0);
    // The notice must clear by itself within 3 s.
    QTRY_VERIFY_WITH_TIMEOUT(m.notice() == nullptr, 3000);

    notices.clear();
    // The second run reads the cache, so there is no notice and nothing is appended to the file.
    frmMain& again = restartPreviewing(kProbeByCache);
    QStringList offered;
    ModalAnswer second("frmCamRes", choose({}, {}, frmCamRes::kCommandCancel, &offered));
    again.cmdVideoSize_Click();
    EXPECT_EQ(second.times(), 1);
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
    EXPECT_EQ(s.ResolutionList[0], "");
    EXPECT_EQ(s.ResolutionList[2], "1280x720@24");
    EXPECT_EQ(again.resolutionCount(), 3);
    EXPECT_EQ(offered, QStringList({"640x480", "1280x720"}));
    EXPECT_EQ(cache(), kPatternRecord) << "nothing appended";
}

TEST_F(CaptureSize, ACachedRecordOfOtherSizesIsReplacedByTheDevicesOwn)
{
    frmMain& m = previewing(kProbeByCache);
    // A stale record from a fixed-size probe is written after start and before the size command.
    box.writeFile("DevicesDatabase.log", kOldPatternRecord);
    QStringList offered;
    ModalAnswer chooser("frmCamRes", choose({}, {}, frmCamRes::kCommandCancel, &offered));
    m.cmdVideoSize_Click();
    EXPECT_EQ(offered, QStringList({"640x480", "1280x720"}));
    EXPECT_EQ(notices.count("First time Initialising..."), 1);
    // The new record is appended after the old one, and the later record is the one that is used.
    EXPECT_EQ(cache(), kOldPatternRecord + kPatternRecord) << "the old record stays, the new one wins";

    notices.clear();
    offered.clear();
    frmMain& again = restartPreviewing(kProbeByCache);
    again.cmdVideoSize_Click();
    EXPECT_EQ(offered, QStringList({"640x480", "1280x720"}));
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
    EXPECT_EQ(cache(), kOldPatternRecord + kPatternRecord) << "nothing appended";
}

TEST_F(CaptureSize, EachDeviceGetsOnlyItsOwnSizes)
{
    // Two devices, each with five sizes; the fifth size lands in slot 5.
    frmMain& m = previewing(kProbeByCache, "2", "640x480,800x600,1024x768,1280x720,1600x1200");
    {
        ModalAnswer chooser("frmCamRes", cancel());
        m.cmdVideoSize_Click();
    }
    EXPECT_EQ(s.ResolutionList[5], "1600x1200@24");

    // The next device reports only two sizes; switching to it must offer just those two.
    qputenv("TOLVEX_SYNTH_SIZES", "640x480,800x600");
    capture->reloadSettings();
    m.mnudevices_Click(1);
    QStringList offered;
    ModalAnswer chooser("frmCamRes", choose({}, {}, frmCamRes::kCommandCancel, &offered));
    m.cmdVideoSize_Click();
    EXPECT_EQ(offered, QStringList({"640x480", "800x600"}));
    const QByteArray secondRecord = "Tolvex Test Pattern 2\r\n;640x480@24;800x600@24\r\n";
    EXPECT_TRUE(cache().endsWith(secondRecord)) << cache().toStdString();
    // Two records of two lines each give four line ends.
    EXPECT_EQ(cache().count("\r\n"), 4);
}

TEST_F(CaptureSize, NeverProbesAndOpensTheDriversFormatDialog)
{
    // Under the never policy the command opens the driver's own format dialog instead of the
    // chooser.
    frmMain& m = previewing(kProbeNever);
    QStringList sizes, depths;
    ModalAnswer dialog("videoFormatDialog", [&](QDialog& d) {
        auto* sizeList = d.findChild<QComboBox*>("sizeList");
        auto* depthList = d.findChild<QComboBox*>("depthList");
        for (int i = 0; i < sizeList->count(); ++i)
            sizes << sizeList->itemText(i);
        for (int i = 0; i < depthList->count(); ++i)
            depths << depthList->itemText(i);
        sizeList->setCurrentIndex(sizeList->findText("1280x720"));
        d.findChild<QPushButton*>("okButton")->click();
    });
    m.cmdVideoSize_Click();
    EXPECT_EQ(dialog.times(), 1);
    EXPECT_EQ(sizes, QStringList({"640x480", "1280x720"}));
    EXPECT_EQ(depths, QStringList({"16", "24", "32"}));
    EXPECT_TRUE(notices.isEmpty());
    // Nothing is probed, yet the test expects the sizes to count as checked, and no cache is
    // written.
    EXPECT_EQ(m.resolutionCount(), 0);
    EXPECT_TRUE(m.resolutionsChecked());
    EXPECT_TRUE(cache().isEmpty());
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->image().size(), QSize(1280, 720));
    EXPECT_EQ(child<StyledButton>(m, "cmdVideoSize")->Caption(), "&Video Size 1280x720");
}

TEST_F(CaptureSize, AlwaysProbesEveryTimeAndWritesNothing)
{
    frmMain& m = previewing(kProbeAlways);
    ModalAnswer chooser("frmCamRes", cancel());
    m.cmdVideoSize_Click();
    EXPECT_EQ(notices.count("First time Initialising..."), 1);
    // The device's source dialog, in this mode, makes the next command probe again.
    EXPECT_TRUE(cancellingDialog([&m] { QTest::mouseClick(child<StyledButton>(m, "cmdCamOptions"), Qt::LeftButton); }));
    m.cmdVideoSize_Click();
    // Two chooser openings with two notices, and the file stays empty.
    EXPECT_EQ(chooser.times(), 2);
    EXPECT_EQ(notices.count("First time Initialising..."), 2);
    EXPECT_TRUE(cache().isEmpty());
    EXPECT_EQ(m.resolutionCount(), 2);
}

TEST_F(CaptureSize, ChoosingALargerSizeSnapshotsItAndGrowsTheWindow)
{
    frmMain& m = previewing(kProbeAlways);
    const int before = m.frameGeometry().width();
    ModalAnswer chooser("frmCamRes", choose("1280x720", "Auto", frmCamRes::kCommandOk));
    m.cmdVideoSize_Click();
    EXPECT_EQ(deviceFormat(), (BitmapFormat{1280, 720, 24, 0}));
    EXPECT_EQ(m.captureSize().width(), 1280);
    EXPECT_EQ(m.captureSize().height(), 720);
    EXPECT_EQ(child<StyledButton>(m, "cmdVideoSize")->Caption(), "&Video Size 1280x720");
    EXPECT_EQ(s.SelectedResolution, "1280x720");
    EXPECT_EQ(s.SelectedColorDepth, 24);
    EXPECT_GT(m.frameGeometry().width(), before);
    // Around the picture, as far as the screen allows: the offscreen screen is
    // smaller than 1280x720 with the panels around it, so the picture is scaled down.
    const QRect screen = m.screen()->availableGeometry();
    // The expected window is the picture plus fixed panels on each side, here 1398x820.
    const QSize around(96 + 1280 + 22, 52 + 720 + 48);
    if (screen.width() >= around.width() && screen.height() >= around.height()) {
        EXPECT_EQ(m.frameGeometry().size(), around);
    } else {
        EXPECT_TRUE(screen.contains(m.frameGeometry())) << screen.width() << "x" << screen.height();
        // When the window cannot fit, it must lie inside the screen and reach its width or height,
        // with the picture narrower than 1280.
        EXPECT_TRUE(m.frameGeometry().width() == screen.width() || m.frameGeometry().height() == screen.height());
        EXPECT_LT(child<PreviewImage>(m, "Image4")->width(), 1280);
    }

    m.cmdSnapShot_Click();
    const QStringList files = QDir(s.PicturePath).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QImageReader(s.PicturePath + "/" + files[0]).size(), QSize(1280, 720));
}

TEST_F(CaptureSize, DepthChoicesReachTheDriver)
{
    // Each depth choice maps to the bit count the driver reports: YUY2 gives 16, I420 gives 32 and
    // Auto gives 24.
    const std::pair<const char*, quint16> cases[] = {{"YUY2", 16}, {"I420", 32}, {"Auto", 24}};
    frmMain& m = previewing(kProbeAlways);
    for (const auto& [depth, bits] : cases) {
        SCOPED_TRACE(depth);
        ModalAnswer chooser("frmCamRes", choose("1280x720", depth, frmCamRes::kCommandOk));
        m.cmdVideoSize_Click();
        EXPECT_EQ(deviceFormat(), (BitmapFormat{1280, 720, bits, 0}));
    }
}

TEST_F(CaptureSize, ARefusedSizeShowsTheBoxAndKeepsTheOldOne)
{
    frmMain& m = previewing(kProbeAlways);
    const qint32 window = m.capwnd();
    // A size listed, and no longer taken when chosen.
    ModalAnswer chooser("frmCamRes", [this](QDialog& d) {
        // Slot 2 held 1280x720@24 from the probe; rewriting it just before the choice makes the
        // chosen item stand for a size the device does not offer.
        s.ResolutionList[2] = "160x120@24";
        choose("1280x720", "Auto", frmCamRes::kCommandOk)(d);
    });
    m.cmdVideoSize_Click();
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_EQ(prompts.boxes[0].text, "Invalid resolution or color depth selected for this device.");
    EXPECT_EQ(prompts.boxes[0].title, "Invallid Videoformat: 160x120@24");
    EXPECT_EQ(prompts.boxes[0].icon, BoxIcon::Exclamation);
    // The unchanged capture window id shows the preview was not restarted after the refusal.
    EXPECT_EQ(m.capwnd(), window) << "the preview is not restarted";
    EXPECT_EQ(deviceFormat().size(), QSize(640, 480));
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->image().size(), QSize(640, 480));
    EXPECT_EQ(child<StyledButton>(m, "cmdVideoSize")->Caption(), "&Video Size 640x480");
}

TEST_F(CaptureSize, CancelSendsNothingButRefreshesAndFits)
{
    frmMain& m = previewing(kProbeAlways);
    {
        ModalAnswer chooser("frmCamRes", choose("1280x720", "Auto", frmCamRes::kCommandOk));
        m.cmdVideoSize_Click();
    }
    ASSERT_EQ(child<PreviewImage>(m, "Image4")->image().size(), QSize(1280, 720));
    ModalAnswer chooser("frmCamRes", [](QDialog& d) {
        auto& c = static_cast<frmCamRes&>(d);
        // After the earlier OK, the chooser opens with 1280x720 and Auto already selected.
        EXPECT_EQ(child<QComboBox>(c, "cmbRes")->currentText(), "1280x720") << "the current size is preselected";
        EXPECT_EQ(child<QComboBox>(c, "cmbCol")->currentText(), "Auto");
        emit child<StyledButton>(c, "commands_" + QString::number(frmCamRes::kCommandCancel))->Click();
    });
    m.cmdVideoSize_Click();
    EXPECT_EQ(chooser.times(), 1);
    // The test expects the cancel to clear the stored choice while the device keeps 1280x720.
    EXPECT_EQ(s.SelectedResolution, "");
    EXPECT_EQ(deviceFormat().size(), QSize(1280, 720));
}

TEST_F(CaptureSize, SmallFrameBringsTheStandardWindowBack)
{
    frmMain& m = previewing(kProbeNever, "1", "320x240,640x480", "320x240");
    // The frame pump ticks only where the test says: a tick of its timer in the
    // command's last yield would give the picture the frame's size before the check.
    child<QTimer>(m, "tmrMain")->stop();
    {
        ModalAnswer dialog("videoFormatDialog", [](QDialog& d) { d.findChild<QPushButton*>("cancelButton")->click(); });
        m.cmdVideoSize_Click();
        EXPECT_EQ(dialog.times(), 1) << "sizes not asked for: the driver's own dialog";
    }
    EXPECT_EQ(m.captureSize().width(), 320);
    // Right after the command the picture area shows the standard size, not the frame's 320x240.
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), QSize(352, 288));
    // The standard window size, rounded up to whole pixels as the minimum is.
    EXPECT_EQ(m.frameGeometry().size(), QSize((7125 + 14) / 15, (5605 + 14) / 15));
    // Not stretched, the picture takes the next frame's own size; the window stays.
    m.tmrMain_Timer();
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->size(), QSize(320, 240));
    EXPECT_EQ(m.frameGeometry().size(), QSize((7125 + 14) / 15, (5605 + 14) / 15));
}

TEST_F(CaptureSize, APictureScaledToFitTheScreenShowsAtItsOwnSizeAgainWhenSmaller)
{
    // The driver's own dialog: its choice applies without a restart of the preview.
    frmMain& m = previewing(kProbeNever, "1", "320x240,640x480,1920x1080", "640x480");
    child<QTimer>(m, "tmrMain")->stop();
    const QRect screen = m.screen()->availableGeometry();
    const auto pick = [](const char* size) {
        return [size](QDialog& d) {
            auto* sizes = d.findChild<QComboBox*>("sizeList");
            sizes->setCurrentIndex(sizes->findText(size));
            d.findChild<QPushButton*>("okButton")->click();
        };
    };
    auto* picture = child<PreviewImage>(m, "Image4");
    {
        ModalAnswer dialog("videoFormatDialog", pick("1920x1080"));
        m.cmdVideoSize_Click();
    }
    // The window is kept inside the screen by stretching the picture.
    EXPECT_TRUE(picture->stretch()) << "1920x1080 beside the panels is larger than any screen here";
    EXPECT_TRUE(screen.contains(m.frameGeometry())) << m.frameGeometry().width() << "x" << m.frameGeometry().height();
    {
        ModalAnswer dialog("videoFormatDialog", pick("320x240"));
        m.cmdVideoSize_Click();
    }
    // At 320x240 the picture is no longer stretched, and the next frame shows it at its own size.
    EXPECT_FALSE(picture->stretch());
    m.tmrMain_Timer();
    EXPECT_EQ(picture->size(), QSize(320, 240));
}

TEST_F(CaptureSize, ModalChooserDropsStayOnTopMeanwhile)
{
    frmMain& m = previewing(kProbeNever);
    s.StayOnTop = 1;
    m.SetAlwaysOnTop(true);
    bool onTopInside = true;
    ModalAnswer dialog("videoFormatDialog", [&](QDialog& d) {
        // The flag is read while the modal dialog is open.
        onTopInside = m.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        d.findChild<QPushButton*>("cancelButton")->click();
    });
    m.cmdVideoSize_Click();
    EXPECT_FALSE(onTopInside);
    // Stay-on-top is restored once the dialog closes.
    EXPECT_TRUE(m.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(CaptureSize, CaptionFollowsTheFrameAndNothingHappensWithoutADevice)
{
    frmMain& m = previewing(kProbeAlways);
    // One tick of the size checker sets the caption from the current frame; the timer keeps
    // running.
    m.tmrCheckSize_Timer();
    EXPECT_EQ(child<StyledButton>(m, "cmdVideoSize")->Caption(), "&Video Size 640x480");
    EXPECT_TRUE(child<QTimer>(m, "tmrCheckSize")->isActive());
    m.cmdStop_Click();
    // With the preview stopped there is no device to ask, so the command shows no notice and
    // checks nothing.
    m.cmdVideoSize_Click();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(m.resolutionsChecked());
}

TEST_F(CaptureSize, ADeviceOfManySizesListsTheLargestFifteen)
{
    frmMain& m = previewing(kProbeAlways, "1",
                            "160x120,176x144,320x240,352x288,640x480,720x480,800x450,800x448,800x600,960x544,"
                            "1024x768,1280x720,1280x800,1280x960,1280x1024,1600x1200,1920x1080");
    QStringList offered;
    ModalAnswer chooser("frmCamRes", choose({}, {}, frmCamRes::kCommandCancel, &offered));
    m.cmdVideoSize_Click();
    // 17 sizes are reported; the two smallest, 160x120 and 176x144, are dropped, so the list runs
    // from 320x240 to 1920x1080.
    EXPECT_EQ(m.resolutionCount(), 15);
    EXPECT_EQ(offered.size(), 15);
    EXPECT_EQ(offered.first(), "320x240");
    EXPECT_EQ(offered.last(), "1920x1080");
    EXPECT_EQ(deviceFormat().size(), QSize(640, 480)) << "the frame size stays";
}
