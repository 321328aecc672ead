/*
 * Drives the viewer's file commands (delete, rename, delete all, properties, refresh and open
 * folder) through the index passed to StyledButton1_Click, along with the file list's key and
 * mouse handlers. Each test builds a Files fixture: three 16 x 16 bitmaps in the snapshot folder,
 * an ini file holding the delete-confirmation setting, and the middle file selected. The prompt,
 * shell and session fakes record every message box, started program and per-run flag, and the
 * tests check those records against the files left on disk. The tables loop over a fresh fixture
 * for each row, so no case sees another case's files or answers.
 */
#include "ViewerHarness.h"
#include "core/MouseButtonCodes.h"
#include "buttons/VirtualKeys.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

// Three pictures; the middle one is selected and shown.
struct Files : ViewerHarness {
    frmViewer& v;
    // v is bound to what openWithPictures returns, so the pictures and the ini file are on disk
    // before the viewer opens and reads its folder.
    Files() : v(openWithPictures()) { select("b.bmp"); }
    frmViewer& openWithPictures()
    {
        bmp(s.PicturePath, "a.bmp", 16, 16, 0xffff0000);
        bmp(s.PicturePath, "b.bmp", 16, 16, 0xff00ff00);
        bmp(s.PicturePath, "c.bmp", 16, 16, 0xff0000ff);
        // The ini file is written with -1 as the value under its section, so rows that change the
        // setting can be checked against its second line.
        box.writeFile("Tolvex.ini", "[NoConfirmDelete]\r\n-1 \r\n");
        return open();
    }
    bool has(const QString& name) const { return QFileInfo::exists(s.PicturePath + "/" + name); }
    // Gives the kinds of the boxes shown so far, in order, which tells which questions were asked.
    QStringList kinds() const
    {
        QStringList k;
        for (const auto& b : prompts.boxes)
            k.append(b.kind);
        return k;
    }
};

}  // namespace

TEST(frmViewerFiles, DeleteAsksAsNoConfirmDeleteSays)
{
    const struct {
        int noConfirm;
        bool askedBefore;
        QList<bool> yesNo;
        QList<BoxAnswer> turnOff;
        bool deleted;
        QStringList boxes;
        int noConfirmAfter;
        const char* iniValue;  // "" when the file is not written
    } cases[] = {
        {0, false, {true}, {}, true, {"yesNo"}, 0, ""},
        {0, false, {false}, {}, false, {"yesNo"}, 0, ""},
        {1, false, {}, {}, true, {}, 1, ""},
        {-1, false, {true}, {BoxAnswer::Yes}, true, {"yesNo", "yesNoCancel"}, 1, " 1 "},
        {-1, false, {true}, {BoxAnswer::No}, true, {"yesNo", "yesNoCancel"}, 0, " 0 "},
        {-1, false, {false}, {BoxAnswer::Cancel}, false, {"yesNo", "yesNoCancel"}, -1, "-1 "},
        {-1, false, {false}, {BoxAnswer::Yes}, false, {"yesNo", "yesNoCancel"}, 1, " 1 "},
        {-1, true, {true}, {}, true, {"yesNo"}, -1, ""},
    };
    // Row by row: 0 asks only whether to delete and 1 deletes without asking. With -1, a second
    // three-way question follows on whether to turn the confirmation off. Yes stores 1 and No
    // stores 0, both in the setting and in the ini file. Cancel keeps -1. The turn-off question
    // comes even when deleting was refused, and it is left out when it was already asked in this
    // run.
    for (const auto& c : cases) {
        Files h;
        // The setting is set after the viewer has opened, so the value the viewer read from the
        // ini file at start does not decide the row.
        h.s.NoConfirmDelete = static_cast<int16_t>(c.noConfirm);
        h.session.deleteQuestionAsked = c.askedBefore;
        h.prompts.yesNoAnswers = c.yesNo;
        h.prompts.threeWayAnswers = c.turnOff;
        // Rows whose ini value is empty expect the file to stay byte for byte as it was read here.
        const QByteArray iniBefore = h.box.readFile("Tolvex.ini");
        h.v.StyledButton1_Click(0);
        EXPECT_EQ(h.has("b.bmp"), !c.deleted) << c.noConfirm;
        EXPECT_EQ(h.kinds(), c.boxes) << c.noConfirm;
        // Both arms of the conditional give noConfirmAfter, so the setting is expected to end as
        // the row's value.
        EXPECT_EQ(h.s.NoConfirmDelete, c.noConfirm == c.noConfirmAfter ? c.noConfirm : c.noConfirmAfter);
        if (*c.iniValue)
            EXPECT_EQ(h.box.readFile("Tolvex.ini").split('\n').value(1).trimmed(), QByteArray(c.iniValue).trimmed());
        else
            EXPECT_EQ(h.box.readFile("Tolvex.ini"), iniBefore);
        // Asking with -1 marks the question as asked for the session, whatever the answers were.
        EXPECT_EQ(h.session.deleteQuestionAsked, c.askedBefore || c.noConfirm == -1);
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(h.prompts.boxes[0].text, "Are you sure to delete b.bmp?");
            EXPECT_EQ(h.prompts.boxes[0].title, "Delete");
        }
        if (c.boxes.size() > 1) {
            EXPECT_EQ(h.prompts.boxes[1].text, "Do you want turn off the Delete confirmation-dialog?");
            EXPECT_EQ(h.prompts.boxes[1].title, "Confirmation on Delete");
        }
    }
}

TEST(frmViewerFiles, TheTurnOffQuestionComesOncePerRun)
{
    Files h;
    // The first delete is refused and the turn-off question is cancelled. The second delete is
    // refused as well, and because the turn-off question was already asked in this run it is not
    // shown again.
    h.prompts.yesNoAnswers = {false, false};
    h.prompts.threeWayAnswers = {BoxAnswer::Cancel};
    h.v.StyledButton1_Click(0);
    h.v.StyledButton1_Click(0);
    // The second click shows only the yes/no box, so the list of kinds is three long and not four.
    EXPECT_EQ(h.kinds(), QStringList({"yesNo", "yesNoCancel", "yesNo"}));
}

TEST(frmViewerFiles, AfterADeletionTheNextFileIsShown)
{
    Files h;
    h.s.NoConfirmDelete = 1;
    h.v.StyledButton1_Click(0);
    // Deleting b.bmp moves the selection to the file that now stands at its place, c.bmp, and
    // shows it.
    EXPECT_EQ(h.listed(), QStringList({"a.bmp", "c.bmp"}));
    EXPECT_EQ(child<platform::FileListBox>(h.v, "File1")->FileName(), "c.bmp");
    EXPECT_EQ(h.v.frameCaption(), h.s.PicturePath + "/c.bmp");
    EXPECT_EQ(child<PictureBox>(h.v, "Image1")->picture().pixel(0, 0), 0xff0000ffu);
}

TEST(frmViewerFiles, DeletingTheLastFileLeavesNothingShown)
{
    Files h;
    h.s.NoConfirmDelete = 1;
    h.select("c.bmp");
    h.v.StyledButton1_Click(0);
    // When the last listed file is deleted there is no next file, so the selection becomes -1 and
    // every picture-dependent control is cleared or disabled.
    EXPECT_EQ(child<platform::FileListBox>(h.v, "File1")->ListIndex(), -1);
    EXPECT_EQ(h.v.frameCaption(), "");
    EXPECT_TRUE(child<PictureBox>(h.v, "Image1")->isEmpty());
    EXPECT_TRUE(child<PictureBox>(h.v, "picResult")->isEmpty());
    EXPECT_EQ(child<QLabel>(h.v, "lblPicSize")->text(), "");
    for (const char* name : {"cmsSave2", "CmdPrint", "cmdGray", "cmdSave", "cmdZoom"})
        EXPECT_FALSE(h.enabled(name)) << name;
}

TEST(frmViewerFiles, RenamingTheShownFileMovesItsCaptionAndProperties)
{
    Files h;
    h.prompts.inputAnswers = {"renamed.bmp"};
    // Index 1 renames through an input box, and the answer is queued here.
    h.v.StyledButton1_Click(1);
    const QString renamed = h.s.PicturePath + "/renamed.bmp";
    EXPECT_EQ(h.v.frameCaption(), renamed);
    EXPECT_EQ(child<platform::FileListBox>(h.v, "File1")->FileName(), "renamed.bmp");
    h.v.mnuProps_Click();
    ASSERT_FALSE(h.shell.propertiesShown.isEmpty());
    EXPECT_EQ(h.shell.propertiesShown.back(), renamed);
}

TEST(frmViewerFiles, DeleteAndRenameNeedASelection)
{
    Files h;
    // A list index of -1 means nothing is selected, so both delete and rename only show the same
    // reminder.
    child<platform::FileListBox>(h.v, "File1")->setListIndex(-1);
    h.v.StyledButton1_Click(0);
    h.v.StyledButton1_Click(1);
    ASSERT_EQ(h.prompts.boxes.size(), 2);
    for (const auto& b : h.prompts.boxes) {
        EXPECT_EQ(b.text, "Please select a file first");
        EXPECT_EQ(b.title, "Viewer");
    }
}

TEST(frmViewerFiles, AFailedDeletionSaysSoAndLeavesTheList)
{
    Files h;
    h.s.NoConfirmDelete = 1;
    // The file is removed on disk while the list still holds it, so the viewer's delete fails. The
    // list and the shown picture are then expected to stay as they were.
    QFile::remove(h.s.PicturePath + "/b.bmp");  // gone behind the list's back
    h.v.StyledButton1_Click(0);
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    EXPECT_EQ(h.prompts.boxes[0].text, "Could not delete file.");
    EXPECT_EQ(h.prompts.boxes[0].title, "Delete error nr53");
    EXPECT_EQ(h.listed(), QStringList({"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_FALSE(child<PictureBox>(h.v, "Image1")->isEmpty());
}

TEST(frmViewerFiles, TheDeleteKeyNeverAsks)
{
    Files h;
    h.s.NoConfirmDelete = 0;
    // The Delete key on the list deletes at once, even with the setting at 0, which would make the
    // button ask.
    QTest::keyClick(child<platform::FileListBox>(h.v, "File1"), Qt::Key_Delete);
    EXPECT_FALSE(h.has("b.bmp"));
    EXPECT_TRUE(h.prompts.boxes.isEmpty());
    EXPECT_EQ(child<platform::FileListBox>(h.v, "File1")->FileName(), "c.bmp");
    EXPECT_EQ(h.v.frameCaption(), h.s.PicturePath + "/c.bmp");

    child<platform::FileListBox>(h.v, "File1")->setListIndex(-1);
    // Calling the handler directly with nothing selected, and then with a key other than Delete,
    // must change nothing and show no box.
    h.v.File1_KeyUp(buttons::kKeyDelete, 0);  // nothing selected: nothing happens
    h.v.File1_KeyUp(45, 0);  // another key
    EXPECT_EQ(h.listed(), QStringList({"a.bmp", "c.bmp"}));
    EXPECT_TRUE(h.prompts.boxes.isEmpty());
}

TEST(frmViewerFiles, FileOperationsWorkInTheFolderTheListShows)
{
    Files h;
    const QString other = h.box.programFolder() + "/Other";
    QDir().mkpath(other);
    ViewerHarness::bmp(other, "b.bmp");
    // Only the file list is pointed at the other folder. Delete and open-folder must follow the
    // list's path, not the snapshot folder.
    child<platform::FileListBox>(h.v, "File1")->setPath(other);  // the folder list still shows the snapshots
    h.select("b.bmp");
    h.s.NoConfirmDelete = 1;
    h.v.StyledButton1_Click(0);
    EXPECT_FALSE(QFileInfo::exists(other + "/b.bmp"));
    EXPECT_TRUE(h.has("b.bmp"));
    // Index 5 opens the list's folder in the file manager as a local-file URL.
    h.v.StyledButton1_Click(5);
    ASSERT_EQ(h.shell.openedUrls.size(), 1);
    EXPECT_EQ(h.shell.openedUrls[0], QUrl::fromLocalFile(other));
}

TEST(frmViewerFiles, DeleteAllDeletesTheListedFilesOfTheKind)
{
    Files h;
    // Only some names count as pictures here. After deleting, .JPG and the three bmp files are
    // gone, but the .jpeg and .avi files stay listed. The hidden file, the text file and the
    // folder named like a picture are never touched.
    ViewerHarness::bmp(h.s.PicturePath, "d.JPG");
    ViewerHarness::bmp(h.s.PicturePath, "e.jpeg");
    ViewerHarness::file(h.s.PicturePath, "clip.avi");
    ViewerHarness::file(h.s.PicturePath, ".hidden.bmp");
    ViewerHarness::file(h.s.PicturePath, "notes.txt");
    QDir(h.s.PicturePath).mkdir("folder.jpg");
    child<platform::FileListBox>(h.v, "File1")->Refresh();
    h.select("a.bmp");
    h.prompts.yesNoAnswers = {true};
    h.v.StyledButton1_Click(2);
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    EXPECT_EQ(h.prompts.boxes[0].text, "Are you sure to delete all picture files?");
    EXPECT_EQ(h.prompts.boxes[0].title, "Delete all");
    // "Delete all" deletes the kind of the selected file, and a.bmp makes that pictures. The list
    // is re-read afterwards and nothing is shown.
    EXPECT_EQ(h.listed(), QStringList({"clip.avi", "e.jpeg"}));
    EXPECT_TRUE(h.has(".hidden.bmp"));
    EXPECT_TRUE(h.has("notes.txt"));
    EXPECT_TRUE(QFileInfo(h.s.PicturePath + "/folder.jpg").isDir());
    EXPECT_EQ(h.v.frameCaption(), "");
    EXPECT_TRUE(child<PictureBox>(h.v, "Image1")->isEmpty());
}

TEST(frmViewerFiles, DeleteAllMoviesWithoutVideosIsReportedAndNoDeletesNothing)
{
    Files h;
    ViewerHarness::file(h.s.PicturePath, "clip.AVI");
    child<platform::FileListBox>(h.v, "File1")->Refresh();
    h.select("clip.AVI");
    h.prompts.yesNoAnswers = {false};
    // With a movie selected the question names movies, and answering No keeps all four listed
    // files.
    h.v.StyledButton1_Click(2);
    EXPECT_EQ(h.prompts.boxes[0].text, "Are you sure to delete all movie files?");
    EXPECT_EQ(h.listed().size(), 4);

    QFile::remove(h.s.PicturePath + "/clip.AVI");  // the list still shows it
    h.select("clip.AVI");
    h.prompts.yesNoAnswers = {true};
    // On the second try the clip is already gone, so the third box reports the failure with the
    // file's name and the list is re-read, leaving the three bitmaps.
    h.v.StyledButton1_Click(2);
    ASSERT_EQ(h.prompts.boxes.size(), 3);
    EXPECT_EQ(h.prompts.boxes[2].text, "Could not delete all files.\nclip.AVI");
    EXPECT_EQ(h.prompts.boxes[2].title, "Delete error nr53");
    EXPECT_EQ(h.listed(), QStringList({"a.bmp", "b.bmp", "c.bmp"}));
}

TEST(frmViewerFiles, RenameAnswers)
{
    const struct {
        const char* reply;
        QStringList after;
        const char* text;  // the box shown after the input box, "" for none
        const char* title;
    } cases[] = {
        {"  new.jpg  ", {"a.bmp", "c.bmp", "new.jpg"}, "", ""},
        {"", {"a.bmp", "b.bmp", "c.bmp"}, "", ""},
        {"B.BMP", {"a.bmp", "b.bmp", "c.bmp"}, "", ""},
        {"holiday", {"a.bmp", "b.bmp", "c.bmp"}, "Please enter the filename with the extension (.jpg, .bmp, .avi)", ""},
        {"x.jpg.old", {"a.bmp", "c.bmp", "x.jpg.old"}, "", ""},
        {"c.bmp", {"a.bmp", "b.bmp", "c.bmp"},
         "File already exists. Could not rename file. Please choose another name.", "Rename error 58-0"},
        {"C.bmp", {"a.bmp", "C.bmp", "c.bmp"}, "", ""},  // another file here
        {"../b.bmp", {"a.bmp", "b.bmp", "c.bmp"}, "A file name cannot contain \"/\". Please choose another name.",
         "Rename"},
    };
    for (const auto& c : cases) {
        Files h;
        // Each row answers the rename input box for b.bmp. Surrounding spaces are trimmed. An
        // empty answer and a case-only change of the same name do nothing and show no box. A name
        // without an extension gets a hint. A clash with an existing name is refused. A name
        // differing only in case is a new file, and a slash is refused.
        h.prompts.inputAnswers = {c.reply};
        h.v.StyledButton1_Click(1);
        ASSERT_GE(h.prompts.boxes.size(), 1);
        EXPECT_EQ(h.prompts.boxes[0].kind, "input");
        EXPECT_EQ(h.prompts.boxes[0].text, "Please enter the new filename (include .jpg, .bmp,...)");
        EXPECT_EQ(h.prompts.boxes[0].title, "Rename");
        EXPECT_EQ(h.prompts.boxes[0].defaultText, "b.bmp");
        // The folder is read straight from disk and sorted, and the wanted list is sorted too, so
        // the order of the row does not matter.
        QStringList after = QDir(h.s.PicturePath).entryList(QDir::Files);
        std::sort(after.begin(), after.end());
        QStringList want = c.after;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(after, want) << c.reply;
        EXPECT_EQ(h.prompts.boxes.size(), *c.text ? 2 : 1) << c.reply;
        if (*c.text) {
            EXPECT_EQ(h.prompts.boxes[1].text, c.text);
            EXPECT_EQ(h.prompts.boxes[1].title, c.title);
        }
        // The new name must land in the snapshot folder, so nothing may appear in the program
        // folder under the old name.
        EXPECT_FALSE(QFileInfo::exists(h.box.programFolder() + "/b.bmp"));
    }
}

TEST(frmViewerFiles, PropertiesFromTheFileManagerOrOurOwnDialog)
{
    Files h;
    // Index 3 first asks the shell fake for the file manager's properties; when that succeeds no
    // own dialog is created.
    h.v.StyledButton1_Click(3);
    EXPECT_EQ(h.shell.propertiesShown, QStringList({h.s.PicturePath + "/b.bmp"}));
    EXPECT_EQ(child<platform::FileListBox>(h.v, "File1")->FileName(), "b.bmp");
    EXPECT_EQ(h.v.findChild<QDialog*>("FileProperties"), nullptr);

    // With the shell refusing, the viewer opens its own properties dialog.
    h.shell.propertiesResult = false;
    h.v.mnuProps_Click();
    auto* dialog = h.v.findChild<QDialog*>("FileProperties");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // A 16 x 16 24-bit bitmap takes 54 header bytes plus 16 * 16 * 3 = 768 pixel bytes, which
    // makes 822.
    EXPECT_EQ(dialog->findChild<QLabel*>("property_Size")->text(), "822 bytes");
    EXPECT_EQ(dialog->findChild<QLabel*>("property_Picture size")->text(), "16 x 16");
}

TEST(frmViewerFiles, RefreshRereadsAndShowsTheFirstFile)
{
    Files h;
    ViewerHarness::bmp(h.s.PicturePath, "0new.bmp", 16, 16, 0xff123456);
    // Index 4 re-reads the folder and selects index 0. "0new.bmp" sorts before a.bmp, so it
    // becomes the first file shown.
    h.v.StyledButton1_Click(4);
    EXPECT_EQ(h.listed().first(), "0new.bmp");
    EXPECT_EQ(child<platform::FileListBox>(h.v, "File1")->ListIndex(), 0);
    EXPECT_EQ(h.v.frameCaption(), h.s.PicturePath + "/0new.bmp");

    // The menu's refresh behaves the same and picks up an even earlier name.
    ViewerHarness::bmp(h.s.PicturePath, "00newer.bmp");
    h.v.menurefresh_Click();
    EXPECT_EQ(child<platform::FileListBox>(h.v, "File1")->FileName(), "00newer.bmp");
}

TEST(frmViewerFiles, AnOperationFirstClosesAVideo)
{
    Files h;
    ViewerHarness::file(h.s.PicturePath, "clip.avi");
    child<platform::FileListBox>(h.v, "File1")->Refresh();
    h.select("clip.avi");
    ASSERT_TRUE(h.enabled("cmdMPstart"));
    // Any file command first stops the playing clip, so both player buttons end disabled.
    h.v.StyledButton1_Click(4);
    EXPECT_FALSE(h.enabled("cmdMPstart"));
    EXPECT_FALSE(h.enabled("cmdMPstop"));
}

TEST(frmViewerFiles, FileListMenuFollowsTheSelection)
{
    const struct {
        const char* select;
        bool player, paint, irfan;
    } cases[] = {{"clip.AVI", true, false, true}, {"a.bmp", false, true, true}, {"", false, false, false}};
    for (const auto& c : cases) {
        Files h;
        ViewerHarness::file(h.s.PicturePath, "clip.AVI");
        child<QAction>(h.v, "mnuOpenIrfan")->setVisible(true);  // as when IrfanView was found
        child<platform::FileListBox>(h.v, "File1")->Refresh();
        h.select(c.select);
        // The left button only updates the menu items; the menu itself stays hidden.
        h.v.File1_MouseDown(buttons::kMouseLeft, 0, 0, 0);
        EXPECT_EQ(child<QAction>(h.v, "mnuMediaPlayer")->isEnabled(), c.player) << c.select;
        EXPECT_EQ(child<QAction>(h.v, "mnuOpenPaint")->isEnabled(), c.paint) << c.select;
        EXPECT_EQ(child<QAction>(h.v, "mnuOpenIrfan")->isEnabled(), c.irfan) << c.select;
        EXPECT_FALSE(child<QMenu>(h.v, "menu")->isVisible());
    }
}

TEST(frmViewerFiles, TheRightButtonOpensThePopUpMenus)
{
    Files h;
    h.v.show();
    // The right button on the list pops up "menu", and on the picture it pops up "menu2"; the left
    // button on the picture shows nothing.
    h.v.File1_MouseDown(buttons::kMouseRight, 0, 0, 0);
    EXPECT_TRUE(child<QMenu>(h.v, "menu")->isVisible());
    child<QMenu>(h.v, "menu")->hide();
    h.v.Image1_MouseDown(buttons::kMouseLeft, 0, 0, 0);
    EXPECT_FALSE(child<QMenu>(h.v, "menu2")->isVisible());
    h.v.Image1_MouseDown(buttons::kMouseRight, 0, 0, 0);
    EXPECT_TRUE(child<QMenu>(h.v, "menu2")->isVisible());
    child<QMenu>(h.v, "menu2")->hide();
    QStringList items;
    for (QAction* a : child<QMenu>(h.v, "menu2")->actions())
        items.append(a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items, QStringList({"Zoom On/Off", "-", "Copy", "-", "Open in MS-Paint...", "Open in IrfanView...",
                                  "Open in your editor...", "-", "Save...", "-", "Print..."}));
}
