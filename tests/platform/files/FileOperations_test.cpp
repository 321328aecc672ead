/*
 * Checks removeFile, renameFile, fileErrorNumber and keepAsBad on real files in a temporary
 * folder. Each operation returns a Result whose ok and code are compared with the k-constants. The
 * tests then look at the disk to see that a refused operation left every entry as it was.
 */
#include "platform/files/FileOperations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace platform;

namespace {

// Writes content to path, replacing what is there; the file closes when f goes out of scope,
// before the caller reads it back. An ASSERT failure here returns from this helper only, not from
// the test.
void write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Gives an empty array for a file that cannot be opened, so a missing file compares unequal to any
// content written.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FileOperations, RemoveDeletesFilesButNeverAFolder)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/a.jpg";
    write(file, "x");
    EXPECT_TRUE(removeFile(file).ok);
    EXPECT_FALSE(QFile::exists(file));

    // A second removal of the same name reports kErrorFileNotFound instead of succeeding quietly.
    const Result missing = removeFile(file);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.code, kErrorFileNotFound);

    // A folder named like a picture must be refused with kErrorFileAccess and still be a folder
    // afterwards.
    QDir(dir.path()).mkdir("folder.jpg");
    const Result folder = removeFile(dir.path() + "/folder.jpg");
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.code, kErrorFileAccess);
    EXPECT_TRUE(QFileInfo(dir.path() + "/folder.jpg").isDir());
}

TEST(FileOperations, RenameNeverReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.jpg", b = dir.path() + "/b.jpg", c = dir.path() + "/c.jpg";
    write(a, "first");
    write(b, "second");
    // Renaming onto a taken name fails with kErrorFileExists and leaves the contents of both files
    // untouched.
    const Result taken = renameFile(a, b);
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.code, kErrorFileExists);
    EXPECT_EQ(read(a), "first");
    EXPECT_EQ(read(b), "second");

    EXPECT_TRUE(renameFile(a, c).ok);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(read(c), "first");
    EXPECT_EQ(renameFile(a, dir.path() + "/d.jpg").code, kErrorFileNotFound);
}

TEST(FileOperations, ErrorNumbersOfTheSystemsReasons)
{
    // EACCES and EROFS both map to 75, so a denied permission and a read-only disk give the caller
    // the same number.
    EXPECT_EQ(fileErrorNumber(ENOENT), 53);
    EXPECT_EQ(fileErrorNumber(EEXIST), 58);
    EXPECT_EQ(fileErrorNumber(EBUSY), 70);
    EXPECT_EQ(fileErrorNumber(EACCES), 75);
    EXPECT_EQ(fileErrorNumber(EROFS), 75);
}

// A file about to be rebuilt moves aside as "<name>.bad", over an older ".bad";
// a folder in either place, or a link, stays where it is.
TEST(FileOperations, KeepAsBadMovesAFileAsideButNeverAFolder)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/Tolvex.ini";
    write(ini, "mine");
    write(ini + ".bad", "older");
    EXPECT_TRUE(keepAsBad(ini).ok);
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_EQ(read(ini + ".bad"), "mine");

    const QString folder = dir.path() + "/folder.ini";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(keepAsBad(folder).ok);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    const QString link = dir.path() + "/link.ini";
    // A link whose target is /dev/null; keepAsBad refuses it without moving it or creating
    // link.bad.
    ASSERT_TRUE(QFile::link("/dev/null", link));
    EXPECT_FALSE(keepAsBad(link).ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(link + ".bad"));

    const QString other = dir.path() + "/other.ini";
    write(other, "mine too");
    // A folder at the .bad name blocks the move, and the original file keeps its content.
    ASSERT_TRUE(QDir().mkpath(other + ".bad"));
    EXPECT_FALSE(keepAsBad(other).ok);
    EXPECT_EQ(read(other), "mine too");
    EXPECT_TRUE(QFileInfo(other + ".bad").isDir());
}
