/*
 * Tests the viewer's display helpers. They cover the size line, the editor caption, the
 * folder-failure boxes, the control changes applied for each kind of file, the letterboxed picture
 * rectangle, and the memory and file-size checks that readPicture makes before decoding. Most
 * tests pass tables of inputs to a free function and compare its result. The last two write real
 * files into a temporary folder and read them back through readPicture, whose PictureRead holds
 * either the picture or an error text.
 */
#include "viewer/PictureReader.h"
#include "viewer/ViewerDisplay.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

TEST(ViewerDisplay, SizeLineCountsWholeKilobytesPlusOne)
{
    // The kilobyte count is the whole number of 1024-byte units plus one. So 1023 bytes gives 0 +
    // 1 = 1, 1024 gives 2, and 5,000,000,000 gives 4,882,812 + 1 = 4,882,813, which needs the
    // 64-bit byte count.
    struct Case {
        int w, h;
        qint64 bytes;
        const char* line;
    };
    const Case cases[] = {
        {16, 16, 822, "16 x 16 - 1KB"},
        {640, 480, 1024, "640 x 480 - 2KB"},
        {1, 1, 0, "1 x 1 - 1KB"},
        {1, 1, 1023, "1 x 1 - 1KB"},
        {1, 1, 2048, "1 x 1 - 3KB"},
        {4000, 3000, 5'000'000'000LL, "4000 x 3000 - 4882813KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeLineText(c.w, c.h, c.bytes), c.line);
}

TEST(ViewerDisplay, VideosAreNamesEndingInAviInAnyCase)
{
    // Only a ".avi" ending counts, in any letter case. The bare ".avi" passes, while "avi" without
    // the dot and "a.avi.jpg" fail.
    for (const char* name : {"a.avi", "A.AVI", "x.Avi", ".avi"})
        EXPECT_TRUE(isVideoFile(name)) << name;
    for (const char* name : {"avi", "a.avi.jpg", "a.jpg", "aavi", ""})
        EXPECT_FALSE(isVideoFile(name)) << name;
}

TEST(ViewerDisplay, EditorCaptionStripsAnExtensionOnlyWhenThereIsOne)
{
    // The caption is "User Editor " plus the file name with only its last extension dropped. A
    // name whose only dot comes first, like ".hidden", is kept whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/gimp", "User Editor gimp"},
        {"/opt/paint/editor.exe", "User Editor editor"},
        {"/home/me/my.paint.sh", "User Editor my.paint"},
        {"/home/me/.hidden", "User Editor .hidden"},
        {"kolourpaint", "User Editor kolourpaint"},
    };
    for (const auto& [path, caption] : cases)
        EXPECT_EQ(editorCaption(path), caption) << path;
}

TEST(ViewerDisplay, FolderWithSlashEndsInExactlyOne)
{
    // A slash is added only when one is missing, so the root stays "/".
    EXPECT_EQ(folderWithSlash("/a/b"), "/a/b/");
    EXPECT_EQ(folderWithSlash("/a/b/"), "/a/b/");
    EXPECT_EQ(folderWithSlash("/"), "/");
}

namespace {

// The last change a set makes to a control (a later row wins, as in the window).
std::map<std::string, ControlChange> finalChanges(ButtonSet set)
{
    // Folds the list a set returns into one entry per control name, applied row by row in order.
    std::map<std::string, ControlChange> out;
    for (const ControlChange& c : buttonSetChanges(set)) {
        ControlChange& kept = out.try_emplace(c.name, ControlChange{c.name}).first->second;
        // A Leave in a later row keeps what an earlier row set; only On or Off overwrites it.
        if (c.enabled != Switch::Leave)
            kept.enabled = c.enabled;
        if (c.visible != Switch::Leave)
            kept.visible = c.visible;
    }
    return out;
}

}  // namespace

TEST(ViewerDisplay, ButtonSetsPerFileKind)
{
    using S = Switch;
    struct Row {
        const char* control;
        // Each pair is the final {enabled, visible} a set leaves on the control, where Leave means
        // the set does not change it. Controls not named in these rows are not checked.
        S picture[2], nothing[2], video[2], slide[2];  // {enabled, visible}
    };
    const S L = S::Leave, On = S::On, Off = S::Off;
    const Row rows[] = {
        {"StyledButton2_0", {On, L}, {Off, L}, {Off, L}, {Off, L}},
        {"CmdPrint", {On, L}, {Off, L}, {Off, L}, {Off, L}},
        {"cmdIrfan", {On, L}, {Off, L}, {On, L}, {Off, L}},
        {"cmdMPstart", {Off, L}, {Off, L}, {On, L}, {Off, L}},
        {"cmdGray", {On, L}, {Off, L}, {Off, L}, {Off, L}},
        {"cmsSave2", {On, L}, {Off, L}, {Off, L}, {Off, L}},
        {"cmdMediaPlayer", {Off, L}, {Off, L}, {On, L}, {Off, L}},
        {"cmdMPstop", {Off, L}, {Off, L}, {On, L}, {Off, L}},
        {"cmdMPpauze", {Off, L}, {L, L}, {Off, L}, {Off, L}},
        {"cmdMPbegin", {Off, L}, {Off, L}, {Off, L}, {Off, L}},
        {"PicMovie", {L, Off}, {L, L}, {L, On}, {L, L}},
        {"FrmBlend", {L, L}, {L, Off}, {L, Off}, {L, Off}},
        {"cmdSlide", {On, L}, {Off, L}, {Off, L}, {L, L}},
        {"cmdZoom", {On, L}, {Off, L}, {Off, L}, {Off, L}},
        {"cmdZarn", {On, L}, {Off, L}, {Off, L}, {L, L}},
        {"tmrVideoStatus", {Off, L}, {L, L}, {L, L}, {L, L}},
        {"tmrPosition", {Off, L}, {On, L}, {On, L}, {L, L}},
        {"scrlMovie", {Off, Off}, {L, On}, {L, On}, {L, L}},
        {"opt_folders_4", {L, L}, {L, L}, {L, L}, {Off, L}},
        {"StyledButton1_0", {L, L}, {L, L}, {L, L}, {Off, L}},
        {"File1", {L, L}, {L, L}, {L, L}, {Off, L}},
        {"cmdDocs", {L, L}, {L, L}, {L, L}, {Off, L}},
    };
    const std::pair<ButtonSet, int> sets[] = {
        {ButtonSet::Picture, 0}, {ButtonSet::Nothing, 1}, {ButtonSet::Video, 2}, {ButtonSet::Slide, 3}};
    for (const auto& [set, column] : sets) {
        const auto changes = finalChanges(set);
        for (const Row& row : rows) {
            // Picks the column of the row that belongs to the set being tested.
            const S* want = column == 0 ? row.picture : column == 1 ? row.nothing : column == 2 ? row.video : row.slide;
            const auto it = changes.find(row.control);
            // A control that a set never names counts as Leave for both fields, the same as one
            // named only with Leave.
            const S enabled = it == changes.end() ? S::Leave : it->second.enabled;
            const S visible = it == changes.end() ? S::Leave : it->second.visible;
            EXPECT_EQ(enabled, want[0]) << row.control << " in set " << column;
            EXPECT_EQ(visible, want[1]) << row.control << " in set " << column;
        }
    }
    EXPECT_EQ(buttonSetForFile("clip.AVI"), ButtonSet::Video);
    EXPECT_EQ(buttonSetForFile("snap.jpg"), ButtonSet::Picture);
    EXPECT_EQ(buttonSetOfKeuze(1), ButtonSet::Picture);
    EXPECT_EQ(buttonSetOfKeuze(2), ButtonSet::Video);
    EXPECT_EQ(buttonSetOfKeuze(3), ButtonSet::Nothing);
    EXPECT_EQ(buttonSetOfKeuze(0), ButtonSet::Nothing);
    // After a slide show the browsing controls come back on over the picture set.
    const auto after = finalChanges(ButtonSet::AfterSlide);
    // AfterSlide must switch on File1 and cmdGray, both of which the Slide set turns Off.
    EXPECT_EQ(after.at("File1").enabled, S::On);
    EXPECT_EQ(after.at("cmdGray").enabled, S::On);
}

TEST(ViewerDisplay, FolderFailuresInformAskOnTheSecondAndInformAgain)
{
    // Only a count of 2 asks whether to fix the problem; counts of 1, 3 and 9 just inform.
    EXPECT_EQ(folderFailureBox(1), FolderFailureBox::Information);
    EXPECT_EQ(folderFailureBox(2), FolderFailureBox::FixItQuestion);
    EXPECT_EQ(folderFailureBox(3), FolderFailureBox::Information);
    EXPECT_EQ(folderFailureBox(9), FolderFailureBox::Information);

    // Both texts take the folder's label as given, ampersand included, and both share the title
    // that carries the error number.
    const BoxTexts info = folderFailureTexts(FolderFailureBox::Information, "&Snapshots", 76);
    EXPECT_EQ(info.title, "Could not access folder, err:76");
    EXPECT_EQ(info.text, "Could not change to the &Snapshots. Please define the correct path using Setup-button "
                         "in main screen.\nOr reset Tolvex by deleting the file TOLVEX.INI");
    const BoxTexts ask = folderFailureTexts(FolderFailureBox::FixItQuestion, "Videos", 76);
    EXPECT_EQ(ask.text, "Could not change to the Videos\nDo you want me to try to fix the problem?");
    EXPECT_EQ(ask.title, info.title);
}

TEST(ViewerDisplay, SaveModeChoosesTheFoldersTheViewerOpensOn)
{
    const struct {
        int saveMode, motionRecordMode;
        std::vector<int> kinds;
    } cases[] = {
        {0, 0, {}}, {1, 0, {1}}, {2, 0, {3}}, {3, 0, {2}}, {3, 1, {2, 4}}, {0, 1, {4}},
    };
    // Save mode 0 yields no kind, 1 yields kind 1, 2 yields kind 3 and 3 yields kind 2. A
    // motionRecordMode of 1 appends kind 4 to whatever the mode gives.
    for (const auto& c : cases)
        EXPECT_EQ(folderKindsForSaveMode(c.saveMode, c.motionRecordMode), c.kinds) << c.saveMode;
}

TEST(ViewerDisplay, PicturesKeepTheirProportionsInTheirBox)
{
    // The picture is scaled by the smaller of the two box-to-picture ratios and centred, with the
    // offset truncated. For example, 480 x 640 scales by 300/640 to 225 x 300, and (400 - 225) / 2
    // = 87.5 becomes 87.
    const QRect box(0, 0, 400, 300);
    const struct {
        QSize picture;
        QRect shown;
    } cases[] = {
        {{640, 480}, {0, 0, 400, 300}},     // 4:3 fills the box
        {{480, 640}, {87, 0, 225, 300}},    // portrait: bars left and right
        {{1280, 720}, {0, 37, 400, 225}},   // 16:9: bars above and below
        {{8000, 6000}, {0, 0, 400, 300}},
        {{16, 16}, {50, 0, 300, 300}},      // small pictures grow to fit
        {{4000, 1}, {0, 149, 400, 1}},      // never thinner than a pixel
    };
    // The 4000 x 1 picture would be 0.1 pixels high. It is kept at 1 pixel and centred at (300 -
    // 1) / 2 = 149.5, which is truncated to 149.
    for (const auto& c : cases)
        EXPECT_EQ(letterboxRect(c.picture, box), c.shown) << c.picture.width() << "x" << c.picture.height();
    EXPECT_TRUE(letterboxRect({}, box).isEmpty());
    // The box's own origin is added to the result.
    EXPECT_EQ(letterboxRect({640, 480}, {10, 20, 400, 300}), QRect(10, 20, 400, 300));
}

TEST(ViewerDisplay, PicturesAreReadWholeUpToAQuarterOfTheMachinesMemory)
{
    const qint64 mb = 1024 * 1024;
    // The limit is a quarter of the given memory but never below 256 MB. Both 0 and 512 MB (a
    // quarter of which is 128 MB) give 256 MB.
    EXPECT_EQ(pictureByteLimit(0), 256 * mb);
    EXPECT_EQ(pictureByteLimit(512 * mb), 256 * mb);
    EXPECT_EQ(pictureByteLimit(16 * 1024 * mb), 4 * 1024 * mb);
    // 9000 x 8000 is 72,000,000 pixels, which would fit in 268,435,456 bytes at three bytes each.
    // Its refusal shows the estimate counts more than three bytes per pixel.
    EXPECT_TRUE(pictureFits({8000, 6000}, 256 * mb));
    EXPECT_FALSE(pictureFits({9000, 8000}, 256 * mb));
    EXPECT_FALSE(pictureFits({}, 256 * mb));
    // 100000 x 100000 is 10^10 pixels, more than a 32-bit product can hold, and it must still be
    // refused under the 4 GB limit.
    EXPECT_FALSE(pictureFits({100000, 100000}, pictureByteLimit(16 * 1024 * mb)));
}

// A picture whose header claims more pixels than its file can hold is refused from
// the header, before any decoding: at once and without the memory of the size.
TEST(ViewerDisplay, APictureClaimingMorePixelsThanItsFileHoldsIsRefusedBeforeDecoding)
{
    // For JPEG the count is (width / 8) x (height / 8) / 8, so 20000 x 20000 needs 781,250 bytes.
    // PNG uses 20000 * 2501 / 1032. BMP and an empty size give 0, so they are never refused on
    // file size.
    EXPECT_EQ(leastFileBytes("jpeg", {20000, 20000}), 2500 * 2500 / 8);
    EXPECT_EQ(leastFileBytes("jpeg", {8000, 6000}), 1000 * 750 / 8);
    EXPECT_EQ(leastFileBytes("png", {20000, 20000}), 20000 * 2501 / 1032);
    EXPECT_EQ(leastFileBytes("bmp", {20000, 20000}), 0);
    EXPECT_EQ(leastFileBytes("jpeg", {}), 0);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(0xff336699);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&buffer, "JPEG"));
    const QString honest = dir.filePath("honest.jpg");
    QFile out(honest);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size());
    out.close();
    // The unaltered 16 x 16 JPEG decodes at the default limit.
    EXPECT_EQ(readPicture(honest).picture.size(), QSize(16, 16));

    // The frame header (SOF0, FF C0) made to claim 20000 x 20000.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    // In the SOF0 segment, the marker takes two bytes, the length two and the precision one.
    // Offsets 5-6 then hold the height and 7-8 the width, each big-endian, and both are set to
    // 20000.
    for (int i : {5, 7}) {
        jpeg[sof + i] = char(20000 >> 8);
        jpeg[sof + i + 1] = char(20000 & 0xff);
    }
    const QString crafted = dir.filePath("crafted.jpg");
    QFile bad(crafted);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly) && bad.write(jpeg) == jpeg.size());
    bad.close();
    // A limit that would hold the size: only the file's own size refuses it.
    const PictureRead read = readPicture(crafted, qint64(64) * 1024 * 1024 * 1024);
    EXPECT_TRUE(read.picture.isNull());
    // The file holds only a 16 x 16 JPEG, far below the 781,250 bytes that 20000 x 20000 requires.
    EXPECT_EQ(read.error, "the file is too small for the 20000 x 20000 pixels it claims");
}

// A file that is there but may not be read says so; a missing one says that.
TEST(ViewerDisplay, AnUnreadablePictureGivesTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString locked = dir.filePath("locked.jpg");
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(0xff336699);
    ASSERT_TRUE(small.save(locked, "JPEG"));
    // Only the owner's write bit is left, so the owner cannot read the file. A process that reads
    // it anyway, as root can, makes the check meaningless, so the test is skipped.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    if (QFile(locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "run with rights that read every file";
    // The error is the system's own text, and unreadablePictureText puts the viewer's prefix in
    // front of it.
    EXPECT_EQ(readPicture(locked).error, "Permission denied");
    EXPECT_EQ(unreadablePictureText(readPicture(locked).error), "Cannot show this picture: Permission denied");
    EXPECT_EQ(readPicture(dir.filePath("gone.jpg")).error, "No such file or directory");
}
