/*
 * Tests how LoadSettings fills a SettingsModel from the settings file. A first start writes the
 * full default file. A good file is read back value by value. A single bad value is repaired in
 * memory while the file stays as it was. A file that is out of step, unreadable, too large or
 * malformed gets the full default set and is rewritten. Each test runs in its own Sandbox program
 * folder, and customFile supplies a file whose every value differs from the defaults, which the
 * tests edit with withValue or keyIndex and inspect with valueAfter.
 */
#include "MainWindowLinkFake.h"
#include "SettingsFileTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// An empty name lets LoadSettings pick the settings file's own path, as the save in
// ReadsBackEverythingThatWasSaved shows by filling the name with iniPath. The host is optional, so
// tests that expect no window calls pass none.
void load(SettingsModel& s, SettingsHost* host = nullptr)
{
    QString name;
    LoadSettings(s, name, host);
}

// A model whose every stored value differs from its default, so a rebuild shows.
SettingsModel customModel(const Sandbox& box)
{
    // modelIn points the program folder into the sandbox; every assignment below then moves a
    // stored field off its default, so a value that was not read or was reset shows up.
    SettingsModel s = modelIn(box);
    s.CaptureDevice = 3;
    s.PicturePath = "/data/snaps";
    s.AutoSavePath = "/data/auto";
    s.VideoPath = "/data/videos";
    s.MotionPicsPath = "/data/motion";
    s.SaveAsPath = "/data/saveas";
    s.MotionRecordingPath = "/data/motionrec";
    s.JPGQuality = 90;
    s.SaveBitmapType = -1;
    s.ButtonColor = 2;
    s.ShowSideLogo = -1;
    s.ScanRefresh = 40;
    s.AutoSaveInterval = 12;
    s.PictureEditor = "/usr/bin/gimp";
    s.PictureViewer = "/usr/bin/eog";
    s.ScreenSizePosition = -1;
    s.BackgroundColor = 0x123456;
    s.DefaultFilename = "Door";
    s.SaveFileNameOptions = 2;
    s.StartTime = "08:00";
    s.StopTime = "17:30";
    s.MotionSensing = 5;
    s.TriggerFocus = 2;
    s.MaxSaveLimit = 500;
    s.ButtonStyle = 2;
    s.RemoveTitleBar = 1;
    s.AutoRunMode = 2;
    s.AutoRunStream = 1;
    s.VidCompressDialog = -1;
    s.EmbedTime = 1;
    s.StartMode = 3;
    s.MaxBurstFrames = 15;
    s.SaveAsScreenSize = 2;
    s.StayOnTop = 1;
    s.DisableAudioCap = 1;
    s.NoConfirmDelete = 1;
    s.RecThreadYield = 1;
    s.SoundFlags = {0, 0, 1, 1};
    s.SlideTiming = 7;
    s.SaveConfirmation = 1;
    s.FtpHost = "ftp.example.org";
    s.FtpLogin = "me";
    s.FtpPassword = "secret";
    s.FtpFilename = "door.jpg";
    s.FtpEnabled = 1;
    s.FtpProgress = 1;
    s.HowToCheckDriver = 1;
    s.NoiseReduction = 1;
    s.NoInfoDialog = 1;
    s.TempBufferFileAndPath = "/tmp/buf.bmp";
    s.StreamSource = 1;
    s.MotionRecordingDuration = 60;
    s.StampText = "Door ";
    s.EmbedFontSize = 14;
    s.EmbedFontBold = 1;
    s.EmbedFontName = "Arial";
    s.MultipleMotionRecords = -1;
    s.ShortcutKeys = {1, 2, 3, 4};
    s.UseBurstAsSnapshot = 1;
    return s;
}

// Saves the custom model with SaveSettings under the default name and returns the file as lines,
// so a test can edit a known-good file before writing it back with writeIni.
QStringList customFile(const Sandbox& box)
{
    SettingsModel s = customModel(box);
    QString name;
    SaveSettings(s, name, nullptr);
    return iniLines(box);
}

// A rebuild shows in three places: the model holds the default ButtonStyle 4 and FtpHost, the file
// on disk was rewritten with ButtonStyle 4, and the device cache file was created, which
// customFile never does.
bool rebuilt(const SettingsModel& s, const Sandbox& box)
{
    return s.ButtonStyle == 4 && s.FtpHost == "127.0.0.1" &&
           valueAfter(iniLines(box), "[ButtonStyle]") == " 4 " &&
           QFileInfo::exists(box.programFolder() + "/DevicesDatabase.log");
}

// All six folder defaults derive from the program folder; SaveAsPath is the folder itself rather
// than a subfolder.
bool hasDefaultFolders(const SettingsModel& s, const Sandbox& box)
{
    const QString app = box.programFolder();
    return s.PicturePath == app + "/CamSnapshots" && s.AutoSavePath == app + "/CamAutoPics" &&
           s.VideoPath == app + "/CamVideos" && s.MotionPicsPath == app + "/CamMotionPics" &&
           s.SaveAsPath == app && s.MotionRecordingPath == app + "/CamMotionRecordings";
}

}  // namespace

TEST(LoadSettings, FirstStartWritesTheFullDefaultFileAndAnEmptyDeviceCache)
{
    Sandbox box;
    SettingsModel s = modelIn(box);
    MockSettingsHost host;
    EXPECT_CALL(host, Opmaak()).Times(1);
    EXPECT_CALL(host, showSettingsSaveError).Times(0);
    load(s, &host);

    const QString app = box.programFolder();
    EXPECT_TRUE(hasDefaultFolders(s, box));
    EXPECT_EQ(s.JPGQuality, 75);
    EXPECT_EQ(s.ButtonColor, 7);
    EXPECT_EQ(s.ShowSideLogo, 1);
    EXPECT_EQ(s.AutoSaveInterval, 30);
    EXPECT_EQ(s.ScanRefresh, 25);
    EXPECT_EQ(s.BackgroundColor, -2147483633);
    EXPECT_EQ(s.DefaultFilename, "Cam");
    EXPECT_EQ(s.MotionSensing, 3);
    EXPECT_EQ(s.MaxSaveLimit, 99999);
    EXPECT_EQ(s.ButtonStyle, 4);
    EXPECT_EQ(s.VidCompressDialog, 1);
    EXPECT_EQ(s.MaxBurstFrames, 10);
    EXPECT_EQ(s.NoConfirmDelete, -1);
    EXPECT_EQ(s.SlideTiming, 3);
    EXPECT_EQ(s.FtpHost, "127.0.0.1");
    EXPECT_EQ(s.FtpLogin, "login");
    EXPECT_EQ(s.FtpPassword, "zorbatex");
    EXPECT_EQ(s.FtpFilename, "tolvex.jpg");
    EXPECT_EQ(s.HowToCheckDriver, 2);
    EXPECT_EQ(s.TempBufferFileAndPath, app + "/cap$$$.tmp");
    EXPECT_EQ(s.MotionRecordingDuration, 8);
    EXPECT_EQ(s.StampText, "Tolvex ");
    EXPECT_EQ(s.MultipleMotionRecords, 1);
    EXPECT_EQ(s.SoundFlags, (std::array<int16_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(s.ShortcutKeys, (std::array<int16_t, 4>{113, 114, 121, 0}));
    EXPECT_EQ(s.SaveFileNameOptions, 0);
    EXPECT_EQ(s.EmbedFontSize, 0);
    EXPECT_EQ(s.EmbedFontBold, 0);
    EXPECT_EQ(s.EmbedFontName, "");
    EXPECT_EQ(s.ButtonColors[0], 0 + 256 * 130 + 65536 * 255);
    EXPECT_EQ(s.ButtonColors[5], 255 + 256 * 50 + 65536 * 50);
    EXPECT_EQ(s.ButtonColors[7], static_cast<int32_t>(0x80000010));
    EXPECT_EQ(s.ButtonColors[8], 0);

    // Numbers are written with a space on each side of non-negative values, while a negative value
    // has only a trailing space, as " 75 " and "-2147483633 " show.
    const QStringList lines = iniLines(box);
    ASSERT_EQ(lines.size(), 128);
    EXPECT_EQ(lines[2], "[Device]");
    EXPECT_EQ(lines[3], " 0 ");
    EXPECT_EQ(valueAfter(lines, "[PicturePath]"), app + "/CamSnapshots");
    EXPECT_EQ(valueAfter(lines, "[JPG-Quality]"), " 75 ");
    EXPECT_EQ(valueAfter(lines, "[BackgroundColor]"), "-2147483633 ");
    // SoundFlags {1,1,0,0} are written as one four-digit line rather than four values.
    EXPECT_EQ(valueAfter(lines, "[SoundsSelection]"), "1100");
    EXPECT_EQ(valueAfter(lines, "[ShortcutkeyStop]"), " 121 ");
    EXPECT_EQ(valueAfter(lines, "[TempBufferFileAndPath]"), app + "/cap$$$.tmp");
    // The device cache is created empty on a first start.
    EXPECT_EQ(box.readFile("DevicesDatabase.log"), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(app + "/DevicesDatabase.log"));
}

// Saves a default model under another name as well, so each value line of the custom file can be
// checked to differ from the default one before the read-back is trusted to prove anything.
TEST(LoadSettings, ReadsBackEverythingThatWasSaved)
{
    Sandbox box;
    SettingsModel saved = customModel(box);
    saved.AutoTimer = 1;
    // Every stored value differs from the start value of a model, so a value that is
    // not read shows.
    SettingsModel defaults = modelIn(box);
    QString defaultName = box.programFolder() + "/Defaults.ini";
    SaveSettings(defaults, defaultName, nullptr);
    const QStringList defaultLines = crLfLines(box.readFile("Defaults.ini"));
    QString name;
    SaveSettings(saved, name, nullptr);
    EXPECT_EQ(name, iniPath(box));
    const QStringList savedLines = iniLines(box);
    ASSERT_EQ(savedLines.size(), defaultLines.size());
    // Starts at 3, the first value line, and steps over key lines; savedLines[i - 1] is the key of
    // each value.
    for (qsizetype i = 3; i < savedLines.size(); i += 2) {
        // reservedAutoTimer is written with an empty value line whatever AutoTimer holds, so it
        // cannot differ from the default file.
        if (savedLines[i - 1] != "[reservedAutoTimer]") {
            EXPECT_NE(savedLines[i], defaultLines[i]) << savedLines[i - 1].toStdString();
        }
    }

    SettingsModel s = modelIn(box);
    load(s);
    // Comparing the lines each model would write checks every stored field at once.
    EXPECT_EQ(settingsFileLines(s), settingsFileLines(saved));
    EXPECT_EQ(s.SoundFlags, saved.SoundFlags);
    EXPECT_EQ(s.AutoTimer, 0);  // the empty value line does not touch it
    // Reading a good file does not write the device cache.
    EXPECT_FALSE(QFileInfo::exists(box.programFolder() + "/DevicesDatabase.log"));

    // Loading into a model whose AutoTimer is 1 keeps it, so the empty line neither sets nor
    // clears the field.
    SettingsModel kept = saved;
    load(kept);
    EXPECT_EQ(kept.AutoTimer, 1);
}

// The custom file rewritten with LF-only line ends still reads back its values, down to the last
// key.
TEST(LoadSettings, AcceptsLfOnlyLines)
{
    Sandbox box;
    const QStringList lines = customFile(box);
    writeIni(box, lines, "\n");
    SettingsModel s = modelIn(box);
    load(s);
    EXPECT_EQ(s.ButtonStyle, 2);
    EXPECT_EQ(s.FtpHost, "ftp.example.org");
    EXPECT_EQ(s.UseBurstAsSnapshot, 1);
}

// Opmaak runs on a normal read too, not only on a first start; the fake counts the calls and
// collects any save errors.
TEST(LoadSettings, OpmaakIsCalledOnEveryReading)
{
    Sandbox box;
    customFile(box);
    // The main window as the settings file sees it: re-styled once, no error box.
    MainWindowLinkFake mainWindow;
    SettingsModel s = modelIn(box);
    load(s, &mainWindow);
    EXPECT_EQ(mainWindow.opmaakCalls, 1);
    EXPECT_TRUE(mainWindow.saveErrors.isEmpty());
}

// SecondInstance -1 makes loading use the second settings file in the program folder whatever name
// was passed, and the name is overwritten with that path. The first start there writes the full
// 128 lines and leaves the main file absent.
TEST(LoadSettings, SecondInstanceUsesItsOwnFileWhateverTheName)
{
    Sandbox box;
    SettingsModel s = modelIn(box);
    s.SecondInstance = -1;
    QString name = "/elsewhere/other.ini";
    LoadSettings(s, name, nullptr);
    EXPECT_EQ(name, box.programFolder() + "/Tolvex2.ini");
    EXPECT_EQ(settingsFileName(s), name);
    EXPECT_EQ(crLfLines(box.readFile("Tolvex2.ini")).size(), 128);
    EXPECT_FALSE(QFileInfo::exists(iniPath(box)));
}

// Each case changes one value line of an otherwise custom file.
struct RepairCase {
    const char* key;
    const char* valueLine;
    // Reads the field under test as a QVariant so one test body serves fields of different types;
    // the variant's type must match exactly, hence the int16_t and int32_t casts in the cases.
    std::function<QVariant(const SettingsModel&)> variable;
    QVariant expected;  // "APP" stands for the program folder
};

// Gives each parameterised case a readable name in gtest's failure output.
void PrintTo(const RepairCase& c, std::ostream* os)
{
    *os << c.key << " \"" << c.valueLine << '"';
}

class LoadSettingsRepair : public testing::TestWithParam<RepairCase> {};

// For each case the value is repaired in memory only: the file's bytes are unchanged, and FtpHost
// keeps its custom value, so no full default set was applied.
TEST_P(LoadSettingsRepair, RepairsTheValueAndKeepsTheFile)
{
    const RepairCase& c = GetParam();
    Sandbox box;
    writeIni(box, withValue(customFile(box), c.key, c.valueLine));
    const QByteArray before = box.readFile("Tolvex.ini");
    SettingsModel s = modelIn(box);
    load(s);
    QVariant expected = c.expected;
    // Only string expectations carry the APP placeholder, which is replaced with this sandbox's
    // program folder.
    if (expected.typeId() == QMetaType::QString)
        expected = expected.toString().replace("APP", box.programFolder());
    EXPECT_EQ(c.variable(s), expected);
    EXPECT_EQ(box.readFile("Tolvex.ini"), before);
    EXPECT_EQ(s.FtpHost, "ftp.example.org");
}

// Builds the reader lambda for a RepairCase; it works on array elements too, as in
// ShortcutKeys[0].
#define VAR(member) [](const SettingsModel& s) { return QVariant::fromValue(s.member); }

// Worked outcomes: folders "ab", " /v " or "r" fall back to their defaults while "/vi" is kept.
// JPG-Quality 9 becomes 75, 150 becomes 100, and 10 stays. Device 12 and -1 become 0 while 9
// stays. ScanRefresh " 33 ms" reads 33, " 2.5 " gives 2 and " 3.5 " gives 4. MaxBurstFrames 1
// becomes 10 and 25 becomes 20. An empty stamp text gets the default while a single space is kept.
// A temporary buffer "C:" gains "/cap$$$.tmp", "/var/buffer" gains "$.tmp", "/t.b" falls back, and
// "/t.bm" is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsRepair,
    testing::Values(
        RepairCase{"[PicturePath]", "ab", VAR(PicturePath), "APP/CamSnapshots"},
        RepairCase{"[AutoSavePath]", "  x  ", VAR(AutoSavePath), "APP/CamAutoPics"},
        RepairCase{"[VideoPath]", "", VAR(VideoPath), "APP/CamVideos"},
        RepairCase{"[MotionPicsPath]", "/m", VAR(MotionPicsPath), "APP/CamMotionPics"},
        RepairCase{"[SaveAsPath]", "", VAR(SaveAsPath), "APP"},
        RepairCase{"[MotionRecordingPath]", "r", VAR(MotionRecordingPath),
                   "APP/CamMotionRecordings"},
        RepairCase{"[VideoPath]", " /v ", VAR(VideoPath), "APP/CamVideos"},
        RepairCase{"[VideoPath]", "/vi", VAR(VideoPath), "/vi"},
        RepairCase{"[MotionPicsPath]", "/data/pics [old]", VAR(MotionPicsPath),
                   "/data/pics [old]"},
        RepairCase{"[JPG-Quality]", " 9 ", VAR(JPGQuality), int16_t(75)},
        RepairCase{"[JPG-Quality]", " 10 ", VAR(JPGQuality), int16_t(10)},
        RepairCase{"[JPG-Quality]", " 150 ", VAR(JPGQuality), int16_t(100)},
        RepairCase{"[Device]", " 12 ", VAR(CaptureDevice), int32_t(0)},
        RepairCase{"[Device]", "-1 ", VAR(CaptureDevice), int32_t(0)},
        RepairCase{"[Device]", " 9 ", VAR(CaptureDevice), int32_t(9)},
        RepairCase{"[ScanRefresh]", " 0 ", VAR(ScanRefresh), int16_t(25)},
        RepairCase{"[ScanRefresh]", "fast", VAR(ScanRefresh), int16_t(25)},
        RepairCase{"[ScanRefresh]", " 33 ms", VAR(ScanRefresh), int16_t(33)},
        RepairCase{"[ScanRefresh]", " 2.5 ", VAR(ScanRefresh), int16_t(2)},
        RepairCase{"[ScanRefresh]", " 3.5 ", VAR(ScanRefresh), int16_t(4)},
        RepairCase{"[DefaultFilename]", "   ", VAR(DefaultFilename), "Cam"},
        RepairCase{"[MaxSaveLimit]", " 0 ", VAR(MaxSaveLimit), int32_t(99999)},
        RepairCase{"[BackgroundColor]", " 0 ", VAR(BackgroundColor), int32_t(-2147483633)},
        RepairCase{"[BackgroundColor]", "-5 ", VAR(BackgroundColor), int32_t(-2147483633)},
        RepairCase{"[BackgroundColor]", " 1 ", VAR(BackgroundColor), int32_t(1)},
        RepairCase{"[MaxBurstFrames]", " 1 ", VAR(MaxBurstFrames), int16_t(10)},
        RepairCase{"[MaxBurstFrames]", " 2 ", VAR(MaxBurstFrames), int16_t(2)},
        RepairCase{"[MaxBurstFrames]", " 25 ", VAR(MaxBurstFrames), int16_t(20)},
        RepairCase{"[SaveAsScreenSize]", "-1 ", VAR(SaveAsScreenSize), int16_t(0)},
        RepairCase{"[StampText]", "", VAR(StampText), "Tolvex "},
        RepairCase{"[StampText]", " ", VAR(StampText), " "},
        RepairCase{"[TempBufferFileAndPath]", "a", VAR(TempBufferFileAndPath), "APP/cap$$$.tmp"},
        RepairCase{"[TempBufferFileAndPath]", "C:", VAR(TempBufferFileAndPath),
                   "C:/cap$$$.tmp"},
        RepairCase{"[TempBufferFileAndPath]", "/var/buffer", VAR(TempBufferFileAndPath),
                   "/var/buffer$.tmp"},
        RepairCase{"[TempBufferFileAndPath]", "x:y", VAR(TempBufferFileAndPath), "x:y$.tmp"},
        RepairCase{"[TempBufferFileAndPath]", "/t.b", VAR(TempBufferFileAndPath), "APP/cap$$$.tmp"},
        RepairCase{"[TempBufferFileAndPath]", "/t.bm", VAR(TempBufferFileAndPath), "/t.bm"},
        RepairCase{"[ShortcutkeyStart]", " 0 ", VAR(ShortcutKeys[0]), int16_t(113)},
        RepairCase{"[ShortcutkeySnapshot]", " 0 ", VAR(ShortcutKeys[1]), int16_t(114)},
        RepairCase{"[ShortcutkeyStop]", " 0 ", VAR(ShortcutKeys[2]), int16_t(121)},
        RepairCase{"[ShortcutkeyReserved]", " 0 ", VAR(ShortcutKeys[3]), int16_t(0)}));

#undef VAR

// The first load reads "0101" into a fresh model and gets {0,1,0,1}.
TEST(LoadSettings, SoundsSelectionSwitchesOnlyTheFlagsMarkedOne)
{
    Sandbox box;
    writeIni(box, withValue(customFile(box), "[SoundsSelection]", "0101"));
    SettingsModel s = modelIn(box);
    load(s);
    EXPECT_EQ(s.SoundFlags, (std::array<int16_t, 4>{0, 1, 0, 1}));

    // iniLines still returns the edited file, since the first load did not rewrite it. With "-1-"
    // only the second flag is switched on, and every other character leaves the model's flag
    // alone: {1,0,1,1} becomes {1,1,1,1}.
    writeIni(box, withValue(iniLines(box), "[SoundsSelection]", "-1-"));
    SettingsModel keeps = modelIn(box);
    keeps.SoundFlags = {1, 0, 1, 1};
    load(keeps);
    EXPECT_EQ(keeps.SoundFlags, (std::array<int16_t, 4>{1, 1, 1, 1}));
}

// ButtonColors are overwritten from the built-in palette on every read, not only on a first start.
// Entry 10 keeps the 5 put there beforehand, so it lies outside what the palette assigns.
TEST(LoadSettings, AssignsThePaletteOnEveryReading)
{
    Sandbox box;
    customFile(box);
    SettingsModel s = modelIn(box);
    s.ButtonColors.fill(5);
    load(s);
    EXPECT_EQ(s.ButtonColors[1], 16 + 256 * 64 + 65536 * 120);
    EXPECT_EQ(s.ButtonColors[6], 0);
    EXPECT_EQ(s.ButtonColors[10], 5);
}

// Files that the full-default test rebuilds.
struct BrokenFileCase {
    const char* name;
    // Takes the custom file's lines and returns a broken copy to be written in its place.
    std::function<QStringList(QStringList)> breakFile;
    bool failure;  // a reading failure: JPGQuality 75, and for out of step every folder's default
    // Whether all six folders end up at their program-folder defaults.
    bool folderDefaults;
};

void PrintTo(const BrokenFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadSettingsRebuild : public testing::TestWithParam<BrokenFileCase> {};

// A non-empty device cache is written beforehand, so its being emptied shows that the rebuild ran.
TEST_P(LoadSettingsRebuild, AssignsTheFullDefaultSetAndRewritesTheFile)
{
    const BrokenFileCase& c = GetParam();
    Sandbox box;
    writeIni(box, c.breakFile(customFile(box)));
    box.writeFile("DevicesDatabase.log", "0 Cam 320x240@24\r\n");
    SettingsModel s = modelIn(box);
    load(s);

    EXPECT_TRUE(rebuilt(s, box));
    EXPECT_EQ(iniLines(box).size(), 128);
    EXPECT_EQ(box.readFile("DevicesDatabase.log"), QByteArray());
    // The title-line cases still read the file, so JPGQuality keeps the custom 90; only a reading
    // failure leaves it at 75.
    EXPECT_EQ(s.JPGQuality, c.failure ? 75 : 90);
    EXPECT_EQ(hasDefaultFolders(s, box), c.folderDefaults);
}

// The two number cases overflow their fields: 40000 does not fit ScanRefresh's 16 bits, and
// 2147483648 does not fit Device's 32. Each is a reading failure, but the keys stay in step, so
// the folders keep their custom values.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsRebuild,
    testing::Values(
        BrokenFileCase{"EmptyTitleLine",
                       [](QStringList l) {
                           // An empty or short title line still leads to the full default set and
                           // a rewritten file, although the values were read.
                           l[0] = "";
                           return l;
                       },
                       false, false},
        BrokenFileCase{"ShortTitleLine",
                       [](QStringList l) {
                           l[0] = " ;v ";
                           return l;
                       },
                       false, false},
        BrokenFileCase{"ExtraLine",
                       [](QStringList l) {
                           // An empty line at 10 shifts every later key onto a value line, putting
                           // the file out of step.
                           l.insert(10, "");
                           return l;
                       },
                       true, true},
        BrokenFileCase{"MissingLine",
                       [](QStringList l) {
                           // Removing one line shifts every key after it in the same way.
                           l.removeAt(40);
                           return l;
                       },
                       true, true},
        BrokenFileCase{"CommaInAnUnquotedField",
                       [](QStringList l) {
                           // A comma in an unquoted value is handled like the out-of-step files: a
                           // reading failure with folder defaults.
                           return withValue(l, "[PictureEditor]", "C:/Prog, Inc/ed.exe");
                       },
                       true, true},
        BrokenFileCase{"RenamedKey",
                       [](QStringList l) {
                           // The expected key differs from the written one only in letter case,
                           // and that is already enough for a mismatch.
                           l[keyIndex(l, "[Stoptime]")] = "[StopTime]";
                           return l;
                       },
                       true, true},
        BrokenFileCase{"NumberOutOfRange",
                       [](QStringList l) { return withValue(l, "[ScanRefresh]", " 40000 "); },
                       true, false},
        BrokenFileCase{"NumberOutOfRangeFor32Bits",
                       [](QStringList l) { return withValue(l, "[Device]", " 2147483648 "); },
                       true, false}));

// 32768 does not fit the 16-bit SaveFileNameOptions. The variable keeps the 1 it had, because it
// is outside the full default set, yet the keys after it are still read (EmbedFontName stays
// Arial) and the file is rebuilt.
TEST(LoadSettings, OutOfRangeNumberKeepsTheVariableUntilTheRebuild)
{
    Sandbox box;
    writeIni(box, withValue(customFile(box), "[SaveFileNameOptions]", " 32768 "));
    SettingsModel s = modelIn(box);
    s.SaveFileNameOptions = 1;
    load(s);
    EXPECT_EQ(s.SaveFileNameOptions, 1);  // not part of the full default set
    EXPECT_EQ(s.EmbedFontName, "Arial");
    EXPECT_TRUE(rebuilt(s, box));
}

TEST(LoadSettings, FileThatEndsEarlyKeepsItsValuesAndIsNotRewritten)
{
    Sandbox box;
    QStringList lines = customFile(box);
    // Keeps the lines up to and including the [SaveAsPath] key, so the file ends on a key with no
    // value line.
    lines = lines.mid(0, keyIndex(lines, "[SaveAsPath]") + 1);  // key line without its value
    writeIni(box, lines);
    const QByteArray before = box.readFile("Tolvex.ini");
    SettingsModel s = modelIn(box);
    s.MaxBurstFrames = 7;
    s.FtpHost = "kept.example.org";
    load(s);

    // Values before the cut are read, and those after it keep what the model held. JPGQuality
    // still comes out 75, and neither the file nor the device cache is written.
    EXPECT_EQ(s.ButtonStyle, 2);
    EXPECT_EQ(s.StartMode, 3);
    EXPECT_EQ(s.PicturePath, "/data/snaps");
    EXPECT_EQ(s.SaveAsPath, box.programFolder());  // not read: empty, then repaired
    EXPECT_EQ(s.MaxBurstFrames, 7);
    EXPECT_EQ(s.FtpHost, "kept.example.org");
    EXPECT_EQ(s.JPGQuality, 75);
    EXPECT_EQ(box.readFile("Tolvex.ini"), before);
    EXPECT_FALSE(QFileInfo::exists(box.programFolder() + "/DevicesDatabase.log"));
}

// An overflow that would cause a rebuild is followed by the end of the file. ScanRefresh ends at
// its default 25, and the end of the file wins: the file stays untouched.
TEST(LoadSettings, EndOfFileAfterAnOutOfRangeNumberKeepsTheFile)
{
    Sandbox box;
    QStringList lines = withValue(customFile(box), "[ScanRefresh]", " 99999 ");
    writeIni(box, lines.mid(0, 60));
    const QByteArray before = box.readFile("Tolvex.ini");
    SettingsModel s = modelIn(box);
    load(s);
    EXPECT_EQ(s.ButtonStyle, 2);
    EXPECT_EQ(s.ScanRefresh, 25);
    EXPECT_EQ(box.readFile("Tolvex.ini"), before);
}

// Losing a key line and also ending early is still treated as out of step and rebuilt, unlike a
// file that only ends early.
TEST(LoadSettings, OutOfStepFileThatAlsoEndsEarlyIsRebuilt)
{
    Sandbox box;
    QStringList lines = customFile(box);
    // Removing a key line alone shifts every later value onto the wrong key.
    lines.removeAt(keyIndex(lines, "[ftpHost]"));
    writeIni(box, lines.mid(0, 100));
    SettingsModel s = modelIn(box);
    load(s);
    EXPECT_TRUE(rebuilt(s, box));
    EXPECT_TRUE(hasDefaultFolders(s, box));
}

// An extra line and a missing one near the top shift the keys and then put them back
// in step; nothing from the first wrong key on may reach the settings that the full
// default set leaves alone, or they would keep wrong values for good.
TEST(LoadSettings, OutOfStepFileGivesNoValueFromTheFirstWrongKeyOn)
{
    // The keys from [PicturePath] to [SaveBitmapType] move down one line, and the value removed
    // after [SaveBitmapType] brings the keys back in step from [ButtonColor] on, as the assertion
    // checks.
    Sandbox box;
    QStringList lines = customFile(box);
    lines.insert(keyIndex(lines, "[PicturePath]"), "[Extra]");
    lines.removeAt(keyIndex(lines, "[SaveBitmapType]") + 1);
    ASSERT_EQ(lines[keyIndex(lines, "[ButtonColor]") + 1], " 2 ");  // back in step
    writeIni(box, lines);
    SettingsModel s = modelIn(box);
    load(s);

    // A fresh model gives the start values of the fields the full default set leaves alone; they
    // must not have taken anything from the shifted lines.
    const SettingsModel before = modelIn(box);
    EXPECT_TRUE(rebuilt(s, box));
    EXPECT_TRUE(hasDefaultFolders(s, box));
    EXPECT_EQ(s.CaptureDevice, 0);
    EXPECT_EQ(s.JPGQuality, 75);
    EXPECT_EQ(s.SaveFileNameOptions, before.SaveFileNameOptions);
    EXPECT_EQ(s.EmbedFontSize, before.EmbedFontSize);
    EXPECT_EQ(s.EmbedFontBold, before.EmbedFontBold);
    EXPECT_EQ(s.EmbedFontName, before.EmbedFontName);
    EXPECT_EQ(s.ShortcutKeys, (std::array<int16_t, 4>{113, 114, 121, 0}));

    // The rewritten file holds defaults throughout, including the fields outside the full default
    // set.
    const QStringList file = iniLines(box);
    EXPECT_EQ(valueAfter(file, "[SaveFileNameOptions]"), " 0 ");
    EXPECT_EQ(valueAfter(file, "[JPG-Quality]"), " 75 ");
    EXPECT_EQ(valueAfter(file, "[PicturePath]"), box.programFolder() + "/CamSnapshots");
    EXPECT_EQ(valueAfter(file, "[EmbedFontName]"), "");
    EXPECT_EQ(valueAfter(file, "[ShortcutkeyReserved]"), " 0 ");
}

// A FIFO, a device or a huge file in the settings file's place is a file that cannot
// be read: no waiting, no growing memory, the default settings and a reason on
// standard error. A pipe or a device is left as it was (a huge file is rebuilt).
TEST(LoadSettings, OnlyARegularFileOfASettingsFilesSizeIsRead)
{
    // Each case puts a different kind of file at the settings path before loading.
    struct Case {
        const char* name;
        std::function<void(const QString&)> place;
    };
    const Case cases[] = {
        {"fifo", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0); }},
        {"link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"huge file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(";Vyk-Ondrel Tolvex v1.0.0\r\n");
             // Grows the file to 2 MiB past its valid title line; the size alone must make it
             // unreadable.
             ASSERT_TRUE(file.resize(qint64(2) << 20));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        QDir().mkpath(box.programFolder());
        c.place(iniPath(box));
        const QFileInfo placed(iniPath(box));
        // SIGALRM's default action ends the process, so a read that blocks on the FIFO or reads
        // /dev/zero without end fails the run instead of hanging it.
        alarm(20);  // a reading that waits on the pipe or reads forever ends the test
        testing::internal::CaptureStderr();
        SettingsModel s = modelIn(box);
        // ButtonStyle 2 turning into 4 shows that the defaults were applied.
        s.ButtonStyle = 2;
        load(s);
        // The single-value write runs under the same alarm and stderr capture, so it too must not
        // block on the pipe or device.
        WriteIniValue(s, "[Device]", 3);
        const std::string err = testing::internal::GetCapturedStderr();
        alarm(0);
        EXPECT_EQ(s.ButtonStyle, 4);
        EXPECT_TRUE(hasDefaultFolders(s, box));
        // The reason printed on standard error names the settings path.
        EXPECT_NE(err.find(iniPath(box).toStdString()), std::string::npos) << err;
        const QFileInfo after(iniPath(box));
        // A link stays a link and a FIFO stays something other than a regular file; only the huge
        // regular file is replaced.
        EXPECT_EQ(after.isSymLink(), placed.isSymLink());
        EXPECT_EQ(after.isFile(), placed.isFile());
    }
}

namespace {

// Collects the settings warnings seen while one load runs; cleared before each case.
QStringList g_settingsWarnings;

// Keeps only warnings of the settings category; every other message is dropped, not passed on to
// the previous handler.
void keepSettingsWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && QByteArray(context.category) == "tolvex.settings")
        g_settingsWarnings.append(text);
}

}  // namespace

// What a crash may leave on some file systems: the file's size in NUL bytes. Such a
// file, or any without the first key line where it belongs, one too large to be a
// settings file or one whose values are out of step, is rebuilt as a missing one
// is, and the user's file is kept beside it and named in the log.
TEST(LoadSettings, FileWithoutAValidFirstKeyLineIsKeptAsBadAndRebuilt)
{
    struct Case {
        const char* name;
        QByteArray content;
        bool secondInstance;
    };
    // Each case is either not a settings file, lacks [Device] as the first key line, exceeds 1 MiB
    // (1100 KiB of filler), or has a second key that is not the expected one.
    const Case cases[] = {
        {"NUL bytes", QByteArray(4096, '\0'), false},
        {"NUL bytes, second copy", QByteArray(4096, '\0'), true},
        {"NUL bytes in lines", QByteArray(40, '\0') + "\r\n" + QByteArray(40, '\0') + "\r\n" + QByteArray(40, '\0'),
         false},
        {"title and comment only", ";Vyk-Ondrel Tolvex v100\r\n;comment\r\n", false},
        {"first key missing", ";Vyk-Ondrel Tolvex v100\r\n;comment\r\n 3 \r\n[PicturePath]\r\n/data\r\n", false},
        {"over 1 MiB", ";Vyk-Ondrel Tolvex v100\r\n;comment\r\n[Device]\r\n0\r\n" + QByteArray(1100 * 1024, 'x'), false},
        {"values out of step", ";Vyk-Ondrel Tolvex v100\r\n;comment\r\n[Device]\r\n0\r\n[NotTheNextKey]\r\n5\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox box;
        // The second instance reads and keeps its own file, so its .bad copy lies beside that
        // file.
        const QString file = c.secondInstance ? "Tolvex2.ini" : "Tolvex.ini";
        box.writeFile(file, c.content);
        box.writeFile("DevicesDatabase.log", "0 Cam 320x240@24\r\n");
        SettingsModel s = modelIn(box);
        s.SecondInstance = c.secondInstance ? -1 : 0;
        s.FtpHost = "not.a.default";
        g_settingsWarnings.clear();
        // The handler is installed only around the load and then restored, so gtest's own output
        // is unaffected.
        const QtMessageHandler previous = qInstallMessageHandler(keepSettingsWarnings);
        load(s);
        qInstallMessageHandler(previous);

        EXPECT_EQ(s.ButtonStyle, 4);
        EXPECT_EQ(s.FtpHost, "127.0.0.1");
        EXPECT_TRUE(hasDefaultFolders(s, box));
        const QStringList lines = crLfLines(box.readFile(file));
        ASSERT_EQ(lines.size(), 128);
        EXPECT_TRUE(lines[0].startsWith(";Vyk-Ondrel Tolvex v"));
        EXPECT_EQ(lines[2], "[Device]");
        // The user's bytes survive unchanged in a copy with a .bad suffix beside the rebuilt file.
        EXPECT_EQ(box.readFile(file + ".bad"), c.content);
        EXPECT_EQ(box.readFile("DevicesDatabase.log"), QByteArray());
        // Exactly one settings warning names the .bad file.
        EXPECT_EQ(g_settingsWarnings.filter(file + ".bad").size(), 1) << g_settingsWarnings.join('\n').toStdString();
    }
}

// The first load writes the file and the second reads it; a good read must leave no .bad copy.
TEST(LoadSettings, AGoodFileLeavesNoBadFile)
{
    Sandbox box;
    SettingsModel s = modelIn(box);
    load(s);  // the first start writes the file
    load(s);
    EXPECT_FALSE(QFileInfo::exists(iniPath(box) + ".bad"));
}
