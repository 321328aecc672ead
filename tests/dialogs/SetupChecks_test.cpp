/*
 * Checks the setup dialog's validation. checkFolder sorts a folder path into Use, Create or Refuse
 * with a reason, by asking a FolderProbe for each path's kind and write permission. absoluteFolder
 * resolves typed folder texts against the program folder. checkSetupForm combines these with the
 * number, time and file-name checks. It returns either a refusal naming the box and the message,
 * or the normalised form plus the folders still to create. FakeDisk answers the probe from a map,
 * so verdicts need no disk; the Sandbox tests use the real file system through the default probe
 * and systemFolderProbe.
 */
#include "Sandbox.h"
#include "dialogs/SetupChecks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>

namespace {

using Kind = FolderProbe::Kind;
using Verdict = FolderCheck::Verdict;

// A file system of a few entries: folders are writable unless listed as locked.
struct FakeDisk {
    // Any path absent from the map is reported as Missing.
    std::map<QString, Kind> entries;
    // Every path not listed here, including missing ones, reports as writable.
    QStringList locked;

    FolderProbe probe() const
    {
        FolderProbe p;
        // The lambdas capture this, so a probe is only used while its FakeDisk is alive; each test
        // keeps the disk in scope.
        p.kind = [this](const QString& path) {
            const auto it = entries.find(path);
            return it == entries.end() ? Kind::Missing : it->second;
        };
        p.writable = [this](const QString& path) { return !locked.contains(path); };
        return p;
    }
};

FakeDisk sampleDisk()
{
    FakeDisk disk;
    // /home/ann is a writable folder, so missing paths under it can be made. /srv/cams exists but
    // is locked, and notes.txt is a file.
    disk.entries = {{"/", Kind::Folder},           {"/home", Kind::Folder},      {"/home/ann", Kind::Folder},
                    {"/home/ann/pics", Kind::Folder}, {"/home/ann/notes.txt", Kind::Other}, {"/srv", Kind::Folder},
                    {"/srv/cams", Kind::Folder}};
    // The root is locked, so any missing path whose nearest existing ancestor is / is refused.
    disk.locked = {"/", "/home", "/srv", "/srv/cams"};
    return disk;
}

// A form as the dialog opens it on the default settings.
SetupForm usableForm()
{
    // Every value here passes every check, so each case can change one box and expect only that
    // box to be named.
    SetupForm f;
    f.Text3 = "25";
    f.txtRecDuration = "8";
    f.txtStartTime = "08:00";
    f.txtStopTime = "17:00";
    f.txtCounter = "00000";
    f.txtFilename = "Cam";
    f.Text1 = "/home/ann/pics";
    return f;
}

}  // namespace

TEST(SetupChecks, FoldersAreUsedMadeOrRefusedWithTheReason)
{
    const FakeDisk disk = sampleDisk();
    // A missing path is judged by its nearest existing ancestor: a file there refuses with that
    // file's name, a locked folder refuses naming that folder, and otherwise it is made however
    // deep. Example "/opt/tolvex": /opt is missing, / is locked, so "no permission to make it in
    // /". An existing locked folder instead gives "no permission to write in it".
    const struct {
        const char* path;
        Verdict verdict;
        const char* reason;
    } cases[] = {
        {"/home/ann/pics", Verdict::Use, ""},
        {"/home/ann/new", Verdict::Create, ""},
        {"/home/ann/new/deeper/still", Verdict::Create, ""},
        {"/home/ann/notes.txt", Verdict::Refuse, "/home/ann/notes.txt is a file, not a folder"},
        {"/home/ann/notes.txt/snaps", Verdict::Refuse, "/home/ann/notes.txt is a file, not a folder"},
        {"/home/ann/notes.txt/a/b", Verdict::Refuse, "/home/ann/notes.txt is a file, not a folder"},
        {"/srv/cams", Verdict::Refuse, "no permission to write in it"},
        {"/srv/cams/today", Verdict::Refuse, "no permission to make it in /srv/cams"},
        {"/opt/tolvex", Verdict::Refuse, "no permission to make it in /"},
    };
    for (const auto& c : cases) {
        const FolderCheck check = checkFolder(c.path, disk.probe());
        EXPECT_EQ(check.verdict, c.verdict) << c.path;
        EXPECT_EQ(check.reason, c.reason) << c.path;
    }
}

TEST(SetupChecks, RelativeFolderTextsAreTakenFromTheProgramFolder)
{
    // Texts are trimmed, relative ones are joined to the program folder, ".", ".." and doubled
    // slashes are collapsed, a trailing slash is dropped, and blank text gives an empty path.
    const struct {
        const char* text;
        const char* absolute;
    } cases[] = {
        {"CamSnapshots", "/opt/tolvex/CamSnapshots"},
        {" ./pics/today ", "/opt/tolvex/pics/today"},
        {"../shared", "/opt/shared"},
        {"/data/cams/", "/data/cams"},
        {"/data//cams/./x/..", "/data/cams"},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(absoluteFolder(c.text, "/opt/tolvex"), c.absolute) << c.text;
}

TEST(SetupChecks, FileNamesRefuseTheCharactersAFileNameCannotHold)
{
    // Only the slash, NUL and control characters are returned, in the order found; spaces,
    // punctuation and non-ASCII letters pass.
    EXPECT_EQ(forbiddenFileNameCharacters("Cam"), "");
    EXPECT_EQ(forbiddenFileNameCharacters("Porch cam #2 (east) é"), "");
    EXPECT_EQ(forbiddenFileNameCharacters("a/b/c"), "/");
    EXPECT_EQ(forbiddenFileNameCharacters(QString("a") + QChar(0) + "b/"), QString(QChar(0)) + "/");
    // Both tab and DEL (0x7f) count as control characters.
    EXPECT_EQ(forbiddenFileNameCharacters("tab\there\x7f"), "\t\x7f");
}

TEST(SetupChecks, ValuesThatCannotBeUsedAreRefusedNamingTheBox)
{
    const FakeDisk disk = sampleDisk();
    // box is the name of the form field the refusal points at. The frame period is accepted up to
    // 32767 and refused at 0 and 40000. A recording time of "3" passes here. Times need a
    // two-digit "hh:mm" start, so "7:30" fails while "14:05:09" passes.
    const struct {
        const char* name;
        std::function<void(SetupForm&)> edit;
        const char* box;  // "" when the form is accepted
        const char* message;
    } cases[] = {
        {"usable form", [](SetupForm&) {}, "", ""},
        {"frame period 0", [](SetupForm& f) { f.Text3 = "0"; }, "Text3", "Scan Refresh invalid."},
        {"frame period beyond its type", [](SetupForm& f) { f.Text3 = "40000"; }, "Text3", "Scan Refresh invalid."},
        {"largest frame period", [](SetupForm& f) { f.Text3 = "32767"; }, "", ""},
        {"recording time beyond its type", [](SetupForm& f) { f.txtRecDuration = "99999999999"; }, "txtRecDuration",
         setuptext::kRecordTimeInvalid},
        {"short recording time becomes the default later", [](SetupForm& f) { f.txtRecDuration = "3"; }, "", ""},
        {"long recording time", [](SetupForm& f) { f.txtRecDuration = "5000"; }, "", ""},
        {"impossible start time", [](SetupForm& f) { f.txtStartTime = "25:99"; }, "txtStartTime",
         setuptext::kStartTimeInvalid},
        {"single-digit stop hour", [](SetupForm& f) { f.txtStopTime = "7:30"; }, "txtStopTime",
         setuptext::kStopTimeInvalid},
        {"pasted time with seconds", [](SetupForm& f) { f.txtStopTime = "14:05:09"; }, "", ""},
        {"counter beyond its type", [](SetupForm& f) { f.txtCounter = "99999999999"; }, "txtCounter",
         setuptext::kCounterInvalid},
        {"file name with a slash", [](SetupForm& f) { f.txtFilename = "porch/cam"; }, "txtFilename",
         "Filename: invalid: \"/\" cannot stand in a file name."},
        {"file name with a NUL", [](SetupForm& f) { f.txtFilename = QString("cam") + QChar(0); }, "txtFilename",
         "Filename: invalid: control character 0 cannot stand in a file name."},
        {"snapshots under a file", [](SetupForm& f) { f.Text1 = "/home/ann/notes.txt/snaps"; }, "Text1",
         "Snapshots: the folder /home/ann/notes.txt/snaps cannot be used: /home/ann/notes.txt is a file, not a "
         "folder."},
        {"video folder without permission", [](SetupForm& f) { f.Text6 = "/srv/cams"; }, "Text6",
         "Video recordings: the folder /srv/cams cannot be used: no permission to write in it."},
        {"Save As default under a file", [](SetupForm& f) { f.Text8 = "/home/ann/notes.txt"; }, "Text8",
         "\"Save As\" default: the folder /home/ann/notes.txt cannot be used: /home/ann/notes.txt is a file, not a "
         "folder."},
        {"short folder text is not stored, so not checked", [](SetupForm& f) { f.Text9 = "/sr"; }, "", ""},
    };
    for (const auto& c : cases) {
        SetupForm f = usableForm();
        c.edit(f);
        // The program folder "/home/ann/tolvex" is absent from FakeDisk but can be made under
        // /home/ann.
        const SetupChecked checked = checkSetupForm(f, "/home/ann/tolvex", disk.probe());
        // An empty box text marks a case the form must accept.
        if (*c.box == 0) {
            EXPECT_FALSE(checked.refusal) << c.name << ": " << checked.refusal->message.toStdString();
            continue;
        }
        // ASSERT stops the case before box and message are read from an empty refusal.
        ASSERT_TRUE(checked.refusal) << c.name;
        EXPECT_EQ(checked.refusal->box, c.box) << c.name;
        EXPECT_EQ(checked.refusal->message, c.message) << c.name;
    }
}

TEST(SetupChecks, FolderTextsBecomeAbsoluteAndMissingFoldersAreListedToMake)
{
    const FakeDisk disk = sampleDisk();
    SetupForm f = usableForm();
    // A relative folder becomes an absolute path under the program folder and is listed to create,
    // since that path does not exist yet.
    f.Text1 = " pics ";  // relative: the program folder's, which does not exist yet
    f.Text2 = "/home/ann/pics";
    f.Text6 = "/home/ann/videos/";
    f.Text8 = "";
    f.Text9 = "/x";  // too short to be stored
    const SetupChecked checked = checkSetupForm(f, "/home/ann/tolvex", disk.probe());
    ASSERT_FALSE(checked.refusal);
    EXPECT_EQ(checked.form.Text1, "/home/ann/tolvex/pics");
    EXPECT_EQ(checked.form.Text2, "/home/ann/pics");
    EXPECT_EQ(checked.form.Text6, "/home/ann/videos");
    EXPECT_EQ(checked.form.Text8, "");
    // Text9 is kept exactly as typed, without being resolved.
    EXPECT_EQ(checked.form.Text9, "/x");
    // create holds only the Create verdicts, in form order: Text2 already exists and Text8 is
    // empty.
    ASSERT_EQ(checked.create.size(), 2);
    EXPECT_EQ(checked.create[0].box, "Text1");
    EXPECT_EQ(checked.create[0].path, "/home/ann/tolvex/pics");
    EXPECT_EQ(checked.create[1].box, "Text6");
    EXPECT_EQ(checked.create[1].path, "/home/ann/videos");
}

TEST(SetupChecks, TheRealFileSystemIsProbedAndFoldersAreMade)
{
    Sandbox box;
    QFile file(box.root() + "/plain.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Without a probe argument, checkFolder looks at the real file system.
    EXPECT_EQ(checkFolder(box.root()).verdict, Verdict::Use);
    EXPECT_EQ(checkFolder(box.root() + "/a/b").verdict, Verdict::Create);
    EXPECT_EQ(checkFolder(box.root() + "/plain.txt").verdict, Verdict::Refuse);
    EXPECT_EQ(checkFolder(box.root() + "/plain.txt/x").verdict, Verdict::Refuse);
    EXPECT_TRUE(makeFolder(box.root() + "/a/b"));
    EXPECT_TRUE(QFileInfo(box.root() + "/a/b").isDir());
    // makeFolder gives a platform::Result that is false, with a reason, when a file stands in the
    // path.
    const platform::Result refused = makeFolder(box.root() + "/plain.txt/x");
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.reason.isEmpty());
}

// A name Setup accepts can be saved: the longest file any naming gives, with the
// writer's temporary name beside it, fits the file system's name limit of every
// working folder. Default date pattern: "Cam" + "0Video" + "yy-mm-dd_hh.mm.ss" +
// ".avi", 3 more for a taken name's "-01", 7 for the temporary ".XXXXXX".
TEST(SetupChecks, AFileNameWhoseLongestSavedFileWouldNotFitIsRefused)
{
    struct Case {
        int nameLength;
        long nameMax;  // of the file system of the folders
        const char* datePattern;
        bool refused;
    };
    // The longest saved file is the name plus 37 bytes under the default pattern (23 + 14 in the
    // overview's terms). So with a limit of 255, 218 + 37 = 255 fits and 219 is refused, and with
    // a limit of 100, 63 + 37 = 100 fits and 64 is refused.
    const Case cases[] = {
        {3, 255, "", false},      {218, 255, "", false},    {219, 255, "", true},
        {240, 255, "", true},     {63, 100, "", false},     {64, 100, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nameLength << " characters, limit " << c.nameMax << " " << c.datePattern);
        FakeDisk disk = sampleDisk();
        // Nothing is locked, so no folder refusal comes before the file-name check.
        disk.locked.clear();
        FolderProbe probe = disk.probe();
        // Every folder reports the case's limit; c is captured by reference and lives for the
        // whole iteration.
        probe.nameMax = [&](const QString&) { return c.nameMax; };
        SetupForm f = usableForm();
        f.txtFilename = QString(c.nameLength, 'n');
        const SetupChecked checked = checkSetupForm(f, "/home/ann", probe, c.datePattern);
        EXPECT_EQ(checked.refusal.has_value(), c.refused);
        if (checked.refusal) {
            EXPECT_EQ(checked.refusal->box, "txtFilename");
            EXPECT_TRUE(checked.refusal->message.startsWith("Filename: too long: ")) << checked.refusal->message.toStdString();
        }
    }
    SetupForm f = usableForm();
    f.txtFilename = "Cam";
    // 3 for "Cam", 23 for "0Video" plus the 17-character date, and 14 for ".avi", "-01" and
    // ".XXXXXX".
    EXPECT_EQ(longestSavedNameBytes(f, ""), 3 + 23 + 14);
    EXPECT_GT(longestSavedNameBytes(f, "yyyy-mm-dd"), longestSavedNameBytes(f, "")) << "a longer date pattern";
    f.txtCounter = "2000000000";  // a ten-digit counter is still shorter than a device name
    EXPECT_EQ(longestSavedNameBytes(f, ""), 3 + 23 + 14);
}

TEST(SetupChecks, NameLimitOfARealFolder)
{
    Sandbox box;
    const FolderProbe probe = systemFolderProbe();
    // Only a lower bound is checked, since the real limit depends on the file system under the
    // sandbox.
    EXPECT_GE(probe.nameMax(box.programFolder()), 14);
    SetupForm f = usableForm();
    f.Text1 = box.programFolder();
    // 240 characters plus 37 needs 277 bytes, more than a 255-byte name limit.
    f.txtFilename = QString(240, 'n');
    const SetupChecked checked = checkSetupForm(f, box.programFolder());
    ASSERT_TRUE(checked.refusal.has_value());
    EXPECT_EQ(checked.refusal->box, "txtFilename");
}
