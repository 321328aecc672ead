/*
 * Tests how the stream buffer file is chosen, reused and removed. chooseBufferFile takes the
 * configured path, the program folder and optionally a copy number, and returns the path to use.
 * When it falls back to cap$$$.tmp in the program folder, it also returns a warning naming the
 * setting and a notice. StreamBufferFiles caches choices per setting and later removes only files
 * it marked written that are still its bitmaps. The fixture writes real 24-bit bitmaps and plain
 * text files into a sandbox to tell them apart.
 */
#include "Sandbox.h"
#include "capture/StreamBufferFile.h"
#include "platform/files/BmpFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

struct StreamBufferFileTest : ::testing::Test {
    Sandbox box;
    const QString app = box.programFolder();
    // The fallback for the first copy; a second copy puts its copy number into the name instead.
    const QString fallback = app + "/cap$$$.tmp";

    QString path(const QString& name) const { return app + "/" + name; }

    // Writes an 8 x 6 frame as a 24-bit bitmap, replacing any file of that name, so it counts as a
    // buffer bitmap.
    QString bitmap(const QString& name) const
    {
        QImage frame(8, 6, QImage::Format_RGB32);
        frame.fill(Qt::darkGreen);
        EXPECT_TRUE(platform::writeBmp24(frame, path(name), platform::FileWrite::Replace));
        return path(name);
    }

    QString text(const QString& name, const QByteArray& content = "the user's notes\n") const
    {
        box.writeFile(name, content);
        return path(name);
    }
};

}  // namespace

TEST_F(StreamBufferFileTest, OnlyANewFileOrABufferBitmapIsUsed)
{
    QDir().mkpath(app);
    const QString frame = bitmap("frame.bmp");
    QByteArray cut;
    {
        QFile f(frame);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Dropping the last 10 bytes leaves a bitmap whose header claims more data than the file
        // holds.
        cut = f.readAll().chopped(10);
    }
    // A symbolic link and a directory named .bmp are both refused, even though the link points at
    // a valid bitmap.
    QFile::link(frame, path("link.bmp"));
    QDir().mkpath(path("folder.bmp"));
    const struct {
        QString setting;
        QString used;
        bool warned;
    } cases[] = {
        {path("new.tmp"), path("new.tmp"), false},
        {frame, frame, false},
        {QString(), fallback, false},
        {text("notes.txt"), fallback, true},
        {text("cut.bmp", cut), fallback, true},
        {text("short.bmp", "BM"), fallback, true},
        {path("link.bmp"), fallback, true},
        {path("folder.bmp"), fallback, true},
    };
    // A new path or a valid bitmap is used as given, and an empty setting takes the fallback
    // silently. Every other setting falls back with a warning that names it and the fixed notice.
    for (const auto& c : cases) {
        const BufferFileChoice choice = chooseBufferFile(c.setting, app);
        EXPECT_EQ(choice.path, c.used) << c.setting.toStdString();
        EXPECT_EQ(!choice.warning.isEmpty(), c.warned) << c.setting.toStdString();
        if (c.warned) {
            EXPECT_TRUE(choice.warning.contains(c.setting)) << choice.warning.toStdString();
            EXPECT_EQ(choice.notice, "Stream buffer: using cap$$$.tmp");
        }
    }
}

TEST_F(StreamBufferFileTest, NoFileWhenTheDefaultIsTheUsersToo)
{
    // When the fallback itself holds a user's text file, nothing is usable and the path is empty,
    // whatever the setting.
    text("cap$$$.tmp");
    for (const QString& setting : {text("notes.txt"), fallback, QString()}) {
        const BufferFileChoice choice = chooseBufferFile(setting, app);
        EXPECT_TRUE(choice.path.isEmpty()) << setting.toStdString();
    }
}

TEST_F(StreamBufferFileTest, ASecondCopyUsesABufferFileOfItsOwn)
{
    QDir().mkpath(app);
    // A second copy uses cap$$$2.tmp even when pointed at the first copy's bitmap; copy 1 keeps
    // that bitmap.
    const QString first = bitmap("cap$$$.tmp");  // the first copy's, in use
    for (const QString& setting : {QString(), first}) {
        const BufferFileChoice choice = chooseBufferFile(setting, app, 2);
        EXPECT_EQ(choice.path, path("cap$$$2.tmp")) << setting.toStdString();
    }
    EXPECT_EQ(chooseBufferFile(first, app, 1).path, first);
}

TEST_F(StreamBufferFileTest, RemovesOnlyTheBitmapsThisRunWrote)
{
    StreamBufferFiles files;
    const QString written = bitmap("written.tmp");
    const QString leftOver = bitmap("old.tmp");
    const QString replaced = bitmap("replaced.tmp");
    files.markWritten(written);
    files.markWritten(replaced);
    // Overwritten with text after marking, the file is no longer a bitmap this run wrote, so
    // removeWritten leaves it. old.tmp was never marked and stays too.
    text("replaced.tmp");  // the user put a file of their own there since
    files.removeWritten();
    EXPECT_FALSE(QFileInfo::exists(written));
    EXPECT_TRUE(QFileInfo::exists(leftOver));
    EXPECT_TRUE(QFileInfo::exists(replaced));
}

TEST_F(StreamBufferFileTest, TheDiskIsLookedAtOncePerSetting)
{
    StreamBufferFiles files;
    const QString notes = text("notes.txt");
    bool isNew = false;
    // The first choice for a setting checks the disk and sets isNew. The same setting again
    // returns the cached result with isNew false, and a different setting is checked afresh.
    EXPECT_EQ(files.choose(notes, app, isNew).path, fallback);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(files.choose(notes, app, isNew).path, fallback);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(files.choose(path("new.tmp"), app, isNew).path, path("new.tmp"));
    EXPECT_TRUE(isNew);
}
