/*
 * Runs writeFileSafely, writeBmp24 and SavePictureAsJPG into a write limit set by
 * FileSizeLimitScope, a missing folder, a pipe and links. It checks what each writer leaves on
 * disk and which Result it gives. Sandbox supplies the program folder and its file helpers. The
 * tests read back the old content, list the folder for leftovers, and inspect the reason and code.
 * Each limit lasts only as long as its FileSizeLimitScope.
 */
#include "FullDisk.h"
#include "Sandbox.h"
#include "platform/files/BmpFile.h"
#include "platform/files/SaveFile.h"
#include "settings/JpegWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>

#include <functional>

namespace {

// A 320x240 picture with pixels varied enough that its encoded files grow past the 4096-byte limit
// used below.
QImage noisyPicture()
{
    QImage img(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y) & 255));
    return img;
}

}  // namespace

// Every writer of user files, on a disk that fills up halfway through the write:
// it says so, the old file keeps its content and no temporary file stays behind.
TEST(SaveFile, FullDiskKeepsTheOldFileForEveryWriter)
{
    const QImage picture = noisyPicture();
    // Each entry reduces a writer to whether it succeeded, so one loop runs the same checks on all
    // three.
    const struct {
        const char* name;
        std::function<bool(const QString&)> write;
    } writers[] = {
        {"bytes", [](const QString& p) { return platform::writeFileSafely(p, QByteArray(64 * 1024, 'x')).ok; }},
        {"bmp", [&](const QString& p) { return platform::writeBmp24(picture, p, platform::FileWrite::Replace).ok; }},
        {"jpeg",
         [&](const QString& p) { return bool(SavePictureAsJPG(p, 100, picture, platform::FileWrite::Replace)); }},
    };
    for (const auto& w : writers) {
        // A fresh Sandbox per writer keeps one writer's leftovers out of the next one's folder
        // listing.
        Sandbox box;
        const QString path = box.programFolder() + "/picture";
        box.writeFile("picture", "old content");
        bool written = true;
        {
            // The limit is lifted when this scope ends, before the checks below, so only the write
            // inside it is affected.
            FileSizeLimitScope fullDisk(4096);
            written = w.write(path);
        }
        EXPECT_FALSE(written) << w.name;
        EXPECT_EQ(box.readFile("picture"), "old content") << w.name;
        // Listing only the regular files in the folder catches any temporary file the writer left
        // beside picture.
        EXPECT_EQ(QDir(box.programFolder()).entryList(QDir::Files), QStringList{"picture"}) << w.name;
        // A second write after the limit is gone must succeed and give more than 1000 bytes, so
        // the failed write did not leave the name blocked.
        EXPECT_TRUE(w.write(path)) << w.name;
        EXPECT_GT(QFile(path).size(), 1000) << w.name;
    }
}

TEST(SaveFile, FullDiskErrorCarriesTheSystemsReason)
{
    Sandbox box;
    platform::Result written;
    {
        FileSizeLimitScope fullDisk(4096);
        written = platform::writeFileSafely(box.programFolder() + "/big", QByteArray(64 * 1024, 'x'));
    }
    EXPECT_FALSE(written.ok);
    // The reason starts with "cannot write", the path and a colon, and also includes the system's
    // text for EFBIG, the error the size limit produces.
    EXPECT_TRUE(written.reason.startsWith("cannot write " + box.programFolder() + "/big: ")) << written.reason.toStdString();
    EXPECT_TRUE(written.reason.contains(qt_error_string(EFBIG))) << written.reason.toStdString();
}

TEST(SaveFile, GivesPermissionsAndReportsAMissingFolder)
{
    Sandbox box;
    const QString path = box.programFolder() + "/secret.ini";
    // Owner-only read and write; the loop below checks that no group or other bit was granted as
    // well.
    ASSERT_TRUE(platform::writeFileSafely(path, "pw", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const auto granted = QFile(path).permissions();
    EXPECT_TRUE(granted.testFlag(QFileDevice::ReadOwner) && granted.testFlag(QFileDevice::WriteOwner));
    for (auto other : {QFileDevice::ReadGroup, QFileDevice::WriteGroup, QFileDevice::ReadOther, QFileDevice::WriteOther})
        EXPECT_FALSE(granted.testFlag(other));
    const platform::Result missing = platform::writeFileSafely(box.programFolder() + "/no/such/file", "x");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.reason.isEmpty());
    // A missing folder fails at opening, so its code is QFileDevice::OpenError; the full-disk case
    // below gives WriteError instead.
    EXPECT_EQ(missing.code, int(QFileDevice::OpenError));
}

// A full disk is named as such in the reason of every writer, so the notice and
// the log say what the user has to do.
TEST(SaveFile, FullDiskIsTheReasonGiven)
{
    const QImage picture = noisyPicture();
    const struct {
        const char* name;
        std::function<QString(const QString&)> reasonOfWrite;
    } writers[] = {
        {"bytes", [](const QString& p) { return platform::writeFileSafely(p, QByteArray(64 * 1024, 'x')).reason; }},
        {"bmp",
         [&](const QString& p) { return platform::writeBmp24(picture, p, platform::FileWrite::Replace).reason; }},
        {"jpeg",
         [&](const QString& p) { return SavePictureAsJPG(p, 100, picture, platform::FileWrite::Replace).reason; }},
    };
    for (const auto& w : writers) {
        Sandbox box;
        const QString path = box.programFolder() + "/picture";
        // Here the limit covers the whole loop body, including its checks, and ends with each
        // iteration.
        FileSizeLimitScope fullDisk(4096);
        const QString reason = w.reasonOfWrite(path);
        EXPECT_TRUE(reason.contains("disk full")) << w.name << ": " << reason.toStdString();
        EXPECT_TRUE(reason.contains(path)) << w.name << ": " << reason.toStdString();
    }
    // A limit set again after the loop applies to one more write, whose code must be WriteError.
    Sandbox box;
    FileSizeLimitScope fullDisk(4096);
    const platform::Result bytes = platform::writeFileSafely(box.programFolder() + "/f", QByteArray(64 * 1024, 'x'));
    EXPECT_EQ(bytes.code, int(QFileDevice::WriteError));
}

// A device, pipe or socket in the file's place (or behind a link of that name) is
// refused and stays what it is: the writer would rename a regular file over it.
TEST(SaveFile, ANonRegularFileOrALinkToOneIsRefusedAndKept)
{
    Sandbox box;
    const QString fifo = box.programFolder() + "/stand-in device";
    // A pipe stands in for a device, and a link to it is named like a settings file;
    // writeFileSafely must refuse both paths.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = box.programFolder() + "/settings.ini";
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link}) {
        const platform::Result written = platform::writeFileSafely(path, "[Key]\r\n 1 \r\n");
        EXPECT_FALSE(written) << path.toStdString();
        EXPECT_TRUE(written.reason.contains("not a regular file")) << written.reason.toStdString();
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st{};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // QDir::System is needed to list the pipe and the link; a count of 2 means no temporary file
    // was left.
    EXPECT_EQ(QDir(box.programFolder()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(), 2);

    // A link to a regular file still writes through to the file.
    const QString target = box.programFolder() + "/real.ini";
    ASSERT_TRUE(platform::writeFileSafely(target, "old"));
    const QString toFile = box.programFolder() + "/linked.ini";
    ASSERT_TRUE(QFile::link(target, toFile));
    // Writing through the link replaces the target's content and keeps the link itself as a link.
    ASSERT_TRUE(platform::writeFileSafely(toFile, "new"));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new");
    EXPECT_TRUE(QFileInfo(toFile).isSymLink());
}
