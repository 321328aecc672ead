/*
 * Tests picture naming. nextPictureName builds a path from the settings, the folder, a counter it
 * may advance and a fixed time, and nextFreePictureName also passes over names that a callback
 * reports as taken. The counter helpers pad the number to five digits and wrap it at MaxSaveLimit.
 * counterAfterHighestSaved, namesInSaveFolders and counterAfterSavedFiles find where the count
 * resumes from files already saved. Other tests cover the folder chosen by save mode, the -01
 * suffix for a taken path, which directory entries take a name, and when Setup must look for the
 * count again.
 */
#include "core/PictureSavingNames.h"
#include "core/SaveModes.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A fixed time lets the expected names spell out the date part; with the yy-mm-dd format it shows
// as 26-12-09_08.15.30.
const QDateTime kNow(QDate(2026, 12, 9), QTime(8, 15, 30));

// The settings every naming test starts from; each test overrides only what it checks.
SettingsModel namingDefaults()
{
    SettingsModel s;
    s.DefaultFilename = "Cam";
    s.DateFormat = "yy-mm-dd";
    s.MaxSaveLimit = 99999;
    s.PicturePath = "/pics";
    s.AutoSavePath = "/auto";
    s.MotionPicsPath = "/motion";
    return s;
}

// One row per naming option and bitmap type: the counter before the call, the path expected in
// folder /f, and the counter after it.
struct NameCase {
    int option;
    int bitmapType;
    int32_t counterBefore;
    const char* expected;
    int32_t counterAfter;
};

// Bitmap type 1 gives .bmp instead of .jpg. Option 2 prints 123456 in full, and its next value,
// 123457, is above the limit of 99999, so the counter is expected to come back into the ring as
// 123457 - 99999 = 23458.
const NameCase kNameCases[] = {
    {0, 0, 42, "/f/Cam0Pic26-12-09_08.15.30.jpg", 42},
    {0, 1, 42, "/f/Cam0Pic26-12-09_08.15.30.bmp", 42},
    {1, 0, 42, "/f/Cam26-12-09_08.15.30.jpg", 42},
    {2, 0, 42, "/f/Cam00042.jpg", 43},
    {2, 1, 7, "/f/Cam00007.bmp", 8},
    {2, 0, 123456, "/f/Cam123456.jpg", 23458},
    {3, 0, 42, "/f/Burst26-12-09_08.15.30_frame00042.jpg", 43},
    // Other values name like option 0; from 2 up they stamp with the counter.
    {7, 0, 42, "/f/Cam0Pic00042.jpg", 43},
    {-1, 0, 42, "/f/Cam0Pic26-12-09_08.15.30.jpg", 42},
};

}  // namespace

TEST(PictureNaming, NamesEveryOption)
{
    for (const NameCase& c : kNameCases) {
        SettingsModel s = namingDefaults();
        s.SaveFileNameOptions = int16_t(c.option);
        s.SaveBitmapType = int16_t(c.bitmapType);
        int32_t counter = c.counterBefore;
        const PictureName name = nextPictureName(s, "/f", counter, kNow);
        EXPECT_EQ(name.path, QString(c.expected)) << "option " << c.option;
        EXPECT_EQ(counter, c.counterAfter) << "option " << c.option;
        // Only pure counter names move on to the next number when taken.
        EXPECT_EQ(name.numbered, c.option == 2 || c.option == 7) << "option " << c.option;
    }
}

TEST(PictureNaming, DeviceNumberAndUserPatternShowInTheName)
{
    SettingsModel s = namingDefaults();
    // The capture device number follows the file name and comes before Pic, and an empty
    // DateFormat falls back to the yy-mm-dd form.
    s.CaptureDevice = 3;
    s.DefaultFilename = "Door";
    s.DateFormat = "yyyymmdd";
    int32_t counter = 0;
    EXPECT_EQ(nextPictureName(s, "/f", counter, kNow).path, "/f/Door3Pic20261209_08.15.30.jpg");
    s.DateFormat.clear();
    EXPECT_EQ(nextPictureName(s, "/f", counter, kNow).path, "/f/Door3Pic26-12-09_08.15.30.jpg");
}

TEST(PictureNaming, DateSeparatorsNeverMakeSubfolders)
{
    SettingsModel s = namingDefaults();
    // Slashes and colons from the format are expected to come out as dashes, so dd/mm/yy hh:nn
    // gives 09-12-26 08-15 and the picture stays directly in /f.
    s.DateFormat = "dd/mm/yy hh:nn";
    int32_t counter = 0;
    EXPECT_EQ(nextPictureName(s, "/f", counter, kNow).path, "/f/Cam0Pic09-12-26 08-15_08.15.30.jpg");
    s.SaveFileNameOptions = kNameBurst;
    EXPECT_EQ(nextPictureName(s, "/f", counter, kNow).path,
              "/f/Burst09-12-26 08-15_08.15.30_frame00000.jpg");
}

TEST(PictureNaming, CounterTextHasAtLeastFiveDigits)
{
    // The counter is padded with zeros to five digits, longer numbers are written in full, and a
    // negative number keeps its sign before the padding.
    EXPECT_EQ(counterText(0), "00000");
    EXPECT_EQ(counterText(42), "00042");
    EXPECT_EQ(counterText(99999), "99999");
    EXPECT_EQ(counterText(100000), "100000");
    EXPECT_EQ(counterText(-5), "-00005");
}

TEST(PictureNaming, CounterWrapsAtTheLimit)
{
    // The counter moves to the next value and wraps to 0 on reaching the limit, so it runs from 0
    // to limit minus 1; a limit of 1 always stays at 0.
    EXPECT_EQ(advanceCounter(41, 99999), 42);
    EXPECT_EQ(advanceCounter(99998, 99999), 0);
    EXPECT_EQ(advanceCounter(9, 10), 0);
    EXPECT_EQ(advanceCounter(0, 1), 0);
    // A limit that no repaired settings file holds falls back to the default one.
    EXPECT_EQ(advanceCounter(5, 0), 6);
    // A negative limit is expected to act like the default, so 99998 still wraps to 0.
    EXPECT_EQ(advanceCounter(99998, -3), 0);
    EXPECT_EQ(advanceCounter(INT32_MAX, INT32_MAX), 1);
}

TEST(PictureNaming, LimitOfOneNamesEveryPictureWithZero)
{
    SettingsModel s = namingDefaults();
    s.SaveFileNameOptions = kNameCounter;
    // With a limit of 1 the only counter value is 0, so three calls in a row give the same path
    // and the counter stays at 0.
    s.MaxSaveLimit = 1;
    int32_t counter = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nextPictureName(s, "/f", counter, kNow).path, "/f/Cam00000.jpg");
    EXPECT_EQ(counter, 0);
}

TEST(PictureNaming, LastCounterValueIsUsedThenWraps)
{
    SettingsModel s = namingDefaults();
    s.SaveFileNameOptions = kNameCounter;
    s.MaxSaveLimit = 500;
    // 499 is the last value below the limit of 500, so it is used as it is and the counter wraps
    // to 0 afterwards.
    int32_t counter = 499;
    EXPECT_EQ(nextPictureName(s, "/f", counter, kNow).path, "/f/Cam00499.jpg");
    EXPECT_EQ(counter, 0);
}

TEST(PictureNaming, FolderFollowsTheCallerThenTheMode)
{
    const struct {
        int mode;
        const char* folder;
    } cases[] = {{kModeManual, "/pics"}, {kModeAutoSave, "/auto"}, {kModeMotionSave, "/motion"}, {kModeMotionRecord, "/pics"}, {9, "/pics"}};
    for (const auto& c : cases) {
        SettingsModel s = namingDefaults();
        s.SaveMode = int16_t(c.mode);
        EXPECT_EQ(pictureFolder(s, QString()), QString(c.folder)) << "mode " << c.mode;
        EXPECT_EQ(pictureFolder(s, "/given"), "/given") << "mode " << c.mode;
    }
}

TEST(PictureNaming, FirstFreePathCountsPastTakenNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Cam0Pic26-12-09_08.15.30.jpg");
    // A free path comes back unchanged; once it is taken, -01 and then -02 are added before the
    // extension.
    EXPECT_EQ(firstFreePath(path), path);
    // A fatal assertion inside the lambda only returns from the lambda, so a failed open ends that
    // call, not the whole test.
    auto touch = [](const QString& p) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(path);
    EXPECT_EQ(firstFreePath(path), dir.filePath("Cam0Pic26-12-09_08.15.30-01.jpg"));
    touch(dir.filePath("Cam0Pic26-12-09_08.15.30-01.jpg"));
    EXPECT_EQ(firstFreePath(path), dir.filePath("Cam0Pic26-12-09_08.15.30-02.jpg"));
}

// A run, and Setup after a change of folder or naming, goes on after the highest
// counter number in use in any folder the counter serves: the file's time says
// nothing (an old picture edited yesterday is newest), and the ring still wraps.
TEST(PictureNaming, TheCountGoesOnAfterTheHighestNumberInUse)
{
    // Each row gives the names found, the limit, and the value the counter is expected to resume
    // from: one past the highest counter number, wrapped at the limit. With limit 10 and Cam00009
    // present, the next value 10 wraps to 0. In the last row only Cam00001.jpg has a counter name
    // in a counted form, giving 2.
    const struct {
        const char* what;
        QStringList names;
        int32_t limit;
        int32_t expected;
    } rows[] = {
        {"empty folders", {}, 99999, 0},
        {"two pictures", {"Cam00000.jpg", "Cam00001.jpg"}, 99999, 2},
        {"an old picture edited since is not where the count stands", {"Cam00001.jpg", "Cam00000.jpg"}, 99999, 2},
        {"a folder with older pictures counts by its highest",
         {"Cam00003.jpg", "Cam00001.jpg", "Cam00002.jpg"},
         99999,
         4},
        {"a video shares the counter", {"Cam00003.jpg", "Cam00004.avi"}, 99999, 5},
        {"bitmaps and any case", {"Cam00010.BMP", "Cam00002.jpg"}, 99999, 11},
        {"the highest of the ring wraps to 0", {"Cam00009.jpg", "Cam00003.jpg"}, 10, 0},
        {"after a wrap the highest still counts: the taken names are passed over",
         {"Cam00008.jpg", "Cam00009.jpg", "Cam00000.jpg", "Cam00001.jpg"},
         10,
         0},
        {"more than five digits", {"Cam123456.jpg"}, 999999, 123457},
        {"device and Pic or Video before the counter", {"Cam0Pic00041.jpg", "Cam2Video00042.avi"}, 99999, 43},
        {"date names, bursts and other files do not count",
         {"Cam0Pic26-12-09_08.15.30.jpg", "Cam26-12-09_08.15.30.avi", "Burst26-12-09_08.15.30_frame00077.jpg",
          "Cam00005.png", "Cam0042.jpg", "MyImage00050.jpg", "Cam00005.jpg.bak", "Cam00001.jpg"},
         99999,
         2},
    };
    for (const auto& r : rows)
        EXPECT_EQ(counterAfterHighestSaved(r.names, "Cam", r.limit), r.expected) << r.what;
    // The user's name is matched literally.
    EXPECT_EQ(counterAfterHighestSaved({"a.b00004.jpg", "axb00009.jpg"}, "a.b", 99999), 5);
}

// Every counter-named name that is in use is passed over, whoever made it (an
// earlier run, another copy of the program, another program, a pipe): the counter
// moves on past it, also after the ring wrapped; a full ring gives no name.
TEST(PictureNaming, TakenNamesArePassedOverNeverReused)
{
    // Each row gives the option, the limit, the counter before the call, the paths reported taken,
    // the name expected and the counter after it. With limit 5, counter 4, and 4, 0 and 1 taken,
    // the search wraps to name 2 and leaves the counter at 3. When the whole ring is taken, the
    // counter stays where it was. A date name gets -01 without moving the counter; a burst frame
    // keeps its number, gets -01 and still advances the counter.
    const struct {
        const char* what;
        int option;
        int32_t limit;
        int32_t counter;
        QStringList taken;
        const char* expected;  // "" when no name is free
        int32_t counterAfter;
    } rows[] = {
        {"a free name is taken as it is", kNameCounter, 99999, 4, {}, "/f/Cam00004.jpg", 5},
        {"a taken name is passed over", kNameCounter, 99999, 4, {"/f/Cam00004.jpg"}, "/f/Cam00005.jpg", 6},
        {"a run of taken names",
         kNameCounter,
         99999,
         1,
         {"/f/Cam00001.jpg", "/f/Cam00002.jpg", "/f/Cam00003.jpg"},
         "/f/Cam00004.jpg",
         5},
        {"after the wrap the ring's taken names are passed over",
         kNameCounter,
         5,
         4,
         {"/f/Cam00004.jpg", "/f/Cam00000.jpg", "/f/Cam00001.jpg"},
         "/f/Cam00002.jpg",
         3},
        {"the last value of the ring, then the wrap", kNameCounter, 5, 4, {}, "/f/Cam00004.jpg", 0},
        {"every name of the ring is taken",
         kNameCounter,
         3,
         1,
         {"/f/Cam00000.jpg", "/f/Cam00001.jpg", "/f/Cam00002.jpg"},
         "",
         1},
        {"a limit of 1 and its one name taken", kNameCounter, 1, 0, {"/f/Cam00000.jpg"}, "", 0},
        {"another value from 2 up is a counter name too",
         7,
         99999,
         4,
         {"/f/Cam0Pic00004.jpg"},
         "/f/Cam0Pic00005.jpg",
         6},
        {"a date name gets a number",
         kNameDateTime,
         99999,
         4,
         {"/f/Cam26-12-09_08.15.30.jpg"},
         "/f/Cam26-12-09_08.15.30-01.jpg",
         4},
        {"a burst frame keeps its counter and gets a number",
         kNameBurst,
         99999,
         4,
         {"/f/Burst26-12-09_08.15.30_frame00004.jpg"},
         "/f/Burst26-12-09_08.15.30_frame00004-01.jpg",
         5},
    };
    for (const auto& r : rows) {
        SettingsModel s = namingDefaults();
        s.SaveFileNameOptions = int16_t(r.option);
        s.MaxSaveLimit = r.limit;
        int32_t counter = r.counter;
        // The callback answers from the row's list, so no files are needed.
        const auto taken = [&](const QString& path) { return r.taken.contains(path); };
        EXPECT_EQ(nextFreePictureName(s, "/f", counter, kNow, taken), QString(r.expected)) << r.what;
        EXPECT_EQ(counter, r.counterAfter) << r.what;
    }
}

// Anything at a name takes it: a pipe, a link that points nowhere, a folder.
TEST(PictureNaming, EveryKindOfEntryTakesAName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file"), link = dir.filePath("link"), folder = dir.filePath("folder");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The link's target is never created, so only the link itself occupies its name.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), link));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& taken : {file, link, folder})
        EXPECT_TRUE(nameInUse(taken)) << taken.toStdString();
    EXPECT_FALSE(nameInUse(dir.filePath("free")));
}

// Setup's OK finds the count again when a folder the counter serves or the naming
// changed, unless the user typed a counter of their own.
TEST(PictureNaming, SetupFindsTheCountAgainWhenAFolderOrTheNamingChanged)
{
    // before holds the default naming; each row changes a copy and says whether
    // counterToBeFoundAgain should ask for a new count. JPGQuality alone does not; any save
    // folder, the file name, the naming option or the limit does, unless FileCounter changed as
    // well, as in the last row.
    const SettingsModel before = namingDefaults();
    const struct {
        const char* what;
        std::function<void(SettingsModel&)> change;
        bool expected;
    } rows[] = {
        {"nothing changed", [](SettingsModel&) {}, false},
        {"another setting only", [](SettingsModel& s) { s.JPGQuality = 10; }, false},
        {"snapshot folder", [](SettingsModel& s) { s.PicturePath = "/other"; }, true},
        {"auto-save folder", [](SettingsModel& s) { s.AutoSavePath = "/other"; }, true},
        {"motion picture folder", [](SettingsModel& s) { s.MotionPicsPath = "/other"; }, true},
        {"video folder", [](SettingsModel& s) { s.VideoPath = "/other"; }, true},
        {"motion recording folder", [](SettingsModel& s) { s.MotionRecordingPath = "/other"; }, true},
        {"file name", [](SettingsModel& s) { s.DefaultFilename = "Door"; }, true},
        {"naming option", [](SettingsModel& s) { s.SaveFileNameOptions = kNameCounter; }, true},
        {"limit", [](SettingsModel& s) { s.MaxSaveLimit = 100; }, true},
        {"a folder, and a counter the user typed",
         [](SettingsModel& s) {
             s.PicturePath = "/other";
             s.FileCounter = 500;
         },
         false},
    };
    for (const auto& r : rows) {
        SettingsModel after = before;
        r.change(after);
        EXPECT_EQ(counterToBeFoundAgain(before, after), r.expected) << r.what;
    }
}

TEST(PictureNaming, SaveFoldersAreListedOnceEach)
{
    // PicturePath and AutoSavePath name one folder and MotionPicsPath is never created, so the
    // listing must hold each name once and skip the missing folder. Other00009.jpg is expected to
    // be left out, and the count resumes at 3, one past Cam00002.avi.
    QTemporaryDir root;
    SettingsModel s = namingDefaults();
    s.PicturePath = root.path() + "/pics";
    s.AutoSavePath = root.path() + "/pics";  // the same folder twice
    s.VideoPath = root.path() + "/videos";
    s.MotionPicsPath = root.path() + "/missing";
    QDir().mkpath(s.PicturePath);
    QDir().mkpath(s.VideoPath);
    for (const QString& f : {s.PicturePath + "/Cam00001.jpg", s.VideoPath + "/Cam00002.avi",
                             s.PicturePath + "/Other00009.jpg"}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList names = namesInSaveFolders(s);
    names.sort();
    EXPECT_EQ(names, QStringList({"Cam00001.jpg", "Cam00002.avi"}));
    EXPECT_EQ(counterAfterSavedFiles(s), 3);
}
