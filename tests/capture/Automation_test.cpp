/*
 * Drives the main window's automatic modes, its time window and its interval box against a
 * synthetic capture device whose clock and timers the tests step by hand. The fixture opens the
 * window over a scene named in an environment variable and replaces the time-of-day and upload
 * hooks, so each upload's clock time and picture are kept. It also collects notices and titles
 * from the window's signals. Each test opens or starts previewing, stops the real timers, then
 * calls the timer slots in a fixed order: the frame pump, then the detector or saver, then an
 * event-queue drain that lets the queued upload run. Results are read back from the save folders,
 * the kept uploads, the played sounds, the prompts and the titles.
 */
#include "Children.h"
#include "MainWindowHarness.h"
#include "buttons/StyledButton.h"
#include "core/SaveModes.h"
#include "platform/capdriver/TimeSource.h"
#include "platform/video/VideoRecording.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using platform::capdriver::CaptureSystem;
using platform::capdriver::ManualTimeSource;

namespace {

// The main window over a test-pattern device whose clock moves only when the test
// says so; every timer tick is called by hand, half a second or a second apart.
struct Automation : ::testing::Test, MainWindowHarness {
    // Shared with every CaptureSystem the fixture builds, so advancing it moves the synthetic
    // device's scene; it starts at 0 ms.
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>(0);
    // Returned by the time-of-day hook; the time-window tests set it before each tmrTime_Timer
    // call.
    QTime timeOfDay{12, 0};
    // The clock's milliseconds at each upload, e.g. 10000 for a motion found by the tick at 10 s.
    QList<qint64> uploadTimes;
    QList<QImage> uploadPictures;
    QStringList notices;
    // Collects across rows, because each open connects a new window to this same list; looping
    // tests clear it themselves.
    QStringList titles;  // every title the window showed, in order

    frmMain& open(const QByteArray& scene, int option)
    {
        // The clock goes back to 0 before the device is built, so a scene such as "event:at=10"
        // counts from the window's start.
        clock->set(0);
        qputenv("TOLVEX_SYNTH_SCENE", scene);
        qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
        // The environment variables above are set first, and a new capture system is made on every
        // open, so each row of a looping test gets a fresh device over its own scene.
        capture = std::make_unique<CaptureSystem>(clock, nullptr);
        frmMain& m = start();
        m.setTimeOfDay([this] { return timeOfDay; });
        m.setDoTheFTP([this](QImage& picture) {
            uploadTimes << clock->msecsSinceStart();
            uploadPictures << picture;
        });
        QObject::connect(&m, &frmMain::noticeShown, [this](const QString& t) { notices << t; });
        QObject::connect(&m, &QWidget::windowTitleChanged, [this](const QString& t) { titles << t; });
        m.show();
        // These settings are written after show and before the save option is chosen, so the
        // chosen mode starts from them; individual tests override them afterwards.
        s.SaveConfirmation = 0;
        s.UseBurstAsSnapshot = 0;
        s.NoiseReduction = 0;
        s.MotionSensing = 3;
        s.SoundFlags = {0, 0, 1, 1};
        m.selectSaveOption(option);
        return m;
    }

    frmMain& previewing(const QByteArray& scene, int option)
    {
        // Starts the preview, then stops the timers that start brings up, so only the test's
        // explicit calls tick.
        frmMain& m = open(scene, option);
        m.cmdStart_Click();
        stopTimers(m);
        return m;
    }

    static void stopTimers(frmMain& m)
    {
        // The preview start, the record command and the time window can all start these timers
        // again, which is why tests call this after each of them.
        for (QTimer* t : {child<QTimer>(m, "tmrMain"), child<QTimer>(m, "tmrAutoSave"), child<QTimer>(m, "tmrAutoMotion"), child<QTimer>(m, "tmrTime")})
            t->stop();
    }

    // Half a second later the frame pump grabs that moment's frame, then the detector looks.
    void motionTicks(frmMain& m, int count)
    {
        // Each pass is 500 ms of device time: 60 passes reach 30 s and 120 reach 60 s.
        for (int i = 0; i < count; ++i) {
            clock->advance(500);
            m.tmrMain_Timer();
            m.tmrAutoMotion_Timer();
            QCoreApplication::processEvents();  // the upload, which follows the tick
        }
    }

    // One tick of the interval saver, and the upload that follows it.
    static void autoSaveTick(frmMain& m)
    {
        m.tmrAutoSave_Timer();
        QCoreApplication::processEvents();
    }

    static QStringList picturesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

}  // namespace

TEST_F(Automation, MotionSaveWritesPicturesOnlyAroundTheEvent)
{
    frmMain& m = previewing("event:at=10,for=3", 2);
    // 60 ticks reach 30 s, past both turns of the event that starts at 10 s and lasts 3 s.
    motionTicks(m, 60);
    // The frame turns at 10 s and back at 13 s; each turn is one motion.
    EXPECT_EQ(uploadTimes, QList<qint64>({10000, 13000}));
    const QStringList files = picturesIn(s.MotionPicsPath);
    EXPECT_EQ(files.size(), 2) << files.join(",").toStdString();
    for (const QString& f : files)
        EXPECT_TRUE(f.startsWith("Cam0Pic")) << f.toStdString();
    // One alert sound for each of the two motions.
    EXPECT_EQ(sound.played.count(box.programFolder() + "/sound4.bin"), 2);
    EXPECT_EQ(titles.count(m.baseTitle() + " *Motion detected*"), 2);
    EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *MotionSave mode*");
    EXPECT_TRUE(picturesIn(s.AutoSavePath).isEmpty());
    EXPECT_TRUE(prompts.boxes.isEmpty());
}

TEST_F(Automation, AStillSceneWritesNothingInAMinute)
{
    // Both noise-reduction settings; each pass opens a fresh window, and since neither pass
    // uploads anything, the shared upload list stays empty.
    for (const int16_t filter : {int16_t(0), int16_t(1)}) {
        frmMain& m = previewing("still", 2);
        s.NoiseReduction = filter;
        motionTicks(m, 120);
        EXPECT_TRUE(uploadTimes.isEmpty()) << "filter " << filter;
        EXPECT_TRUE(picturesIn(s.MotionPicsPath).isEmpty()) << "filter " << filter;
        EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *MotionSave mode*");
    }
}

TEST_F(Automation, ConfirmationDecidesAndNeverTakesABurst)
{
    const struct {
        bool answer;
        int16_t burst;
        int pictures;
    } rows[] = {{false, 0, 0}, {false, 1, 0}, {true, 1, 2}};
    for (const auto& r : rows) {
        frmMain& m = previewing("event:at=10,for=3", 2);
        s.SaveConfirmation = 1;
        s.UseBurstAsSnapshot = r.burst;
        prompts.boxes.clear();
        // Two answers, one for each motion's question.
        prompts.yesNoAnswers = {r.answer, r.answer};
        uploadTimes.clear();
        sound.played.clear();
        motionTicks(m, 60);
        const QString question = "yesNo:Motion Detected|A motion has been detected.\nDo you want to save the image?";
        QStringList questions;
        for (const PromptsFake::Box& b : prompts.boxes)
            questions << b.kind + ":" + b.title + "|" + b.text;
        EXPECT_EQ(questions, QStringList({question, question}));
        const QStringList files = picturesIn(s.MotionPicsPath);
        EXPECT_EQ(files.size(), r.pictures) << "answer " << r.answer << " burst " << r.burst;
        for (const QString& f : files)
            EXPECT_FALSE(f.startsWith("Burst")) << f.toStdString();
        // The upload and the sound come before the question, whatever the answer.
        EXPECT_EQ(uploadTimes.size(), 2);
        EXPECT_EQ(sound.played.count(box.programFolder() + "/sound4.bin"), 2);
        // The folder is emptied so the next row's count starts from zero.
        for (const QString& f : files)
            QFile::remove(s.MotionPicsPath + "/" + f);
    }
}

TEST_F(Automation, MotionWithBurstsChosenTakesABurstIntoTheMotionFolder)
{
    frmMain& m = previewing("event:at=10,for=3", 2);
    s.UseBurstAsSnapshot = 1;
    s.MaxBurstFrames = 3;
    // 30 ticks reach 15 s, past both turns; three frames per burst times two motions gives the six
    // files expected below.
    motionTicks(m, 30);
    const QStringList files = picturesIn(s.MotionPicsPath);
    EXPECT_EQ(files.size(), 6) << files.join(",").toStdString();  // two motions, three frames each
    for (const QString& f : files)
        EXPECT_TRUE(f.startsWith("Burst")) << f.toStdString();
    EXPECT_EQ(uploadTimes, QList<qint64>({10000, 13000}));
}

TEST_F(Automation, MotionRecordIgnoresTheFirstFourCycles)
{
    const struct {
        const char* scene;
        bool detected;
    } rows[] = {
        {"event:at=1,for=0.5", false},  // a change in the first cycle is never reported
        {"event:at=4,for=100", false},  // nor in the fourth (ticks at 3.5 s and 4 s)
        {"event:at=5,for=100", true},   // the fifth cycle (4.5 s and 5 s) is tested
    };
    for (const auto& r : rows) {
        // Cleared per row, since the fixture's list gathers titles from earlier rows' windows too.
        titles.clear();
        // Option 3 is the motion-record mode; the test expects the record-mode setting to be 1
        // while it runs.
        frmMain& m = previewing(r.scene, 3);
        EXPECT_EQ(s.MotionRecordMode, 1);
        motionTicks(m, 20);
        EXPECT_EQ(titles.contains(m.baseTitle() + " *Motion detected*"), r.detected) << r.scene;
        EXPECT_TRUE(titles.contains(m.baseTitle() + " *MotionRecord mode*")) << r.scene;
        // The test expects the warm-up counter to read 5 while the mode runs and to drop to 0 once
        // the preview stops.
        EXPECT_EQ(m.motionWarmup(), 5);
        EXPECT_TRUE(picturesIn(s.MotionPicsPath).isEmpty());
        m.cmdStop_Click();
        EXPECT_EQ(m.motionWarmup(), 0);
    }
}

// A motion recording starts at the motion, and a motion save is made at once; the
// upload of the motion's frame comes after the tick, beside the running recording
// (a silent server would otherwise hold the recording's start for its whole limit).
TEST_F(Automation, TheMotionsRecordingOrSaveComesBeforeItsUpload)
{
    const struct {
        int option;
        bool recordingDuringUpload;
        int picturesDuringUpload;
    } rows[] = {
        {3, true, 0},
        {2, false, 1},
    };
    // Uses the synthetic audio source unless the environment already names one.
    if (!qEnvironmentVariableIsSet("TOLVEX_AUDIO"))
        qputenv("TOLVEX_AUDIO", "synthetic");
    for (const auto& r : rows) {
        frmMain& m = previewing("event:at=5,for=100", r.option);
        // The AVI sequencer factory is installed after previewing and before any motion, so the
        // recording that the motion starts can be written.
        capture->setSequencerFactory(platform::video::makeAviSequencerFactory());
        s.VidCompressDialog = 0;
        notices.clear();
        QList<bool> recording;
        QList<qsizetype> pictures;
        QList<QImage> uploaded;
        // Replaces the fixture's upload hook so it records the window's state at the moment of
        // each upload.
        m.setDoTheFTP([&](QImage& picture) {
            recording << m.recording();
            pictures << picturesIn(s.MotionPicsPath).size();
            uploaded << picture;
        });
        // 12 ticks reach 6 s, which passes the event at 5 s and the first four cycles that the
        // detector skips.
        motionTicks(m, 12);
        ASSERT_FALSE(recording.isEmpty()) << r.option;
        EXPECT_TRUE(notices.isEmpty()) << notices.join(" | ").toStdString();
        EXPECT_EQ(m.recording(), r.option == 3);
        EXPECT_EQ(recording.first(), r.recordingDuringUpload) << r.option;
        EXPECT_EQ(pictures.first(), r.picturesDuringUpload) << r.option;
        EXPECT_FALSE(uploaded.first().isNull()) << r.option;
        // Stops a running recording so the next row starts from a plain preview.
        if (m.recording())
            m.cmdStop_Click();
    }
}

TEST_F(Automation, AMotionTickInsideAnotherDoesNothing)
{
    frmMain& m = previewing("event:at=1,for=100", 2);
    int16_t nestedIndex = -1;
    // A timer's tick runs during the motion's yields.
    QObject::connect(&m, &QWidget::windowTitleChanged, [&](const QString& title) {
        // Only the first " *Motion detected*" title triggers the nested call; after that the guard
        // returns at once.
        if (nestedIndex != -1 || !title.endsWith(" *Motion detected*"))
            return;
        const int16_t before = int16_t(m.motionHistoryIndex());
        m.tmrAutoMotion_Timer();
        // Keeps the index when the nested tick left it unchanged, and -2 when it moved.
        nestedIndex = m.motionHistoryIndex() == before ? before : int16_t(-2);
    });
    motionTicks(m, 2);
    // 0 means the nested tick ran while the history index was 0 and left it there.
    EXPECT_EQ(nestedIndex, 0);
    // A single picture shows that the nested tick added no save of its own.
    EXPECT_EQ(picturesIn(s.MotionPicsPath).size(), 1);
}

TEST_F(Automation, UploadAndSaveEachStampTheirOwnCopy)
{
    // The upload draws on the work picture as its stamp does; the save after it must
    // not carry that mark, and the upload after an interval save gets no save stamp.
    frmMain& m = previewing("event:at=1,for=100", 2);
    s.SaveBitmapType = 1;
    s.EmbedTime = 0;
    m.setDoTheFTP([&](QImage& picture) {
        uploadPictures << picture;
        // Paints a red 60x60 square onto the picture it is handed; if that picture were the one
        // later saved, pixel (30,30) of the file would be red.
        QPainter(&picture).fillRect(0, 0, 60, 60, Qt::red);
    });
    motionTicks(m, 2);
    const QStringList files = picturesIn(s.MotionPicsPath);
    ASSERT_EQ(files.size(), 1);
    const QImage saved = QImageReader(s.MotionPicsPath + "/" + files[0]).read();
    // The saved pixel must match the live preview, so the upload's red mark did not reach the
    // saved copy.
    EXPECT_EQ(saved.pixel(30, 30), child<PreviewImage>(m, "Image4")->image().pixel(30, 30));

    uploadPictures.clear();
    // With the time embedded, the interval save stamps its own copy; the next check expects the
    // upload to equal the preview exactly.
    s.EmbedTime = 1;
    m.selectSaveOption(1);
    child<IntervalBox>(m, "txtSaveInterval")->setText("1");
    autoSaveTick(m);
    ASSERT_EQ(uploadPictures.size(), 1);
    EXPECT_EQ(uploadPictures[0], child<PreviewImage>(m, "Image4")->image());
    ASSERT_EQ(picturesIn(s.AutoSavePath).size(), 1);
}

TEST_F(Automation, AutoSaveEveryTwoSeconds)
{
    frmMain& m = previewing("still", 1);
    child<IntervalBox>(m, "txtSaveInterval")->setText("2");
    QStringList waitTitles;
    // The sleep hook records each wait with the title shown during it, instead of sleeping.
    m.setSleep([&](int ms) { waitTitles << QString::number(ms) + " " + m.windowTitle(); });
    QList<int> counts;
    for (int second = 0; second < 6; ++second) {
        clock->advance(1000);
        autoSaveTick(m);
        counts << picturesIn(s.AutoSavePath).size();
    }
    // A save comes on every second tick, at 2 s, 4 s and 6 s.
    EXPECT_EQ(counts, QList<int>({0, 1, 1, 2, 2, 3}));
    const QString saving = "200 " + m.baseTitle() + " *** SAVING ***";
    // One 200 ms wait under the saving title for each of the three saves.
    EXPECT_EQ(waitTitles, QStringList({saving, saving, saving}));
    EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *AutoSave mode*");
    EXPECT_EQ(sound.played.count(box.programFolder() + "/sound3.bin"), 3);
    EXPECT_EQ(uploadPictures.size(), 3);
    // The count starts again after each save: the next save is two seconds on.
    clock->advance(1000);
    autoSaveTick(m);
    EXPECT_EQ(picturesIn(s.AutoSavePath).size(), 3);
    clock->advance(1000);
    autoSaveTick(m);
    EXPECT_EQ(picturesIn(s.AutoSavePath).size(), 4);
}

TEST_F(Automation, AutoSaveWaitsForPreviewAndSkipsDuringARecording)
{
    frmMain& m = open("still", 1);
    child<IntervalBox>(m, "txtSaveInterval")->setText("2");
    // No preview yet, so this tick must not count toward the 2 s interval.
    autoSaveTick(m);  // the preview is not running: no second counts
    m.cmdStart_Click();
    stopTimers(m);
    // First counted second of the preview: 1 of 2, so no save yet.
    autoSaveTick(m);
    EXPECT_TRUE(picturesIn(s.AutoSavePath).isEmpty()) << "the first second of the preview";
    autoSaveTick(m);
    ASSERT_EQ(picturesIn(s.AutoSavePath).size(), 1);

    child<IntervalBox>(m, "txtSaveInterval")->setText("1");
    s.VidCompressDialog = 0;
    capture->setSequencerFactory(platform::video::makeAviSequencerFactory());
    if (!qEnvironmentVariableIsSet("TOLVEX_AUDIO"))
        qputenv("TOLVEX_AUDIO", "synthetic");
    // Clicking through the button exercises the same path a user takes; the timers are stopped
    // again below because recording can restart them.
    QTest::mouseClick(child<StyledButton>(m, "cmdRecord"), Qt::LeftButton);
    ASSERT_TRUE(m.recording());
    stopTimers(m);
    // With a 1 s interval, each of these ticks would save if recording did not block it.
    for (int i = 0; i < 3; ++i)
        autoSaveTick(m);
    EXPECT_EQ(picturesIn(s.AutoSavePath).size(), 1) << "no save during the recording";
    m.cmdStop_Click();
    ASSERT_FALSE(m.recording());
    ASSERT_TRUE(m.previewRunning()) << "the preview runs again after the recording";
    stopTimers(m);
    // Back in preview with a 1 s interval, a single tick saves.
    autoSaveTick(m);
    EXPECT_EQ(picturesIn(s.AutoSavePath).size(), 2);

    // Manual mode starts the count again: a second counted before does not carry over.
    child<IntervalBox>(m, "txtSaveInterval")->setText("2");
    // Counts one second toward the 2 s interval, a count that manual mode must then discard.
    autoSaveTick(m);
    m.selectSaveOption(0);
    autoSaveTick(m);
    EXPECT_EQ(m.windowTitle(), m.baseTitle());
    m.selectSaveOption(1);
    stopTimers(m);
    // After the reset, one tick gives 1 of 2 seconds, so the folder still holds two pictures; the
    // next tick makes the third.
    autoSaveTick(m);
    EXPECT_EQ(picturesIn(s.AutoSavePath).size(), 2);
    autoSaveTick(m);
    EXPECT_EQ(picturesIn(s.AutoSavePath).size(), 3);
}

TEST_F(Automation, AFailingAutomaticSaveIsReportedOncePerRun)
{
    frmMain& m = previewing("still", 1);
    child<IntervalBox>(m, "txtSaveInterval")->setText("1");
    const QString good = s.AutoSavePath;
    // A folder that does not exist under the test root, so every save fails.
    s.AutoSavePath = box.root() + "/gone";
    for (int i = 0; i < 4; ++i)
        autoSaveTick(m);
    // Four failing ticks, yet only one notice.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("Picture NOT saved: ")) << notices[0].toStdString();
    s.AutoSavePath = good;
    // A successful save in between lets the next failure be reported again, making two notices.
    autoSaveTick(m);
    s.AutoSavePath = box.root() + "/gone";
    autoSaveTick(m);
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(Automation, TimeWindowThroughTheNight)
{
    frmMain& m = open("still", 0);
    s.AutoTimer = 1;
    s.StartTime = "22:00";
    s.StopTime = "06:00";
    stopTimers(m);

    // A minute before the start: the title shows the start time and nothing starts.
    timeOfDay = QTime(21, 59);
    m.tmrTime_Timer();
    EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *Timer start 22:00*");
    EXPECT_FALSE(m.previewRunning());

    // At the start minute the preview starts and the timer-driven choice is AutoSave, with its
    // timer running.
    timeOfDay = QTime(22, 0);
    m.tmrTime_Timer();
    EXPECT_TRUE(m.previewRunning());
    EXPECT_TRUE(child<StyledButton>(m, "OptSaveChoice", 1)->Value());
    EXPECT_EQ(s.SaveMode, kModeAutoSave);
    EXPECT_TRUE(child<QTimer>(m, "tmrAutoSave")->isActive());
    EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *TimeAutoSave mode*");
    // The capture window's id, kept to show that later ticks inside the window do not restart the
    // preview.
    const qint32 window = m.capwnd();

    // Times on both sides of midnight, up to one minute before the stop.
    for (QTime t : {QTime(23, 0), QTime(3, 0), QTime(5, 59)}) {
        timeOfDay = t;
        m.tmrTime_Timer();
        EXPECT_EQ(m.capwnd(), window) << "no restart inside the window";
        EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *TimeAutoSave mode*");
    }

    // At the stop minute the mode falls back to manual and the timer setting is cleared to 0,
    // while the preview keeps running.
    timeOfDay = QTime(6, 0);
    m.tmrTime_Timer();
    EXPECT_TRUE(child<StyledButton>(m, "OptSaveChoice", 0)->Value());
    EXPECT_EQ(s.SaveMode, kModeManual);
    EXPECT_FALSE(child<QTimer>(m, "tmrAutoSave")->isActive());
    EXPECT_FALSE(child<QTimer>(m, "tmrAutoMotion")->isActive());
    EXPECT_EQ(s.AutoTimer, 0);
    EXPECT_EQ(m.windowTitle(), m.baseTitle());
    EXPECT_TRUE(m.previewRunning());  // the preview keeps running

    timeOfDay = QTime(22, 0);  // one-shot: the next evening does nothing
    m.tmrTime_Timer();
    EXPECT_EQ(m.windowTitle(), m.baseTitle());
}

TEST_F(Automation, TimeWindowKeepsAMotionModeAndSavesBesideIt)
{
    frmMain& m = open("still", 2);
    s.AutoTimer = 1;
    s.StartTime = "08:00";
    s.StopTime = "17:00";
    timeOfDay = QTime(9, 30);
    // 9:30 is already inside the window, so the first tick starts the motion-save mode at once.
    m.tmrTime_Timer();
    stopTimers(m);
    EXPECT_TRUE(child<StyledButton>(m, "OptSaveChoice", 2)->Value());
    EXPECT_EQ(s.SaveMode, kModeMotionSave);
    EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *TimeMotionSave mode*");
    child<IntervalBox>(m, "txtSaveInterval")->setText("1");
    // The interval saver also writes, and it uses the mode's own folder.
    autoSaveTick(m);
    EXPECT_EQ(picturesIn(s.MotionPicsPath).size(), 1);  // the folder of the mode

    // Woken after the stop minute: the window is left all the same.
    timeOfDay = QTime(18, 15);
    m.tmrTime_Timer();
    EXPECT_FALSE(m.windowTitle().contains(" *Time")) << m.windowTitle().toStdString();
    EXPECT_EQ(s.AutoTimer, 0);
    EXPECT_TRUE(child<StyledButton>(m, "OptSaveChoice", 0)->Value());
}

TEST_F(Automation, EveryAutomaticModeWaitsForTheTimeWindowAndKeepsToItAcrossMidnight)
{
    // 22:00 to 06:00 while the picture changes clearly every two seconds. At 21:00
    // no mode saves and the title keeps the timer-start text; inside, before and after
    // midnight, the mode saves; at 06:00 it is manual again.
    for (const int option : {kModeAutoSave, kModeMotionSave, kModeMotionRecord}) {
        SCOPED_TRACE(option);
        // Each pass opens a fresh window in one of the three automatic modes.
        frmMain& m = previewing("steps:every=2,by=000080", option);
        child<IntervalBox>(m, "txtSaveInterval")->setText("1");
        s.AutoTimer = 1;
        s.StartTime = "22:00";
        s.StopTime = "06:00";
        // AutoSave writes to its own folder; both motion modes write to the motion folder.
        const QString folder = option == kModeAutoSave ? s.AutoSavePath : s.MotionPicsPath;
        // One second: the time window, then the interval saver or two detector ticks.
        auto seconds = [&](int count) {
            for (int i = 0; i < count; ++i) {
                // The time window is ticked first, and the timers it may start are stopped at
                // once, so the rest of the second stays in the test's hands.
                m.tmrTime_Timer();
                stopTimers(m);
                if (option == kModeAutoSave) {
                    // In AutoSave mode one second is one clock step, one frame and one saver tick;
                    // the motion modes take two half-second detector ticks instead.
                    clock->advance(1000);
                    m.tmrMain_Timer();
                    m.tmrAutoSave_Timer();
                } else {
                    motionTicks(m, 2);
                }
            }
        };
        timeOfDay = QTime(21, 0);
        m.tmrTime_Timer();
        titles.clear();
        seconds(12);
        EXPECT_TRUE(picturesIn(folder).isEmpty());
        EXPECT_TRUE(titles.isEmpty()) << titles.join(" | ").toStdString();
        EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *Timer start 22:00*");
        // 0 shows that the detector never began its warm-up before the window opened.
        EXPECT_EQ(m.motionWarmup(), 0);
        if (option == kModeMotionRecord) {
            m.cmdStop_Click();
            continue;  // its recordings are the end-to-end case's
        }

        timeOfDay = QTime(23, 59);
        seconds(6);
        const qsizetype beforeMidnight = picturesIn(folder).size();
        // Six seconds of a picture that changes every two seconds must give at least two saves.
        EXPECT_GE(beforeMidnight, 2);
        timeOfDay = QTime(0, 0);
        seconds(6);
        const qsizetype afterMidnight = picturesIn(folder).size();
        EXPECT_GE(afterMidnight - beforeMidnight, 2);

        // The stop minute: nothing more, also before the window's own tick.
        timeOfDay = QTime(6, 0);
        // The saving timers are ticked at the stop minute before the time window's own tick, and
        // none of them may save.
        for (int i = 0; i < 4; ++i) {
            clock->advance(1000);
            m.tmrMain_Timer();
            m.tmrAutoSave_Timer();
            m.tmrAutoMotion_Timer();
        }
        EXPECT_EQ(picturesIn(folder).size(), afterMidnight);
        m.tmrTime_Timer();
        EXPECT_EQ(s.SaveMode, kModeManual);
        EXPECT_FALSE(child<QTimer>(m, "tmrAutoMotion")->isActive());
        EXPECT_FALSE(child<QTimer>(m, "tmrAutoSave")->isActive());
        EXPECT_EQ(m.windowTitle(), m.baseTitle());
        m.cmdStop_Click();
        // The folder is emptied so the next option's count starts from zero.
        for (const QString& f : picturesIn(folder))
            QFile::remove(folder + "/" + f);
    }
}

TEST_F(Automation, TimeWindowWithABadStartTimeOnlyShowsTheTitle)
{
    frmMain& m = open("still", 0);
    s.AutoTimer = 1;
    // A start time without a leading zero: the test expects the title to show it while nothing
    // starts and the timer setting stays on.
    s.StartTime = "7:30";
    s.StopTime = "17:00";
    timeOfDay = QTime(8, 0);
    m.tmrTime_Timer();
    EXPECT_EQ(m.windowTitle(), m.baseTitle() + " *Timer start 7:30*");
    EXPECT_FALSE(m.previewRunning());
    EXPECT_EQ(s.AutoTimer, 1);
}

TEST_F(Automation, IntervalBoxTakesListChoicesAndTheSpinnerButNoTyping)
{
    frmMain& m = open("still", 0);
    auto* box = m.findChild<IntervalBox*>("txtSaveInterval");
    auto* spinner = m.findChild<QScrollBar*>("VScroll1");
    ASSERT_TRUE(box && spinner);
    // 25 intervals, from "2" seconds up to "3600".
    ASSERT_EQ(box->count(), 25);
    EXPECT_EQ(box->itemText(0), "2");
    EXPECT_EQ(box->itemText(24), "3600");
    EXPECT_EQ(box->toolTip(), "seconds");

    box->setText("30");
    // Typing into the edit field leaves the value unchanged; only list choices and the spinner set
    // it.
    QTest::keyClicks(box->lineEdit(), "99");
    EXPECT_EQ(box->text(), "30");
    // Index 3 of the list holds "10".
    box->setCurrentIndex(3);
    EXPECT_EQ(box->text(), "10");

    // The spinner starts at 60 whatever the box shows; its up arrow raises the value.
    const struct {
        QAbstractSlider::SliderAction action;
        const char* text;
    } steps[] = {
        {QAbstractSlider::SliderSingleStepSub, "61"},
        {QAbstractSlider::SliderPageStepSub, "71"},
        {QAbstractSlider::SliderSingleStepAdd, "70"},
        {QAbstractSlider::SliderToMinimum, "9999"},
        {QAbstractSlider::SliderToMaximum, "1"},
    };
    // Traced from 60: a single step down the slider gives 61, a page step down gives 71, so a page
    // is 10; a single step up gives 70; the slider's minimum end gives 9999 and its maximum end
    // gives 1.
    for (const auto& s : steps) {
        spinner->triggerAction(s.action);
        EXPECT_EQ(box->text(), s.text);
    }
    EXPECT_EQ(m.saveIntervalText(), "1");
}

// The list's popup is made when it first opens; it holds every interval and a
// choice from it sets the box.
TEST_F(Automation, IntervalBoxListOpensAndAChoiceSetsTheBox)
{
    frmMain& m = open("still", 0);
    m.show();
    auto* box = m.findChild<IntervalBox*>("txtSaveInterval");
    ASSERT_TRUE(box);
    // The popup is opened through the API rather than a click, then the test waits up to 5 s for
    // it to appear.
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 5000)) << "the list did not open";
    EXPECT_EQ(list->model()->rowCount(), 25);
    // Row 4 of the list holds "15"; Return picks it and closes the list.
    list->setCurrentIndex(list->model()->index(4, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 5000)) << "the list stayed open";
    EXPECT_EQ(box->text(), "15");
    EXPECT_EQ(m.saveIntervalText(), "15");
}

TEST_F(Automation, IntervalBoxShowsTwoDigitValuesWhole)
{
    frmMain& m = open("still", 0);
    m.show();
    auto* box = m.findChild<IntervalBox*>("txtSaveInterval");
    ASSERT_TRUE(box);
    QLineEdit* edit = box->lineEdit();
    const QMargins margins = edit->textMargins();
    // The frame width counts on both sides of the text, hence doubled.
    const int frame = edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const int lineEditInnerMargins = 4;  // QLineEdit keeps two pixels on each side of its text
    // The width left for text; the whole of "30" and of "60" must fit in it.
    const int room = edit->width() - margins.left() - margins.right() - frame - lineEditInnerMargins;
    for (const char* seconds : {"30", "60"})
        EXPECT_GE(room, edit->fontMetrics().horizontalAdvance(seconds)) << seconds << " (" << edit->fontMetrics().horizontalAdvance(seconds) << " px) in " << edit->width() << " px";
}
