/*
 * Checks the FTP uploader on two levels: table-driven rules for the default file name, the local
 * copy's path, the progress width, the notice texts and the temporary name, and whole uploads
 * through FtpUploader against a local test server from a sandboxed program folder. The FtpUpload
 * fixture fills SettingsModel with a working host, login and name, gives each client short
 * timeouts and stamps with drawStamp at one fixed moment. Each test changes a few settings, calls
 * DoTheFTP and inspects the local copy, the server's files, the fake main window's notices, and
 * the uploader's client and progress window.
 */
#include "FtpTestSupport.h"
#include "MainWindowLinkFake.h"
#include "Sandbox.h"
#include "FullDisk.h"

#include "automation/DoTheFTP.h"
#include "automation/frmProgress.h"
#include "capture/PictureSavingStamp.h"
#include "platform/files/BmpFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QWidget>

namespace {

// A fixed moment makes the stamp drawn identically every time, so a test can draw the expected
// picture again.
const QDateTime kStampMoment(QDate(2026, 12, 9), QTime(8, 15, 30));

class FtpUpload : public ::testing::Test {
protected:
    // When the server did not start, every fixture test stops here with the server's error as the
    // reason.
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.error().toStdString();
        QDir().mkpath(sandbox.programFolder());
        s.AppPath = sandbox.programFolder();
        s.FtpHost = server.host();
        s.FtpLogin = "writer";
        s.FtpPassword = "secret";
        s.FtpFilename = "cam.jpg";
        s.FtpEnabled = 1;
        s.JPGQuality = 75;
        main.picture = noisyPicture(64, 48, 1);
        // Short timeouts let the failing cases end quickly instead of waiting out the client's
        // normal limits.
        uploader.setClientSetup([](clsFTP& client) { client.setTimeouts(shortTimeouts()); });
    }

    QString program(const QString& name) const { return sandbox.programFolder() + "/" + name; }
    QStringList serverFiles() const { return QDir(server.root()).entryList(QDir::Files); }

    Sandbox sandbox;
    FtpTestServer server;
    SettingsModel s;
    MainWindowLinkFake main;
    QWidget owner;
    WorkPicture stampPicture;
    // The stamp callback draws on a copy held in stampPicture and writes the result back into the
    // image it was given; StampIsDrawnAsPictureSavingDrawsIt redraws with the same drawStamp to
    // compare.
    FtpUploader uploader{s, main, &owner, [this](QImage& picture) {
                             stampPicture.image = picture;
                             drawStamp(stampPicture, s, kStampMoment);
                             picture = stampPicture.image;
                         }};
};

}  // namespace

// Names of three characters or fewer are replaced: empty and "a.b" become tolvex.jpg, while "a.bm"
// and "cam.jpg" stay.
TEST(FtpUploadRules, ShortNamesBecomeTheDefault)
{
    for (const auto& [before, after] : {std::pair{"", "tolvex.jpg"}, {"a.b", "tolvex.jpg"}, {"a.bm", "a.bm"},
                                        {"cam.jpg", "cam.jpg"}}) {
        SettingsModel s;
        s.FtpFilename = before;
        repairFtpFilename(s);
        EXPECT_EQ(s.FtpFilename, after) << before;
    }
}

// A relative name keeps only its file part, placed in AppPath, and an absolute name is used as it
// is. A name with no file part, the bare "tolvex", and the names listed as program files are
// refused with an error text, in any folder and any letter case.
TEST(FtpUploadRules, LocalCopyIsTheFileNameInTheProgramFolderAndSparesItsFiles)
{
    struct Case {
        const char* name;
        bool ok;
        const char* path;
    };
    const Case cases[] = {
        {"cam.jpg", true, "/opt/tolvex/cam.jpg"},
        {" cam.bmp ", true, "/opt/tolvex/cam.bmp"},
        // A relative name's folders are the server's: the copy is the file alone.
        {"web/cam.jpg", true, "/opt/tolvex/cam.jpg"},
        {"pub/web/cam.bmp", true, "/opt/tolvex/cam.bmp"},
        {"/srv/www/cam.jpg", true, "/srv/www/cam.jpg"},
        {"../cam.jpg", true, "/opt/tolvex/cam.jpg"},
        {"pub/", false, ""},
        {"Tolvex.ini", false, ""},
        {"tolvex2.INI", false, ""},
        {"DevicesDatabase.log", false, ""},
        {"user3.wav", false, ""},
        {"sound1.bin", false, ""},
        {"tolvex", false, ""},
        {"/opt/tolvex/Tolvex.ini", false, ""},
        {"web/Tolvex.ini", false, ""},
    };
    for (const Case& c : cases) {
        SettingsModel s;
        s.AppPath = "/opt/tolvex";
        s.FtpFilename = c.name;
        const FtpCopyPlace place = ftpLocalCopyPath(s, "tolvex");
        EXPECT_EQ(place.ok, c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(place.path, c.path) << c.name;
        else
            EXPECT_FALSE(place.error.isEmpty()) << c.name;
    }
}

// Width is a percentage of current over total, capped at 100, and a total of 0 counts as full. For
// example, 255 of 510 gives 50, 1 of 3 gives 33, 1 of 200 gives 0, 3 of 200 gives 2, 255 of 50000
// gives 1, and 600 of 500 gives 100.
TEST(FtpUploadRules, ProgressBarWidth)
{
    struct Case {
        qint64 current, total;
        int width;
    };
    const Case cases[] = {{0, 0, 100}, {255, 510, 50}, {510, 510, 100}, {1, 3, 33},
                          {1, 200, 0}, {3, 200, 2}, {255, 50000, 1}, {600, 500, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(progressBarWidth(c.current, c.total), c.width) << c.current << "/" << c.total;
}

// Success and cancellation give no notice. The libcurl code and the server's reply choose the
// wording: the same 426 reply reads as a lost connection or as a full disk depending on its text.
// A code with no wording of its own falls back to libcurl's message.
TEST(FtpUploadRules, NoticesSayWhatWentWrongInTheUsersWords)
{
    using platform::FtpResult;
    using platform::FtpStage;
    struct Case {
        FtpResult failure;
        QString notice;
    };
    const QString host = "cam.example:2121";
    const Case cases[] = {
        {{true}, ""},
        {{false, platform::kFtpCancelled, "ending"}, ""},
        {{false, platform::kFtpNoNetwork, "none"}, "FTP upload failed: there is no network connection."},
        {{false, 6, "Couldn't resolve host name"}, "FTP upload failed: the server \"cam.example:2121\" was not found."},
        {{false, 3, "URL using bad/illegal format or missing URL"}, "FTP upload failed: the server \"cam.example:2121\" was not found."},
        {{false, 7, "Couldn't connect to server"}, "FTP upload failed: the server \"cam.example:2121\" cannot be reached."},
        {{false, 67, "Login denied", 530, "530 Login incorrect."},
         "FTP upload failed: the server refused the login; check the login and the password."},
        {{false, 28, "Timeout was reached"}, "FTP upload failed: the server did not answer in time."},
        {{false, 12, "FTP: Accepting server connect has timed out"}, "FTP upload failed: the server did not answer in time."},
        {{false, 55, "Failed sending data to the peer", 150, "150 Ok to send data."},
         "FTP upload failed: the connection to the server was lost."},
        {{false, 56, "Failure when receiving data from the peer"}, "FTP upload failed: the connection to the server was lost."},
        {{false, 18, "Transferred a partial file", 426, "426 Connection closed; transfer aborted."},
         "FTP upload failed: the connection to the server was lost."},
        {{false, 18, "Transferred a partial file", 426, "426 No space left on device; transfer aborted."},
         "FTP upload failed: the server's disk is full."},
        {{false, 25, "Upload failed", 452, "452 Insufficient storage space."}, "FTP upload failed: the server's disk is full."},
        {{false, 25, "Upload failed", 552, "552 Quota exceeded."}, "FTP upload failed: the server's disk is full."},
        {{false, 25, "Upload failed", 451, "451 Failure writing to local file."}, "FTP upload failed: the server's disk is full."},
        {{false, 25, "Upload failed", 553, "553 Could not create file."},
         "FTP upload failed: the server refused the picture (553 Could not create file.)."},
        {{false, platform::kFtpLocalFile, "The local file could not be read"},
         "FTP upload failed: the picture's copy could not be read."},
        {{false, 35, "SSL connect error"}, "FTP upload failed: SSL connect error."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ftpNoticeText(c.failure, host), c.notice) << c.failure.code << " " << c.failure.reply.toStdString();
}

// ".part" is appended to the whole remote name, folders included.
TEST(FtpUploadRules, TemporaryNameLiesBesideTheRealOne)
{
    EXPECT_EQ(ftpTemporaryName("cam.jpg"), "cam.jpg.part");
    EXPECT_EQ(ftpTemporaryName("/web/cam.bmp"), "/web/cam.bmp.part");
}

// With FtpEnabled at 0 nothing happens at all: no local copy, no client created, no file on the
// server and no notice.
TEST_F(FtpUpload, OffMakesNeitherCopyNorConnection)
{
    s.FtpEnabled = 0;
    uploader.DoTheFTP(main.picture);
    EXPECT_FALSE(QFile::exists(program("cam.jpg")));
    EXPECT_EQ(uploader.client(), nullptr);
    EXPECT_TRUE(serverFiles().isEmpty());
    EXPECT_TRUE(main.notices.isEmpty());
}

// The local copy must decode as a JPEG of the picture's 64x48 size, and the server must receive
// exactly those bytes.
TEST_F(FtpUpload, JpegCopyLandsOnTheServerUnderFtpFilename)
{
    uploader.DoTheFTP(main.picture);
    EXPECT_TRUE(main.notices.isEmpty()) << main.notices.join("|").toStdString();
    const QByteArray copy = readBytes(program("cam.jpg"));
    EXPECT_EQ(QImage::fromData(copy, "JPG").size(), QSize(64, 48));
    EXPECT_EQ(readBytes(server.path("cam.jpg")), copy);
}

// The ".bmp" extension selects the format: the copy is a 24-bit bitmap equal to the picture, and
// the server gets the same bytes.
TEST_F(FtpUpload, BitmapNameWritesAndSendsABitmap)
{
    s.FtpFilename = "cam.bmp";
    uploader.DoTheFTP(main.picture);
    const QImage copy = platform::readBmp24(program("cam.bmp"));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy, main.picture.convertToFormat(copy.format()));
    EXPECT_EQ(readBytes(server.path("cam.bmp")), readBytes(program("cam.bmp")));
}

// An empty StampText is filled in before drawing. The expected image is drawn from a copy of the
// settings after the upload; the picture sent must match it and differ from the unstamped source,
// while the main window's picture stays as it was.
TEST_F(FtpUpload, StampIsDrawnAsPictureSavingDrawsIt)
{
    s.FtpFilename = "cam.bmp";
    s.EmbedTime = 1;
    s.StampText = "";
    uploader.DoTheFTP(main.picture);
    EXPECT_EQ(s.StampText, "Tolvex ");
    WorkPicture expected{main.picture, QFont()};
    SettingsModel stampSettings = s;
    drawStamp(expected, stampSettings, kStampMoment);
    const QImage sent = platform::readBmp24(server.path("cam.bmp"));
    EXPECT_EQ(sent, expected.image.convertToFormat(sent.format()));
    EXPECT_NE(sent, main.picture.convertToFormat(sent.format()));
    EXPECT_EQ(main.latestPicture(), noisyPicture(64, 48, 1)) << "the main window's picture is untouched";
}

// The name is repaired before the copy path is worked out, so both the local file and the server's
// file use the default name.
TEST_F(FtpUpload, ShortNameIsReplacedBeforeTheCopy)
{
    s.FtpFilename = "a.b";
    uploader.DoTheFTP(main.picture);
    EXPECT_EQ(s.FtpFilename, "tolvex.jpg");
    EXPECT_TRUE(QFile::exists(program("tolvex.jpg")));
    EXPECT_EQ(serverFiles(), QStringList{"tolvex.jpg"});
}

// A refused name leaves the existing file untouched, gives exactly one notice and creates no
// client.
TEST_F(FtpUpload, ProgramFilesAreNeverReplaced)
{
    sandbox.writeFile("Tolvex.ini", "settings");
    s.FtpFilename = "Tolvex.ini";
    uploader.DoTheFTP(main.picture);
    EXPECT_EQ(sandbox.readFile("Tolvex.ini"), "settings");
    ASSERT_EQ(main.notices.size(), 1);
    EXPECT_TRUE(main.notices[0].startsWith("FTP copy not saved: ")) << main.notices[0].toStdString();
    EXPECT_EQ(uploader.client(), nullptr) << "no connection without a fresh copy";
    EXPECT_TRUE(serverFiles().isEmpty());
}

// The absolute path is both the local copy and the remote name; the copy is written, but the
// server has no such folder, so the upload ends in a 550 notice.
TEST_F(FtpUpload, AbsoluteNameIsTheCopyAndTheRemoteName)
{
    const QString path = sandbox.root() + "/web/cam.jpg";
    QDir().mkpath(sandbox.root() + "/web");
    s.FtpFilename = path;
    uploader.DoTheFTP(main.picture);
    EXPECT_FALSE(QImage(path).isNull());
    ASSERT_EQ(main.notices.size(), 1) << "the server has no such folder";
    EXPECT_TRUE(main.notices[0].startsWith("FTP upload failed: the server refused the picture (550 "))
        << main.notices[0].toStdString();
    EXPECT_TRUE(uploader.client()->LastErrorMessage().startsWith("550 "));
}

// A remote folder in the name is the server's folder; the local copy needs no such
// folder. A local folder that is not there is named in the notice.
TEST_F(FtpUpload, ARemoteFolderInTheNameIsTheServersAndAMissingLocalOneIsNamed)
{
    QDir().mkpath(server.path("pub"));
    s.FtpFilename = "pub/cam.jpg";
    uploader.DoTheFTP(main.picture);
    EXPECT_TRUE(main.notices.isEmpty()) << main.notices.join(" | ").toStdString();
    EXPECT_EQ(readBytes(server.path("pub/cam.jpg")), readBytes(program("cam.jpg")));
    EXPECT_FALSE(QFileInfo::exists(program("pub")));

    // Second round in the same test: a local folder that does not exist ends the upload before any
    // copy, and the folder is named in the notice.
    const QString gone = sandbox.root() + "/gone";
    s.FtpFilename = gone + "/cam.jpg";
    uploader.DoTheFTP(main.picture);
    EXPECT_EQ(main.notices, QStringList{QStringLiteral("FTP copy not saved: the folder \"%1\" does not exist").arg(gone)});
}

// For both formats, a write that fails inside FileSizeLimitScope gives only the "disk full"
// notice, no client and nothing on the server.
TEST_F(FtpUpload, FullLocalDiskSaysDiskFullAndSendsNothing)
{
    for (const char* name : {"cam.jpg", "cam.bmp"}) {
        s.FtpFilename = name;
        main.picture = noisyPicture(160, 120, 3);
        main.notices.clear();
        {
            FileSizeLimitScope fullDisk(2000);
            uploader.DoTheFTP(main.picture);
        }
        EXPECT_EQ(main.notices, QStringList{"FTP copy not saved: disk full"}) << name;
        EXPECT_EQ(uploader.client(), nullptr) << name;
        EXPECT_TRUE(serverFiles().isEmpty()) << name;
    }
}

// A wrong password gives one notice, leaves a 530 reply as the client's last error, closes the
// progress window and keeps the local copy.
TEST_F(FtpUpload, RefusedLoginShowsTheErrorAndClosesTheProgressWindow)
{
    s.FtpPassword = "wrong";
    s.FtpProgress = 1;
    uploader.DoTheFTP(main.picture);
    ASSERT_EQ(main.notices.size(), 1);
    EXPECT_EQ(main.notices[0], "FTP upload failed: the server refused the login; check the login and the password.");
    EXPECT_TRUE(uploader.client()->LastErrorMessage().startsWith("530 "));
    EXPECT_EQ(uploader.progressWindow(), nullptr);
    EXPECT_TRUE(QFile::exists(program("cam.jpg"))) << "the copy stays";
}

// The "reader" account logs in, but the store is refused with 550. Afterwards the connection is
// closed, so a delete fails, the progress window is gone and the server's old file is unchanged.
TEST_F(FtpUpload, RefusedTransferShowsTheErrorAfterClosing)
{
    ASSERT_TRUE(writeBytes(server.path("cam.jpg"), "old picture"));
    s.FtpLogin = "reader";
    s.FtpProgress = 1;
    uploader.DoTheFTP(main.picture);
    ASSERT_EQ(main.notices.size(), 1);
    EXPECT_TRUE(main.notices[0].startsWith("FTP upload failed: the server refused the picture (550 "))
        << main.notices[0].toStdString();
    EXPECT_TRUE(uploader.client()->LastErrorMessage().startsWith("550 "));
    EXPECT_FALSE(uploader.client()->DeleteFTPFile("cam.jpg")) << "the connection is closed";
    EXPECT_EQ(uploader.progressWindow(), nullptr);
    EXPECT_EQ(readBytes(server.path("cam.jpg")), "old picture");
}

// A port with nothing listening gives the "cannot be reached" notice naming host and port, while
// libcurl's own text stays available from the client.
TEST_F(FtpUpload, ClosedPortShowsTheError)
{
    ClosedLoopbackPort closed;
    s.FtpHost = QStringLiteral("127.0.0.1:%1").arg(closed.port());
    uploader.DoTheFTP(main.picture);
    ASSERT_EQ(main.notices, QStringList{QStringLiteral("FTP upload failed: the server \"%1\" cannot be reached.").arg(s.FtpHost)});
    EXPECT_FALSE(uploader.client()->SimpleLastErrorMessage().isEmpty()) << "libcurl's text stays in the client";
}

// Checks the window at each progress signal: it is visible with its title, its widths never
// decrease, they start at 0 or 1 and end at 100, and there are more than 100 of them for a 120x90
// bitmap; after the upload the window is gone.
TEST_F(FtpUpload, ProgressWindowGrowsDuringTheUploadAndCloses)
{
    s.FtpProgress = 1;
    s.FtpFilename = "cam.bmp";
    main.picture = noisyPicture(120, 90, 2);
    QList<int> widths;
    bool shownWhileSending = true;
    uploader.setClientSetup([&](clsFTP& client) {
        QObject::connect(&client, &clsFTP::FileTransferProgress, [&](qint64, qint64) {
            frmProgress* window = uploader.progressWindow();
            shownWhileSending = shownWhileSending && window && window->isVisible()
                             && window->windowTitle() == "FTP Uploading";
            widths.append(window ? window->barWidth() : -1);
        });
    });
    uploader.DoTheFTP(main.picture);
    EXPECT_TRUE(main.notices.isEmpty()) << main.notices.join("|").toStdString();
    EXPECT_TRUE(shownWhileSending);
    ASSERT_GT(widths.size(), 100);
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
    EXPECT_LE(widths.first(), 1);
    EXPECT_EQ(widths.last(), 100);
    EXPECT_EQ(uploader.progressWindow(), nullptr);
    EXPECT_EQ(readBytes(server.path("cam.bmp")), readBytes(program("cam.bmp")));
}

// A progress handler starts a second upload with another picture partway through the first; the
// server file and the local copy must both still be the first upload's picture.
TEST_F(FtpUpload, SecondUploadFromInsideTheYieldsLeavesTheFirstIntact)
{
    s.FtpFilename = "cam.bmp";
    int seconds = 0;
    uploader.setClientSetup([&](clsFTP& client) {
        QObject::connect(&client, &clsFTP::FileTransferProgress, [&](qint64 sent, qint64) {
            // Only the report at exactly kChunkSize sent bytes triggers the nested call, so it
            // runs once.
            if (sent != clsFTP::kChunkSize)
                return;
            ++seconds;
            main.picture = noisyPicture(64, 48, 9);
            uploader.DoTheFTP(main.picture);
        });
    });
    const QImage first = main.picture;
    uploader.DoTheFTP(main.picture);
    EXPECT_EQ(seconds, 1);
    EXPECT_TRUE(main.notices.isEmpty()) << main.notices.join("|").toStdString();
    const QImage sent = platform::readBmp24(server.path("cam.bmp"));
    EXPECT_EQ(sent, first.convertToFormat(sent.format()));
    EXPECT_EQ(readBytes(program("cam.bmp")), readBytes(server.path("cam.bmp")));
}

TEST_F(FtpUpload, ServerThatRefusesTheRenameKeepsAWholePictureAndNeverLosesIt)
{
    // An account that may store and delete but not rename: the finished picture is
    // stored under its name directly; the old one is never deleted first.
    ASSERT_TRUE(writeBytes(server.path("cam.jpg"), "old picture"));
    // "norename" is the account that may store and delete but not rename.
    s.FtpLogin = "norename";
    // Three rounds with different pictures, each one replacing the previous picture on the server.
    for (int seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        main.notices.clear();
        main.picture = noisyPicture(64, 48, seed);
        uploader.DoTheFTP(main.picture);
        EXPECT_TRUE(main.notices.isEmpty()) << main.notices.join("|").toStdString();
        EXPECT_EQ(readBytes(server.path("cam.jpg")), readBytes(program("cam.jpg")));
        EXPECT_EQ(serverFiles(), QStringList{"cam.jpg"}) << "the temporary copy is taken away";
    }
    // Scans the server's command log: every DELE must name a .part file, so the real picture is
    // never deleted.
    for (const QString& line : server.commandLog().split('\n'))
        EXPECT_FALSE(line.contains("<- DELE ") && !line.endsWith(".part")) << line.toStdString();
}
