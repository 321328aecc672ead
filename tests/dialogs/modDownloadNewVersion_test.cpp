/*
 * Runs CheckNewVersion against a local HTTP server and checks the counter, requests, boxes, opened
 * pages and file writes it leaves behind. Each fixture request points at the server's download
 * page and version file, carries the running version 123, and keeps its local copy in the
 * sandbox's program folder. The registry's WaitForNew counter decides whether a start only counts
 * or also fetches. The prompts and shell objects record every box shown and every address opened,
 * so the tests read results from them rather than from a window. The last two tests check how
 * startupUpdateRequest builds a request from environment variables, and that a request without
 * addresses does nothing.
 */
#include "HttpTestServer.h"
#include "PromptsFake.h"
#include "Sandbox.h"
#include "ShellFake.h"
#include "dialogs/modDownloadNewVersion.h"
#include "settings/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each check runs as a start of program version 1.2.3 against a server on 127.0.0.1.
struct CheckNewVersionTest : ::testing::Test {
    Sandbox box;
    Registry registry;
    HttpTestServer server;
    PromptsFake prompts;
    RecordingShell shell;
    // Members are initialised in declaration order, so services, which binds registry, prompts and
    // shell, must stay declared after those three.
    UpdateCheckServices services{registry, prompts, shell};
    UpdateCheckRequest request;

    void SetUp() override
    {
        // If the server could not start, the test stops here, with the server's own error text as
        // the message.
        ASSERT_TRUE(server.running()) << server.error().toStdString();
        // The local copy sits in the sandbox's program folder. 123 is the running version; the box
        // text shows how published numbers are printed (124 becomes 1.2.4).
        request = {server.url("download.html"), server.url("dversion.ver"), box.programFolder() + "/dversion.ver",
                   Registry::kSection, 123};
    }
    // The starts before this one have been counted already.
    void fromTheSixthStart() { registry.save("WaitForNew", "6"); }
    void check() { CheckNewVersion(services, request); }
};

}  // namespace

// The counter starts unset. Each of the first five starts only raises it (start 1 leaves 2, start
// 5 leaves 6), with no request and no box. From counter 6 on, every start fetches, and with 124
// above 123 it offers the new version.
TEST_F(CheckNewVersionTest, TheFirstFiveStartsOnlyCountThenEveryStartAsks)
{
    server.serve("dversion.ver", "124\nUpdate\n");
    for (int start = 1; start <= 5; ++start) {
        check();
        EXPECT_EQ(registry.get("WaitForNew"), QString::number(start + 1));
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(prompts.boxes.isEmpty());

    check();
    EXPECT_EQ(registry.get("WaitForNew"), "7");
    EXPECT_EQ(server.requests(), QStringList{"GET /dversion.ver"});
    EXPECT_EQ(prompts.boxes.size(), 1);
    // The seventh start fetches again: once past five, the counter keeps rising and every start
    // asks.
    check();
    EXPECT_EQ(server.requests().size(), 2);
}

// With NoURLupdate set to Yes, a start counts (6 to 7) and does nothing else. With No but no
// connection, the probe receives the version file's address and the start again only counts (7 to
// 8).
TEST_F(CheckNewVersionTest, SwitchedOffOrOfflineItOnlyCounts)
{
    server.serve("dversion.ver", "124\nUpdate\n");
    fromTheSixthStart();
    registry.save("NoURLupdate", "Yes");
    check();
    EXPECT_EQ(registry.get("WaitForNew"), "7");

    registry.save("NoURLupdate", "No");
    QString askedFor;
    // Replacing isConnected lets the test refuse the connection and record which address was
    // probed.
    services.isConnected = [&askedFor](const QString& address) {
        askedFor = address;
        return false;
    };
    check();
    EXPECT_EQ(askedFor, request.versionFileAddress);
    EXPECT_EQ(registry.get("WaitForNew"), "8");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

TEST_F(CheckNewVersionTest, TheWindowsThreadTurnsWhileASlowServerAnswers)
{
    server.serve("slow-dversion.ver", "124\nUpdate\n");
    request.versionFileAddress = server.url("slow-dversion.ver");
    fromTheSixthStart();
    // The timer lives on the test's thread, so its 20 ms timeouts fire only while CheckNewVersion
    // runs that thread's events during the download.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(20);
    check();
    // The answer takes a second: a blocked thread would tick once at the most.
    EXPECT_GE(ticks, 10) << "the window's thread waited for the server without running its events";
    EXPECT_EQ(prompts.boxes.size(), 1) << "the slow answer still came and was offered";
    EXPECT_EQ(server.requests(), QStringList{"GET /slow-dversion.ver"});
}

// No stores the offered 124 under Download, so 124 is not offered again. The fetched text is still
// written to the local file. A later 125 is offered; its empty second line gives the default
// title. Yes opens the page address and leaves Download at 124.
TEST_F(CheckNewVersionTest, ANewerVersionIsOfferedAndNoDeclinesItForGood)
{
    server.serve("dversion.ver", "124\nUpdate\n");
    fromTheSixthStart();
    prompts.threeWayAnswers = {BoxAnswer::No};
    check();
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_EQ(prompts.boxes[0].kind, "yesNoCancel");
    EXPECT_EQ(prompts.boxes[0].title, "Update");
    EXPECT_EQ(prompts.boxes[0].text, "A new version 1.2.4 is available!\r\n\r\nDo you want to download the new version?");
    EXPECT_EQ(registry.get("Download"), "124");
    EXPECT_EQ(box.readFile("dversion.ver"), "124\nUpdate\n");
    EXPECT_TRUE(shell.openedUrls.isEmpty());

    check();
    EXPECT_EQ(prompts.boxes.size(), 1) << "a declined version is not offered again";

    server.serve("dversion.ver", "125\n\n");
    prompts.threeWayAnswers = {BoxAnswer::Yes};
    check();
    ASSERT_EQ(prompts.boxes.size(), 2);
    EXPECT_EQ(prompts.boxes[1].title, "New version available");
    EXPECT_EQ(prompts.boxes[1].text, "A new version 1.2.5 is available!\r\n\r\nDo you want to download the new version?");
    EXPECT_EQ(shell.openedUrls, QList<QUrl>{QUrl(request.pageAddress)});
    EXPECT_EQ(registry.get("Download"), "124");
}

// No answer is queued, which the test's name treats as Cancel. Nothing is stored under Download,
// so the next start offers 124 again. The comma in the published line separates version and title
// just as a newline does.
TEST_F(CheckNewVersionTest, CancelAsksAgainAtTheNextStart)
{
    server.serve("dversion.ver", "124,Update\n");
    fromTheSixthStart();
    check();
    check();
    EXPECT_EQ(prompts.boxes.size(), 2);
    EXPECT_EQ(prompts.boxes[1].title, "Update");
    EXPECT_FALSE(registry.contains(Registry::kSection, "Download"));
    EXPECT_TRUE(shell.openedUrls.isEmpty());
}

// 123 equals the running version; 110 and 99 are older. As text, "99" would sort after "123", so
// staying quiet here shows the versions are compared as numbers. Each file is still fetched and
// stored.
TEST_F(CheckNewVersionTest, AnEqualOrOlderVersionIsQuiet)
{
    fromTheSixthStart();
    for (const char* published : {"123\nUpdate\n", "110\nUpdate\n", "99\nUpdate\n"}) {
        server.serve("dversion.ver", published);
        check();
        EXPECT_EQ(box.readFile("dversion.ver"), published);
    }
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

// A missing file, an HTML page and an empty body each still cost one request, and the local file
// keeps its earlier text.
TEST_F(CheckNewVersionTest, AMissingOrBrokenVersionFileKeepsTheOldOneAndShowsNothing)
{
    box.writeFile("dversion.ver", "100\nOld\n");
    server.serve("garbage.ver", "<html><body>Welcome to our new site</body></html>\n");
    server.serve("empty.ver", "");
    fromTheSixthStart();
    for (const char* name : {"missing.ver", "garbage.ver", "empty.ver"}) {
        request.versionFileAddress = server.url(name);
        check();
        EXPECT_EQ(box.readFile("dversion.ver"), "100\nOld\n") << name;
    }
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

// A version file that is a link to a device (a pipe stands in for one) is refused
// and stays; nothing is read from it or offered.
TEST_F(CheckNewVersionTest, ALinkToADeviceIsNeverReplaced)
{
    const QString device = box.programFolder() + "/stand-in device";
    ASSERT_EQ(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    // The local version file becomes a symbolic link to the pipe, so any write through the link
    // would reach the pipe.
    ASSERT_TRUE(QFile::link(device, request.localFile));
    server.serve("dversion.ver", "124\nUpdate\n");
    fromTheSixthStart();
    check();
    // The version file is still fetched once; what follows checks that the link and its target are
    // left as they were.
    EXPECT_EQ(server.requests().size(), 1);
    struct stat st{};
    // lstat on the pipe's own path shows it is still a pipe and was not replaced by a regular
    // file.
    ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(request.localFile).isSymLink());
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

TEST_F(CheckNewVersionTest, TheStartupRequestUsesTheEnvironmentsAddresses)
{
    // These two variables stay set after the test; the next test unsets them before it runs.
    qputenv("TOLVEX_UPDATE_PAGE", server.url("download.html").toUtf8());
    qputenv("TOLVEX_UPDATE_VERSION_FILE", server.url("dversion.ver").toUtf8());
    const UpdateCheckRequest startup = startupUpdateRequest(box.programFolder());
    EXPECT_EQ(startup.pageAddress, server.url("download.html"));
    EXPECT_EQ(startup.versionFileAddress, server.url("dversion.ver"));
    // Besides the two addresses taken from the environment, the request places the local file in
    // the given folder and carries the section and running version that startupUpdateRequest
    // supplies.
    EXPECT_EQ(startup.localFile, box.programFolder() + "/dversion.ver");
    EXPECT_EQ(startup.section, "Tolvex");
    EXPECT_EQ(startup.runningVersion, 100);
}

// With both variables unset, the request has empty addresses and updateCheckConfigured is false.
// CheckNewVersion then neither probes the connection nor counts (9 stays 9). Setting the version
// file variable alone is enough: one probe follows, and the counter moves from 9 to 10.
TEST(UpdateAddressesTest, WithoutAConfiguredAddressTheStartupAsksNothingAndCountsNothing)
{
    Sandbox box;
    // Unsetting both variables keeps values from the surrounding environment or earlier tests out
    // of this request.
    qunsetenv("TOLVEX_UPDATE_VERSION_FILE");
    qunsetenv("TOLVEX_UPDATE_PAGE");
    // The build configures no address unless it is given one.
    const UpdateCheckRequest request = startupUpdateRequest(box.programFolder());
    EXPECT_TRUE(request.versionFileAddress.isEmpty());
    EXPECT_TRUE(request.pageAddress.isEmpty());
    EXPECT_FALSE(updateCheckConfigured(request));

    Registry registry;
    registry.save("WaitForNew", "9");
    PromptsFake prompts;
    RecordingShell shell;
    int connectionAsked = 0;
    UpdateCheckServices services{registry, prompts, shell};
    services.isConnected = [&connectionAsked](const QString&) {
        ++connectionAsked;
        return true;
    };
    CheckNewVersion(services, request);
    EXPECT_EQ(connectionAsked, 0);
    EXPECT_EQ(registry.get("WaitForNew"), "9");
    EXPECT_TRUE(prompts.boxes.isEmpty());

    qputenv("TOLVEX_UPDATE_VERSION_FILE", "http://127.0.0.1:9/dversion.ver");
    const UpdateCheckRequest configured = startupUpdateRequest(box.programFolder());
    EXPECT_TRUE(updateCheckConfigured(configured));
    CheckNewVersion(services, configured);
    EXPECT_EQ(connectionAsked, 1);
    EXPECT_EQ(registry.get("WaitForNew"), "10");
    // Unsetting again leaves later tests without a configured address.
    qunsetenv("TOLVEX_UPDATE_VERSION_FILE");
}
