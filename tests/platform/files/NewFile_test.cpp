#include "platform/files/BmpFile.h"
#include "platform/files/FileOperations.h"
#include "platform/files/NewFile.h"
#include "platform/files/SaveFile.h"
#include "settings/JpegWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t kindOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Runs `write`, which must not wait on the pipe at `pipe`; a write that waits is
// released by opening the pipe's other end, and the test fails with a message.
platform::Result withinDeadline(const QString& pipe, const std::function<platform::Result()>& write)
{
    auto pending = std::async(std::launch::async, write);
    if (pending.wait_for(5s) == std::future_status::ready)
        return pending.get();
    ADD_FAILURE() << "the write waited on the pipe " << pipe.toStdString();
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    platform::Result r = pending.get();
    ::close(reader);
    ::close(writer);
    return r;
}

struct TakenName {
    const char* what;
    std::function<void(const QString& path)> make;
    mode_t kind;
};

const QByteArray kOld = "old picture";

const std::vector<TakenName>& takenNames()
{
    static const std::vector<TakenName> rows = {
        {"a picture",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(kOld);
         },
         S_IFREG},
        {"a pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, S_IFIFO},
        {"a link to nowhere", [](const QString& p) { ASSERT_TRUE(QFile::link(p + ".target", p)); }, S_IFLNK},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, S_IFDIR},
    };
    return rows;
}

}  // namespace

// A new file takes a free name with its whole content, as a regular file with the
// usual permissions, and leaves no temporary file behind.
TEST(NewFile, TakesAFreeNameWithTheWholeContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Cam00000.jpg");
    ASSERT_TRUE(platform::writeNewFile(path, QByteArray("picture")).ok);
    EXPECT_EQ(contentOf(path), "picture");
    EXPECT_EQ(kindOf(path), mode_t(S_IFREG));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "a picture is readable as any new file is";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"Cam00000.jpg"});
}

// Whatever has the name already is never opened, replaced nor changed, by every
// writer of new files: the write fails at once with "file exists" (58), a pipe is
// not waited on, and no temporary file is left.
TEST(NewFile, ATakenNameIsRefusedAndLeftAsItIs)
{
    const QImage picture(16, 16, QImage::Format_RGB32);
    const struct {
        const char* name;
        std::function<platform::Result(const QString&)> write;
    } writers[] = {
        {"bytes", [](const QString& p) { return platform::writeNewFile(p, QByteArray("new")); }},
        {"bmp", [&](const QString& p) { return platform::writeBmp24(picture, p, platform::FileWrite::CreateNew); }},
        {"jpeg",
         [&](const QString& p) {
             const JpegResult r = SavePictureAsJPG(p, 75, picture, platform::FileWrite::CreateNew);
             return r ? platform::Result::success() : platform::Result::failure(r.reason, r.code);
         }},
        {"new empty file",
         [](const QString& p) {
             platform::UniqueFd fd;
             return platform::createNewFile(p, fd);
         }},
    };
    for (const auto& w : writers) {
        for (const TakenName& taken : takenNames()) {
            QTemporaryDir dir;
            const QString path = dir.filePath("Cam00001.jpg");
            taken.make(path);
            const platform::Result r = withinDeadline(path, [&] { return w.write(path); });
            EXPECT_FALSE(r.ok) << w.name << " over " << taken.what;
            EXPECT_EQ(r.code, platform::kErrorFileExists)
                << w.name << " over " << taken.what << ": " << r.reason.toStdString();
            EXPECT_EQ(kindOf(path), taken.kind) << w.name << " over " << taken.what;
            if (taken.kind == S_IFREG) {
                EXPECT_EQ(contentOf(path), kOld) << w.name;
            }
            EXPECT_FALSE(QFileInfo::exists(path + ".target")) << w.name << " followed the link";
            EXPECT_EQ(QDir(dir.path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                          .size(),
                      1)
                << w.name << " over " << taken.what << " left a file";
        }
    }
}

// The writer that replaces (Save As over a file the user chose and agreed to
// replace) still refuses a pipe, a device or a socket, and does not wait on it.
TEST(NewFile, TheReplacingWriterRefusesAPipeWithoutWaiting)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("chosen.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const platform::Result r = withinDeadline(pipe, [&] {
        return platform::writeBmp24(QImage(8, 8, QImage::Format_RGB32), pipe, platform::FileWrite::Replace);
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reason.contains("not a regular file")) << r.reason.toStdString();
    EXPECT_EQ(kindOf(pipe), mode_t(S_IFIFO));
}

// Writers racing for one name (two copies of the program, two threads): exactly one
// gets it, whole; every other one is told the name is taken.
TEST(NewFile, OfWritersRacingForANameExactlyOneGetsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Cam00007.jpg");
    constexpr int kWriters = 8;
    std::vector<std::future<platform::Result>> writes;
    for (int i = 0; i < kWriters; ++i)
        writes.push_back(std::async(std::launch::async, [&path, i] {
            return platform::writeNewFile(path, QByteArray(256 * 1024, char('a' + i)));
        }));
    int won = 0, taken = 0;
    for (auto& w : writes) {
        const platform::Result r = w.get();
        won += r.ok ? 1 : 0;
        taken += r.code == platform::kErrorFileExists ? 1 : 0;
    }
    EXPECT_EQ(won, 1);
    EXPECT_EQ(taken, kWriters - 1);
    const QByteArray content = contentOf(path);
    ASSERT_EQ(content.size(), 256 * 1024);
    EXPECT_EQ(content.count(content.front()), content.size()) << "the file mixes two writers";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              1);
}

// The program removes only a new file of its own, and only while the name still
// holds that file: a file another program put there meanwhile stays.
TEST(NewFile, RemovesOnlyItsOwnFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Cam00002.avi");
    platform::UniqueFd fd;
    ASSERT_TRUE(platform::createNewFile(path, fd).ok);
    ASSERT_TRUE(platform::removeOwnNewFile(path, fd).ok);
    EXPECT_FALSE(platform::nameTaken(path));

    ASSERT_TRUE(platform::createNewFile(path, fd).ok);
    ASSERT_TRUE(QFile::remove(path));
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(kOld);
    other.close();
    EXPECT_FALSE(platform::removeOwnNewFile(path, fd).ok);
    EXPECT_EQ(contentOf(path), kOld);
}
