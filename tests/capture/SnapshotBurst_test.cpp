/*
 * Drives the main window through snapshot, burst, burst-count menu and save-mode actions against
 * the harness's synthetic capture system. Each test then checks the pictures written to the
 * picture folder, the notices emitted, the sounds played and the settings model s. The Capture
 * fixture starts a live preview and records every noticeShown text in order, so a test can compare
 * the exact sequence of notices. Results are read from a name-sorted folder listing and from the
 * harness's recorders for sounds and boxes, so first and last file names are the lowest and
 * highest.
 */
#include "Children.h"
#include "MainWindowHarness.h"
#include "buttons/StyledButton.h"
#include "capture/PictureSaving.h"
#include "core/SaveModes.h"
#include "settings/GDIPlusJPGConvertor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QImageReader>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Combines the gtest fixture with the harness, which supplies the settings model s, the sandbox
// box, the sound and prompt recorders, and start and restart.
struct Capture : ::testing::Test, MainWindowHarness {
    // Every noticeShown text in the order emitted; tests compare the whole list, so an extra or
    // repeated notice fails them.
    QStringList notices;

    // Gives a shown window with its preview started. The notice recorder is connected before
    // cmdStart_Click, so anything the window announces from then on is kept.
    frmMain& previewing()
    {
        // The variable is set and reloadSettings is called before start(), so the capture system
        // reads it before the window loads.
        qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
        capture->reloadSettings();
        frmMain& m = start();
        QObject::connect(&m, &frmMain::noticeShown, [this](const QString& t) { notices << t; });
        m.show();
        m.cmdStart_Click();
        return m;
    }

    QStringList picturesIn(const QString& folder) const
    {
        // Only files are listed, sorted by name, so files.first() and files.last() are the lowest
        // and highest names.
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

}  // namespace

TEST_F(Capture, SnapshotWritesAJpegOfTheLivePicture)
{
    frmMain& m = previewing();
    m.cmdSnapShot_Click();
    const QStringList files = picturesIn(s.PicturePath);
    // On failure, the recorded notices and the folder path are printed to show why nothing or too
    // much was written.
    ASSERT_EQ(files.size(), 1) << notices.join("|").toStdString() << s.PicturePath.toStdString();
    EXPECT_TRUE(files[0].startsWith("Cam0Pic"));
    EXPECT_TRUE(files[0].endsWith(".jpg"));
    const QImage saved = QImageReader(s.PicturePath + "/" + files[0]).read();
    // The saved JPEG keeps the dimensions of the picture currently shown in Image4.
    EXPECT_EQ(saved.size(), child<PreviewImage>(m, "Image4")->image().size());
    EXPECT_EQ(notices, QStringList{"Snapshot Saved"});
    EXPECT_EQ(sound.played, QStringList{box.programFolder() + "/sound1.bin"});
    EXPECT_EQ(m.viewerFolderIndex(), 0);
}

TEST_F(Capture, TwoSnapshotsInOneSecondGiveTwoFiles)
{
    frmMain& m = previewing();
    m.cmdSnapShot_Click();
    // Two clicks within the same second must still give two distinct names, so neither overwrites
    // the other.
    m.cmdSnapShot_Click();
    EXPECT_EQ(picturesIn(s.PicturePath).size(), 2);
}

TEST_F(Capture, SnapshotIntoAMissingFolderSaysSo)
{
    frmMain& m = previewing();
    // PicturePath is changed after start-up, so the snapshot must read the folder at click time
    // and find it absent.
    s.PicturePath = box.programFolder() + "/gone/CamSnapshots";
    m.cmdSnapShot_Click();
    EXPECT_EQ(notices, QStringList{"Snapshot NOT saved: the folder does not exist"});
}

TEST_F(Capture, FailedBurstShowsOneFailureNotice)
{
    frmMain& m = previewing();
    s.PicturePath = box.programFolder() + "/gone/CamSnapshots";
    m.cmdBurst_Click();
    // The burst announces itself first, then reports its outcome once as a count (0 of 10), not
    // one notice per failed frame.
    EXPECT_EQ(notices, QStringList({"Burst (taking 10 pictures)...", "Burst: 0 of 10 saved, the folder does not exist"}));
    // The notice window's lblMessage holds the last text shown.
    EXPECT_EQ(child<QLabel>(*m.notice(), "lblMessage")->text(), "Burst: 0 of 10 saved, the folder does not exist");
}

TEST_F(Capture, EncoderBoxIsACriticalStopUnderTheProgramsTitle)
{
    frmMain& m = previewing();
    SaveResult failed;
    // Only boxText is set. The second call, with a default SaveResult, shows nothing, so exactly
    // one box is recorded.
    failed.boxText = kEncoderUnavailableText;
    m.showSaveBox(failed);
    m.showSaveBox(SaveResult{});
    ASSERT_EQ(prompts.boxes.size(), 1);
    EXPECT_EQ(prompts.boxes[0].kind, "message");
    EXPECT_EQ(prompts.boxes[0].icon, BoxIcon::Critical);
    EXPECT_EQ(prompts.boxes[0].text, "Error loading GDI+!");
    EXPECT_FALSE(prompts.boxes[0].title.isEmpty());
    EXPECT_EQ(prompts.boxes[0].title, QGuiApplication::applicationDisplayName());
}

TEST_F(Capture, BurstSavesItsFramesAndPutsNamingAndTitleBack)
{
    frmMain& m = previewing();
    // With FileCounter 5 and option 1, burst frames are numbered from the counter, zero-padded to
    // five digits: ten frames run 00005 through 00014. Afterwards the counter, the naming option
    // and the title must be as they were.
    s.FileCounter = 5;
    s.SaveFileNameOptions = 1;
    const QString title = m.windowTitle();
    m.cmdBurst_Click();
    const QStringList files = picturesIn(s.PicturePath);
    ASSERT_EQ(files.size(), 10);
    EXPECT_TRUE(files.first().startsWith("Burst"));
    EXPECT_TRUE(files.first().endsWith("_frame00005.jpg")) << files.first().toStdString();
    EXPECT_TRUE(files.last().endsWith("_frame00014.jpg")) << files.last().toStdString();
    EXPECT_EQ(s.FileCounter, 5);
    EXPECT_EQ(s.SaveFileNameOptions, 1);
    EXPECT_EQ(m.windowTitle(), title);
    EXPECT_EQ(notices, QStringList{"Burst (taking 10 pictures)..."});
    EXPECT_EQ(sound.played, QStringList{box.programFolder() + "/sound2.bin"});
}

TEST_F(Capture, BurstMenuTicksTheCountAndChoosesANewOne)
{
    frmMain& m = previewing();
    m.mnuburstframes_Click();
    // The mnub actions are keyed by frame count. Opening the menu ticks the one equal to
    // MaxBurstFrames, 10 by default, and no other.
    EXPECT_TRUE(child<QAction>(m, "mnub", 10)->isChecked());
    EXPECT_FALSE(child<QAction>(m, "mnub", 2)->isChecked());
    m.mnub_Click(16);
    EXPECT_EQ(s.MaxBurstFrames, 16);
    // Choosing 40 leaves MaxBurstFrames at the 16 chosen before.
    m.mnub_Click(40);
    EXPECT_EQ(s.MaxBurstFrames, 16);
    m.mnuburstframes_Click();
    EXPECT_TRUE(child<QAction>(m, "mnub", 16)->isChecked());
    EXPECT_FALSE(child<QAction>(m, "mnub", 10)->isChecked());
    // No item exists for 3, so opening the menu ticks none of them.
    s.MaxBurstFrames = 3;
    m.mnuburstframes_Click();
    for (QAction* item : child<QMenu>(m, "mnuburstframes")->actions())
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
}

TEST_F(Capture, SaveModeOptionsArmTheirTimersStoppedAndRunning)
{
    frmMain& m = previewing();
    // Option 3 sets motion-record mode, starts tmrAutoMotion and marks the title. Option 0 goes
    // back to manual, stops that timer and restores the plain title.
    m.selectSaveOption(3);
    EXPECT_EQ(s.SaveMode, kModeMotionRecord);
    EXPECT_EQ(s.MotionRecordMode, 1);
    EXPECT_TRUE(child<QTimer>(m, "tmrAutoMotion")->isActive());
    EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *MotionRecord mode*");
    m.selectSaveOption(0);
    EXPECT_EQ(s.SaveMode, kModeManual);
    EXPECT_EQ(s.MotionRecordMode, 0);
    EXPECT_FALSE(child<QTimer>(m, "tmrAutoMotion")->isActive());
    EXPECT_EQ(m.windowTitle(), m.baseTitle());

    // The preview is stopped first; choosing auto-save still arms tmrAutoSave, covering the
    // stopped case of the test's name.
    m.cmdStop_Click();
    m.selectSaveOption(1);
    EXPECT_EQ(s.SaveMode, kModeAutoSave);
    EXPECT_TRUE(child<QTimer>(m, "tmrAutoSave")->isActive());
    EXPECT_EQ(m.windowTitle(), m.baseTitle());
}

TEST_F(Capture, SavedModeIsSelectedAtStartUp)
{
    start();
    // AutoRunMode 2 is written into the settings file so the restarted window reads it during its
    // load and selects the matching option button.
    WriteIniValue(s, "[AutoRunMode]", 2);
    frmMain& m = restart();
    EXPECT_TRUE(child<StyledButton>(m, "OptSaveChoice", 2)->Value());
    EXPECT_EQ(s.SaveMode, kModeMotionSave);
    EXPECT_TRUE(child<QTimer>(m, "tmrAutoMotion")->isActive());
}

// With counter naming a new run continues after the last run's pictures and
// videos instead of replacing Cam00000.jpg, Cam00001.jpg, ...
TEST_F(Capture, ASecondRunKeepsTheFirstRunsCounterNamedPictures)
{
    // Only creates the settings file and folders; the naming option is then written to the file
    // and read back by the restart below.
    previewing();
    WriteIniValue(s, "[SaveFileNameOptions]", 2);
    // Immediately invoked so a reference to the restarted, shown and previewing window can be
    // bound in one expression.
    frmMain& first = [this]() -> frmMain& {
        frmMain& m = restart();
        m.show();
        m.cmdStart_Click();
        return m;
    }();
    ASSERT_EQ(s.SaveFileNameOptions, 2);
    first.cmdSnapShot_Click();
    first.cmdSnapShot_Click();
    // With counter naming (option 2), numbering starts at 00000 in an empty folder.
    ASSERT_EQ(picturesIn(s.PicturePath), QStringList({"Cam00000.jpg", "Cam00001.jpg"}));
    const QByteArray before0 = box.readFile("CamSnapshots/Cam00000.jpg");
    const QByteArray before1 = box.readFile("CamSnapshots/Cam00001.jpg");
    // The last run's newest counter name is a video.
    QFile video(s.VideoPath + "/Cam00002.avi");
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write("RIFF");
    video.close();

    frmMain& second = restart();
    EXPECT_EQ(s.FileCounter, 3);
    second.show();
    second.cmdStart_Click();
    second.cmdSnapShot_Click();
    // The new snapshot takes 00003, skipping the 00002 held by the video, and the earlier pictures
    // keep their bytes.
    EXPECT_EQ(picturesIn(s.PicturePath), QStringList({"Cam00000.jpg", "Cam00001.jpg", "Cam00003.jpg"}));
    EXPECT_EQ(box.readFile("CamSnapshots/Cam00000.jpg"), before0);
    EXPECT_EQ(box.readFile("CamSnapshots/Cam00001.jpg"), before1);
}
