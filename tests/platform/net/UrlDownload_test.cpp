/*
 * Checks downloadUrlToFile against a local HTTP test server. Each case starts from a file holding
 * 100\nOld\n and expects it replaced only by a whole, accepted answer. A bad status, a refused
 * content check, a size limit, a time limit, a refused connection, an unsupported scheme or a stop
 * through a stop token must all leave the old content and no extra file in the folder.
 */
#include "FtpTestServer.h"
#include "HttpTestServer.h"
#include "platform/net/UrlDownload.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

namespace {

struct UrlDownloadTest : ::testing::Test {
    HttpTestServer server;
    QTemporaryDir folder;
    // Initialized after folder because members are constructed in declaration order, so the
    // temporary folder exists when its path is read.
    QString local = folder.path() + "/dversion.ver";

    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.error().toStdString();
        QFile old(local);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("100\nOld\n");
    }
    QByteArray localContent() const
    {
        QFile file(local);
        // A missing or unreadable file reads as empty, which then fails the comparisons with the
        // old content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

}  // namespace

TEST_F(UrlDownloadTest, AWholeAnswerReplacesTheLocalFile)
{
    server.serve("dversion.ver", "124\nUpdate\n");
    const platform::Result result = platform::downloadUrlToFile(server.url("dversion.ver"), local);
    EXPECT_TRUE(result.ok) << result.reason.toStdString();
    EXPECT_EQ(localContent(), "124\nUpdate\n");
    EXPECT_EQ(server.requests(), QStringList{"GET /dversion.ver"});
}

TEST_F(UrlDownloadTest, FailuresLeaveTheLocalFileAsItWas)
{
    server.serve("page.html", "<html>not a version</html>");
    server.serve("large.ver", QByteArray(2000, '1'));
    const ClosedLoopbackPort closed;
    FtpTestServer silent(FtpTestServer::Kind::Silent);  // accepts and never answers
    ASSERT_TRUE(silent.running()) << silent.error().toStdString();
    struct Case {
        const char* what;
        QString address;
        platform::UrlDownloadLimits limits;
        platform::UrlContentCheck accept;
    };
    // toLongLong gives 0 for text that is not a number, so the HTML page is refused by this check.
    const auto digitsOnly = [](const QByteArray& content) { return content.trimmed().toLongLong() > 0; };
    // Designated initializers set one limit per case: 1000 bytes against the 2000-byte file, and
    // 300 ms in all against the silent server.
    const Case cases[] = {
        {"404", server.url("missing.ver"), {}, {}},
        {"refused content", server.url("page.html"), {}, digitsOnly},
        {"too large", server.url("large.ver"), {.maxBytes = 1000}, {}},
        {"silent server", QStringLiteral("http://%1/dversion.ver").arg(silent.host()), {.totalMs = 300}, {}},
        {"connection refused", QStringLiteral("http://127.0.0.1:%1/dversion.ver").arg(closed.port()), {}, {}},
        {"not a web address", QStringLiteral("file://%1").arg(local), {}, {}},
        {"ftp address", QStringLiteral("ftp://127.0.0.1:%1/x").arg(closed.port()), {}, {}},
    };
    for (const Case& c : cases) {
        const platform::Result result = platform::downloadUrlToFile(c.address, local, c.limits, c.accept);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_FALSE(result.reason.isEmpty()) << c.what;
        EXPECT_EQ(localContent(), "100\nOld\n") << c.what;
    }
    // Only the original file remains, so no partial or temporary file survives any of the
    // failures.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"dversion.ver"}) << "no temporary file left";
}

// A silent server holds the transfer only until it is told to stop (the program
// ends); the old file stays.
TEST_F(UrlDownloadTest, AStopEndsAWaitForASilentServerAtOnce)
{
    FtpTestServer silent(FtpTestServer::Kind::Silent);
    ASSERT_TRUE(silent.running()) << silent.error().toStdString();
    std::stop_source stop;
    // Declared after stop, the jthread is destroyed and joined first, so request_stop never runs
    // on a destroyed stop_source.
    std::jthread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    QElapsedTimer clock;
    clock.start();
    const platform::Result result = platform::downloadUrlToFile(
        QStringLiteral("http://%1/dversion.ver").arg(silent.host()), local, {}, {}, stop.get_token());
    // The stop comes at 300 ms; finishing under 1500 ms shows the download saw it rather than
    // waiting on the server.
    EXPECT_LT(clock.elapsed(), 1500) << "the stop was not seen";
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, platform::kUrlStopped);
    EXPECT_EQ(localContent(), "100\nOld\n");
}
