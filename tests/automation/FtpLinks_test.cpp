// Uploads over awkward links: a slow server, a silent one, one that refuses active
// mode, one whose disk fills, and a program that ends during a transfer. The
// window's thread must keep ticking through all of them.
#include "FtpTestSupport.h"
#include "MainWindowLinkFake.h"
#include "Sandbox.h"

#include "automation/DoTheFTP.h"
#include "automation/frmProgress.h"
#include "platform/files/BmpFile.h"
#include "platform/net/FtpWorker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// A thread held by a transfer misses ticks for seconds (the slow server takes some
// twenty). A free one ticks every 10 ms, but a machine may wake it a tenth of a second
// late now and then, a bare Qt timer as much as this one.
constexpr qint64 kMaxTickGapMs = 500;

// A timer of the window's thread that notes the longest gap between its ticks and
// runs a look at each tick.
class TickWatch {
public:
    // The first tick only starts the clock, so time spent before the event loop first runs is not
    // counted; every later tick records the time since the one before it. The look is optional and
    // runs after the gap is noted.
    explicit TickWatch(std::function<void()> look = {})
        : look_(std::move(look))
    {
        // The connection has no context object, but it ends with timer_, which is destroyed with
        // the TickWatch, so the captured this never outlives it.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (clock_.isValid())
                longestGapMs_ = std::max(longestGapMs_, clock_.restart());
            else
                clock_.start();
            if (look_)
                look_();
        });
        // Ticks run only while this thread's event loop runs, so a long gap means something held
        // the thread that long.
        timer_.start(10);
    }
    // Stays 0 until at least two ticks have happened.
    qint64 longestGapMs() const { return longestGapMs_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longestGapMs_ = 0;
    std::function<void()> look_;
};

// Members are built in declaration order, and the uploader takes the settings, the window fake,
// the owner widget and the worker, so it must stay declared after them; it is destroyed first.
class FtpLink : public ::testing::Test {
protected:
    // Each case calls this first: it builds the server with the given habits, then points the
    // settings at that server and at the sandbox's program folder.
    void start(const FtpTestServer::Habits& habits)
    {
        server = std::make_unique<FtpTestServer>(habits);
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        QDir().mkpath(sandbox.programFolder());
        s.AppPath = sandbox.programFolder();
        s.FtpHost = server->host();
        s.FtpLogin = "writer";
        s.FtpPassword = "secret";
        s.FtpFilename = "cam.bmp";
        s.FtpEnabled = 1;
        main.picture = noisyPicture(120, 110, 7);
    }
    QString program(const QString& name) const { return sandbox.programFolder() + "/" + name; }
    // QFileInfo gives 0 for a file that does not exist, so an absent .part file reads as nothing
    // arrived.
    qint64 serverSize(const QString& name) const { return QFileInfo(server->path(name)).size(); }

    Sandbox sandbox;
    std::unique_ptr<FtpTestServer> server;
    platform::FtpWorker worker;
    SettingsModel s;
    MainWindowLinkFake main;
    QWidget owner;
    FtpUploader uploader{s, main, &owner, [](QImage&) {}, &worker};
};

}  // namespace

TEST_F(FtpLink, SlowServerGetsTheWholePictureWhileTheBarFollowsItsBytes)
{
    // At 2000 bytes a second, the picture of 39654 bytes takes about twenty seconds.
    start({.throttleBytesPerSecond = 2000});
    // The old content lets the look tell whether the real name was replaced before the transfer
    // finished.
    ASSERT_TRUE(writeBytes(server->path("cam.bmp"), "old picture"));
    s.FtpProgress = 1;
    // A 24-bit BMP has a 54-byte header, and each 120-pixel row is 360 bytes, a multiple of 4, so
    // it needs no padding: 54 + 360 * 110 = 39654.
    const qint64 total = qint64(54 + 120 * 3 * 110);
    bool barFullTooEarly = false, barMovedOnTheWay = false, oldPictureReplacedEarly = false;
    // This runs on every tick while DoTheFTP is still uploading, and watches the partial file that
    // the server is filling.
    TickWatch ticks([&] {
        const frmProgress* window = uploader.progressWindow();
        const qint64 arrived = serverSize("cam.bmp.part");
        // There is nothing to judge before the window opens or before the first bytes land.
        if (!window || arrived <= 0)
            return;
        // Half of 39654 is 19827 bytes; a full bar below that means the bar ran ahead of the
        // server.
        if (arrived < total / 2 && window->barWidth() >= frmProgress::kFullWidth)
            barFullTooEarly = true;
        if (arrived < total && window->barWidth() > 0 && window->barWidth() < frmProgress::kFullWidth)
            barMovedOnTheWay = true;
        if (readBytes(server->path("cam.bmp")) != "old picture")
            oldPictureReplacedEarly = true;
    });
    uploader.DoTheFTP(main.picture);
    EXPECT_TRUE(main.notices.isEmpty()) << main.notices.join("|").toStdString();
    // The uploader leaves a copy of the sent picture in the program folder, and that copy is the
    // reference the server's copy is compared with.
    ASSERT_EQ(QFileInfo(program("cam.bmp")).size(), total);
    EXPECT_EQ(readBytes(server->path("cam.bmp")), readBytes(program("cam.bmp")));
    EXPECT_FALSE(QFile::exists(server->path("cam.bmp.part")));
    EXPECT_FALSE(barFullTooEarly) << "the bar stood full while the server had less than half";
    EXPECT_TRUE(barMovedOnTheWay);
    EXPECT_FALSE(oldPictureReplacedEarly) << "the old picture is replaced only by a complete one";
    EXPECT_LT(ticks.longestGapMs(), kMaxTickGapMs);
}

TEST_F(FtpLink, SilentServerGivesATimeoutNoticeWhileTheWindowKeepsTicking)
{
    // The silent server is a separate one; start still builds the habit server, but the host is
    // then pointed at the silent one.
    FtpTestServer silent(FtpTestServer::Kind::Silent);
    ASSERT_TRUE(silent.running()) << silent.error().toStdString();
    start({});
    s.FtpHost = silent.host();
    s.FtpProgress = 1;
    const platform::FtpTimeouts timeouts = shortTimeouts();
    // The hook runs on each FTP client before it is used, so these short deadlines replace the
    // usual ones.
    uploader.setClientSetup([&](clsFTP& client) { client.setTimeouts(timeouts); });
    TickWatch ticks;
    QElapsedTimer clock;
    clock.start();
    uploader.DoTheFTP(main.picture);
    const qint64 took = clock.elapsed();
    EXPECT_EQ(main.notices, QStringList{"FTP upload failed: the server did not answer in time."});
    // The greeting is a reply: the earlier of the two deadlines ends the wait.
    EXPECT_GE(took, std::min(timeouts.connectMs, timeouts.replySeconds * 1000) - 100);
    // The upper bound allows one second past the connect deadline.
    EXPECT_LT(took, timeouts.connectMs + 1000) << "the deadline holds, and closing does not wait again";
    EXPECT_LT(ticks.longestGapMs(), kMaxTickGapMs);
    // After a failure, no progress window is left open.
    EXPECT_EQ(uploader.progressWindow(), nullptr);
}

TEST_F(FtpLink, PassiveOnlyServerIsReachedAndRememberedForTheRun)
{
    start({.passiveOnly = true});
    const auto activeTries = [this] {
        const QString log = server->commandLog();
        // Counts both the IPv4 and the extended form of the active-mode request in the server's
        // log.
        return log.count("<- PORT ") + log.count("<- EPRT ");
    };
    uploader.DoTheFTP(main.picture);
    EXPECT_TRUE(main.notices.isEmpty()) << main.notices.join("|").toStdString();
    EXPECT_EQ(readBytes(server->path("cam.bmp")), readBytes(program("cam.bmp")));
    const qsizetype afterFirst = activeTries();
    EXPECT_GT(afterFirst, 0) << "active mode is tried first";

    // A different seed makes the second picture differ, so a matching server copy proves it was
    // replaced.
    main.picture = noisyPicture(120, 110, 8);
    uploader.DoTheFTP(main.picture);
    EXPECT_TRUE(main.notices.isEmpty()) << main.notices.join("|").toStdString();
    EXPECT_EQ(readBytes(server->path("cam.bmp")), readBytes(program("cam.bmp")));
    EXPECT_EQ(activeTries(), afterFirst) << "the second upload goes passive at once";
}

TEST_F(FtpLink, FullServerDiskLeavesTheOldPictureAndTakesItsFragmentAway)
{
    // The picture is about 39 KB, so the 1000-byte limit is reached early in the transfer.
    start({.diskLimitBytes = 1000});
    s.FtpFilename = "cam.jpg";
    ASSERT_TRUE(writeBytes(server->path("cam.jpg"), "old picture"));
    uploader.DoTheFTP(main.picture);
    EXPECT_EQ(main.notices, QStringList{"FTP upload failed: the server's disk is full."});
    EXPECT_EQ(readBytes(server->path("cam.jpg")), "old picture");
    // Only the old file is left in the server folder, so no partial file remains.
    EXPECT_EQ(QDir(server->root()).entryList(QDir::Files), QStringList{"cam.jpg"}) << "the fragment is deleted";
}

TEST_F(FtpLink, ServerDyingMidTransferLeavesTheOldPicture)
{
    start({.throttleBytesPerSecond = 4000});
    ASSERT_TRUE(writeBytes(server->path("cam.bmp"), "old picture"));
    QTimer kill;
    kill.setSingleShot(true);
    // The stop runs from the event loop through this timer rather than inside the progress
    // signal's handler.
    QObject::connect(&kill, &QTimer::timeout, [this] { server->stop(); });
    uploader.setClientSetup([&](clsFTP& client) {
        client.setTimeouts(shortTimeouts());
        QObject::connect(&client, &clsFTP::FileTransferProgress, [&](qint64 sent, qint64) {
            // Once four chunks have gone out, the stop is queued; the isActive check keeps later
            // progress signals from restarting the pending shot.
            if (sent >= 4 * clsFTP::kChunkSize && !kill.isActive())
                kill.start(0);
        });
    });
    uploader.DoTheFTP(main.picture);
    ASSERT_EQ(main.notices.size(), 1);
    EXPECT_EQ(main.notices[0], "FTP upload failed: the connection to the server was lost.");
    EXPECT_EQ(readBytes(server->path("cam.bmp")), "old picture");
}

TEST_F(FtpLink, EndingTheProgramEndsTheTransferWithinASecond)
{
    start({.throttleBytesPerSecond = 2000});
    ASSERT_TRUE(writeBytes(server->path("cam.bmp"), "old picture"));
    QElapsedTimer sinceExit;
    // At 800 ms the twenty-second transfer is still running; sinceExit measures from the exit
    // request to DoTheFTP's return.
    QTimer::singleShot(800, [&] {
        sinceExit.start();
        QCoreApplication::exit(0);
    });
    uploader.DoTheFTP(main.picture);
    // sinceExit is valid only if the timer fired before DoTheFTP returned.
    ASSERT_TRUE(sinceExit.isValid()) << "the upload ended before the program did";
    EXPECT_LT(sinceExit.elapsed(), 1000);
    EXPECT_TRUE(main.notices.isEmpty()) << "an ending program shows no notice: " << main.notices.join("|").toStdString();
    EXPECT_EQ(readBytes(server->path("cam.bmp")), "old picture");
    // Later cases in this process get a working event loop again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}
