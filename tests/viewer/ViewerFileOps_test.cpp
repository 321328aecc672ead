/*
 * Tests the viewer's file-operation rules. They cover when a delete is confirmed and when the
 * one-time turn-off question is asked, which listed files Delete All removes and how it reports
 * the files it leaves, how a rename reply is judged, and which property lines a file gets. The
 * decision functions are checked with tables; deleteAll and filePropertyLines run on real files in
 * a QTemporaryDir.
 */
#include "viewer/ViewerFileOps.h"

#include "platform/files/BmpFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(ViewerFileOps, ConfirmationAndTheOneTurnOffQuestion)
{
    // noConfirm has three values: 1 skips confirmation, 0 confirms, and -1 confirms and also
    // offers to turn confirmation off until `asked` is set. Answers map back as Yes to 1, No to 0
    // and Cancel to -1, which leaves the question open.
    const struct {
        int noConfirm;
        bool asked;
        bool confirm, askTurnOff;
    } cases[] = {
        {0, false, true, false}, {1, false, false, false}, {-1, false, true, true},
        {-1, true, true, false}, {0, true, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deleteNeedsConfirmation(c.noConfirm), c.confirm) << c.noConfirm;
        EXPECT_EQ(deleteAsksTurnOff(c.noConfirm, c.asked), c.askTurnOff) << c.noConfirm << c.asked;
    }
    EXPECT_EQ(noConfirmDeleteFor(TurnOffAnswer::Yes), 1);
    EXPECT_EQ(noConfirmDeleteFor(TurnOffAnswer::No), 0);
    EXPECT_EQ(noConfirmDeleteFor(TurnOffAnswer::Cancel), -1);
}

TEST(ViewerFileOps, DeleteAllTakesTheListedFilesOfTheSelectedKind)
{
    EXPECT_EQ(deleteAllKind("clip.AVI"), DeleteAllKind::Movie);
    EXPECT_EQ(deleteAllKind("a.jpg"), DeleteAllKind::Picture);
    EXPECT_EQ(deleteAllKind(""), DeleteAllKind::Picture);
    EXPECT_EQ(deleteAllKindText(DeleteAllKind::Movie), "movie");
    EXPECT_EQ(deleteAllKindText(DeleteAllKind::Picture), "picture");

    // Picture targets end in .jpg or .bmp in any letter case, but not .jpeg; movie targets end in
    // .avi in any letter case.
    const QStringList listed{"a.jpg", "B.JPG", "c.Bmp", "d.jpeg", "e.avi", "F.AVI"};
    EXPECT_EQ(deleteAllTargets(listed, DeleteAllKind::Picture), QStringList({"a.jpg", "B.JPG", "c.Bmp"}));
    EXPECT_EQ(deleteAllTargets(listed, DeleteAllKind::Movie), QStringList({"e.avi", "F.AVI"}));
}

namespace {

struct Folder {
    QTemporaryDir dir;
    // The path ends in a slash, and it is passed to deleteAll in that form.
    QString path() const { return dir.path() + "/"; }
    void touch(const QString& name) const
    {
        QFile f(path() + name);
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    bool has(const QString& name) const { return QFileInfo::exists(path() + name); }
};

}  // namespace

TEST(ViewerFileOps, DeleteAllReportsEveryFileLeftAndNothingToDeleteAsAFailure)
{
    Folder f;
    for (const char* name : {"a.jpg", "B.JPG", "keep.jpeg", "clip.avi", ".hidden.jpg"})
        f.touch(name);
    QDir(f.path()).mkdir("folder.jpg");

    // Only JPEG pictures and no bitmap: still a success.
    DeleteAllResult r = deleteAll(f.path(), {"a.jpg", "B.JPG", "keep.jpeg", "clip.avi"}, DeleteAllKind::Picture);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(f.has("a.jpg"));
    EXPECT_FALSE(f.has("B.JPG"));
    EXPECT_TRUE(f.has("keep.jpeg"));
    EXPECT_TRUE(f.has("clip.avi"));
    EXPECT_TRUE(f.has(".hidden.jpg"));  // never listed, never deleted

    // A name that is a folder, and one that went away, are reported; the rest goes.
    f.touch("c.bmp");
    // A directory with a picture's name is left standing and reported, as is a listed name that no
    // longer exists. The c.bmp listed after them is still deleted, so a failure does not stop the
    // later files.
    r = deleteAll(f.path(), {"folder.jpg", "gone.jpg", "c.bmp"}, DeleteAllKind::Picture);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.notDeleted, QStringList({"folder.jpg", "gone.jpg"}));
    EXPECT_EQ(r.errorNumber, 75);
    EXPECT_TRUE(QFileInfo(f.path() + "folder.jpg").isDir());
    EXPECT_FALSE(f.has("c.bmp"));
    // The failure text adds each name that was not deleted on its own line.
    EXPECT_EQ(deleteAllFailureText(r), "Could not delete all files.\nfolder.jpg\ngone.jpg");

    // Movies in a folder without videos.
    r = deleteAll(f.path(), {"keep.jpeg"}, DeleteAllKind::Movie);
    // With no file of the chosen kind, the result fails with its own error number and the text
    // names no files.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, 53);
    EXPECT_EQ(deleteAllFailureText(r), "Could not delete all files.");
}

TEST(ViewerFileOps, RenameAnswers)
{
    const struct {
        const char* reply;
        RenameCheck check;
    } cases[] = {
        {"", RenameCheck::Nothing},
        {"Cam01.JPG", RenameCheck::Nothing},  // the same name in other letters
        {"cam01.jpg", RenameCheck::Nothing},
        {"holiday", RenameCheck::NeedsExtension},
        {"holiday.png", RenameCheck::NeedsExtension},
        {"a.jpg.txt", RenameCheck::Go},  // the extension may stand anywhere
        {"clip.AVI", RenameCheck::Go},
        {"x.jpeg", RenameCheck::Go},
        {"../other/x.jpg", RenameCheck::NotAName},
        {"/tmp/x.jpg", RenameCheck::NotAName},
        {"sub/x.bmp", RenameCheck::NotAName},
    };
    // An empty reply, or the current name in other letter case, changes nothing. A reply with no
    // .jpg, .jpeg, .bmp or .avi in it needs an extension, and a reply containing a slash is not a
    // name.
    for (const auto& c : cases)
        EXPECT_EQ(checkRename("/pics/", "cam01.jpg", c.reply), c.check) << c.reply;
}

TEST(ViewerFileOps, OwnPropertiesShowNameSizeTimePermissionsAndPictureSize)
{
    QTemporaryDir dir;
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.path() + "/snap.bmp";
    // The 16 x 16 24-bit BMP is 54 header bytes plus 16 rows of 48 bytes, 822 bytes in all, which
    // is what lines[2] expects.
    ASSERT_TRUE(platform::writeBmp24(image, path, platform::FileWrite::Replace));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const QList<PropertyLine> lines = filePropertyLines(path);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].value, "snap.bmp");
    EXPECT_EQ(lines[1].value, dir.path());
    EXPECT_EQ(lines[2].value, "822 bytes");
    // The time line is checked only for its 19-character length, not for its value.
    EXPECT_EQ(lines[3].value.size(), 19);
    // ReadOwner | WriteOwner | ReadGroup is shown as rw-r-----.
    EXPECT_EQ(lines[4].value, "rw-r-----");
    EXPECT_EQ(lines[5].label, "Picture size");
    EXPECT_EQ(lines[5].value, "16 x 16");

    QFile text(dir.path() + "/notes.txt");
    text.open(QIODevice::WriteOnly);
    text.write("hello");
    text.close();
    // A file that is not a picture gets no picture-size line, so it has five lines.
    EXPECT_EQ(filePropertyLines(dir.path() + "/notes.txt").size(), 5);
}
