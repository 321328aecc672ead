/*
 * Tests the main window's interval auto-save with FTP upload against a loopback FTP test server.
 * MainWindowUpload gives the capture system a manual clock and stops all four window timers. Each
 * intervalTick then advances one second, calls the main and auto-save handlers directly and
 * processes events so the upload can run. SlowUpload instead lets the real timers run for six
 * seconds against a throttled server, to show that saves keep their interval while one upload is
 * in flight.
 */
#include "Children.h"
#include "FtpTestServer.h"
#include "MainWindowHarness.h"
#include "automation/DoTheFTP.h"
#include "platform/capdriver/TimeSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using platform::capdriver::CaptureSystem;
using platform::capdriver::ManualTimeSource;

namespace {

// The main window's own upload after an interval save, against a real FTP server
// on the loopback.
struct MainWindowUpload : ::testing::Test, MainWindowHarness {
    // Starts at 0 ms; the capture system made in autoSaving reads its time from this clock.
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>(0);
    FtpTestServer server;
    QStringList notices;

    frmMain& autoSaving()
    {
        // A still scene in one colour lets the tests compare an uploaded pixel with #2040a0.
        qputenv("TOLVEX_SYNTH_SCENE", "still:2040a0");
        qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
        // Replaces the harness's capture system before start(), so the window is built on the
        // manual clock.
        capture = std::make_unique<CaptureSystem>(clock, nullptr);
        frmMain& m = start();
        QObject::connect(&m, &frmMain::noticeShown, [this](const QString& t) { notices << t; });
        m.show();
        s.FtpHost = server.host();
        s.FtpLogin = "writer";
        s.FtpPassword = "secret";
        s.FtpFilename = "latest.bmp";
        s.FtpEnabled = 1;
        s.FtpProgress = 0;
        s.EmbedTime = 0;
        // Option 1 is auto-save, as the save-mode tests show.
        m.selectSaveOption(1);
        m.cmdStart_Click();
        // With every timer stopped, ticks happen only when the test calls the handlers.
        for (QTimer* t : {child<QTimer>(m, "tmrMain"), child<QTimer>(m, "tmrAutoSave"), child<QTimer>(m, "tmrAutoMotion"), child<QTimer>(m, "tmrTime")})
            t->stop();
        // A one-second interval matches the 1000 ms each intervalTick advances.
        child<IntervalBox>(m, "txtSaveInterval")->setText("1");
        return m;
    }

    void intervalTick(frmMain& m)
    {
        clock->advance(1000);
        m.tmrMain_Timer();
        m.tmrAutoSave_Timer();
        QCoreApplication::processEvents();  // the upload follows the tick
    }
};

}  // namespace

TEST_F(MainWindowUpload, IntervalSavePutsTheLatestPictureOnTheServer)
{
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    frmMain& m = autoSaving();
    // The window's sleep is replaced with one that returns at once, so no wait slows the test.
    m.setSleep([](int) {});
    intervalTick(m);
    intervalTick(m);
    const QImage uploaded(server.path("latest.bmp"));
    ASSERT_FALSE(uploaded.isNull()) << notices.join(" | ").toStdString();
    EXPECT_EQ(uploaded.size(), child<PreviewImage>(m, "Image4")->image().size());
    // The uploaded bitmap matches the preview in size and pixel colour, and a local latest.bmp
    // remains in the program folder.
    EXPECT_EQ(uploaded.pixelColor(10, 10).name(), child<PreviewImage>(m, "Image4")->image().pixelColor(10, 10).name());
    EXPECT_TRUE(QFileInfo::exists(box.programFolder() + "/latest.bmp"));
    EXPECT_FALSE(QDir(s.AutoSavePath).entryList(QDir::Files).isEmpty());
}

TEST_F(MainWindowUpload, TheUploadIsThePictureJustSavedNotANewerFrame)
{
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    frmMain& m = autoSaving();
    m.setSleep([](int) {});
    clock->advance(1000);
    m.tmrMain_Timer();
    // A newer frame reaches the preview while the save runs (during its yield).
    QImage newer(child<PreviewImage>(m, "Image4")->image().size(), QImage::Format_RGB32);
    newer.fill(Qt::red);
    // The zero-delay timer fires only when the save yields to the event loop, after its frame was
    // taken. The upload must still carry the saved colour, not the red shown afterwards.
    QTimer::singleShot(0, &m, [&m, newer] { child<PreviewImage>(m, "Image4")->setImage(newer); });
    m.tmrAutoSave_Timer();
    QCoreApplication::processEvents();  // the upload follows the tick
    const QImage uploaded(server.path("latest.bmp"));
    ASSERT_FALSE(uploaded.isNull()) << notices.join(" | ").toStdString();
    EXPECT_EQ(child<PreviewImage>(m, "Image4")->image().pixelColor(10, 10).name(), "#ff0000") << "the newer frame is shown";
    EXPECT_EQ(uploaded.pixelColor(10, 10).name(), "#2040a0") << "the saved frame is sent";
}

TEST_F(MainWindowUpload, ARefusedLoginIsShownAsANotice)
{
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    frmMain& m = autoSaving();
    s.FtpLogin = "refused";
    m.setSleep([](int) {});
    intervalTick(m);
    intervalTick(m);
    ASSERT_FALSE(notices.isEmpty());
    // A refused login ends in this exact notice, while the picture is still saved locally.
    EXPECT_EQ(notices.last(), "FTP upload failed: the server refused the login; check the login and the password.");
    EXPECT_FALSE(QDir(s.AutoSavePath).entryList(QDir::Files).isEmpty());
}

// A slow upload does not hold the interval saves: while it travels, the next saves
// are made at their interval, and their pictures are not sent (one upload at a time).
struct SlowUpload : ::testing::Test, MainWindowHarness {
    // The server reads uploads at 20000 bytes per second.
    FtpTestServer server{FtpTestServer::Habits{.throttleBytesPerSecond = 20000}};
};

TEST_F(SlowUpload, IntervalSavesGoOnWhileAnUploadTravels)
{
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    qputenv("TOLVEX_SYNTH_SCENE", "still:2040a0");
    qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
    // A 160 x 120 frame as a 24-bit bitmap is about 160 × 120 × 3 = 57600 bytes, roughly three
    // seconds at 20000 bytes/s.
    qputenv("TOLVEX_SYNTH_FORMAT", "160x120");
    capture->reloadSettings();
    frmMain& m = start();
    m.show();
    s.FtpHost = server.host();
    s.FtpLogin = "writer";
    s.FtpPassword = "secret";
    s.FtpFilename = "latest.bmp";  // 57 KB: three seconds at this server's pace
    s.FtpEnabled = 1;
    s.EmbedTime = 0;
    m.setSleep([](int) {});
    m.selectSaveOption(1);
    m.cmdStart_Click();
    child<IntervalBox>(m, "txtSaveInterval")->setText("1");
    QElapsedTimer watch;
    watch.start();
    // The real timers run for six wall-clock seconds, each processEvents call waiting at most 50
    // ms.
    while (watch.elapsed() < 6000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const int saved = int(QDir(s.AutoSavePath).entryList(QDir::Files).size());
    // At a one-second interval, four or more saves in six seconds show they were not held behind
    // uploads taking about three seconds each.
    EXPECT_GE(saved, 4) << "the saves waited for the uploads";
}
