// The clock-driven automation of the main window: interval saving, the daily time
// window and motion detection. The decisions are made in src/automation; this file
// applies them to the window.
#include "capture/frmMain.h"

#include "automation/DoTheFTP.h"
#include "core/IntervalSave.h"
#include "buttons/StyledButton.h"
#include "capture/PictureSaving.h"
#include "core/SaveModes.h"
#include "core/TimeWindow.h"
#include "settings/Module1Sounds.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

namespace {

// How long the title shows " *** SAVING ***"; the wait blocks without yielding.
constexpr int kSavingTitleMs = 200;

}  // namespace

void frmMain::tmrAutoSave_Timer()
{
    const automation::IntervalInputs in{!cmdStart->Enabled(), checkedSaveOption(), waitingForTimeWindow(),
                                        txtSaveInterval->text(), Recording};
    const automation::IntervalStep step = automation::intervalTick(in, AutoSaveSeconds);
    if (step == automation::IntervalStep::Manual)
        setWindowTitle(BaseTitle);
    else if (step == automation::IntervalStep::Save)
        intervalSave();
}

void frmMain::intervalSave()
{
    const QString kept = windowTitle();
    const QImage frame = Image4->image();
    PicContainer.image = frame;
    yield();
    PicContainer.image = frame;
    saveAutomatically(QString());
    setWindowTitle(BaseTitle + titletext::kSaving);
    sleep(kSavingTitleMs);
    PlayEventSound(s_, sound_, EventSound::AutoSave);
    yield();
    AutoSaveSeconds = 0;
    setWindowTitle(kept);
    // The save stamped the work picture; the upload stamps a clean copy of the same frame.
    uploadAfterThisTick(frame);
}

void frmMain::tmrTime_Timer()
{
    const automation::TimeWindowStep step = automation::timeWindowTick(
        s_.AutoTimer != 0, InTimeWindow, s_.StartTime, s_.StopTime, timeOfDay_(), Recording);
    if (step.forget)
        InTimeWindow = false;
    if (step.showTimerStart)
        setWindowTitle(BaseTitle + titletext::timerStart(s_.StartTime));
    if (step.inside)
        enterTimeWindow(step.startPreview, step.refreshMode);
    if (step.leave)
        leaveTimeWindow();
}

bool frmMain::waitingForTimeWindow() const
{
    return automation::waitingForTimeWindow(s_.AutoTimer != 0, InTimeWindow, s_.StartTime, s_.StopTime,
                                            timeOfDay_());
}

void frmMain::enterTimeWindow(bool startPreview, bool refreshMode)
{
    if (startPreview)
        cmdStart_Click();
    InTimeWindow = true;
    if (!tmrAutoSave->isActive())
        tmrAutoSave->start();
    if (!refreshMode)
        return;
    if (s_.SaveMode != kModeManual)
        OptionSaveMode();
    else
        selectSaveOption(kModeAutoSave);
}

void frmMain::leaveTimeWindow()
{
    selectSaveOption(kModeManual);
    tmrAutoSave->stop();
    tmrAutoMotion->stop();
    s_.AutoTimer = 0;
    InTimeWindow = false;
    setWindowTitle(BaseTitle);
}

void frmMain::tmrAutoMotion_Timer()
{
    // A tick that ran inside another one's yields would report the same motion twice
    // and shift the history under it.
    if (motionTickRunning_)
        return;
    // The time window is armed and not open: nothing is looked at, and the window
    // opens on a detector that starts afresh.
    if (waitingForTimeWindow()) {
        automation::forgetEarlierCycles(MotionHistory);
        return;
    }
    const QScopedValueRollback<bool> running(motionTickRunning_, true);
    takePreviewPicture();
    yield();
    applyMotionOutcome(automation::motionTick(MotionHistory, MotionWarmup, PicContainer.image, s_));
}

void frmMain::applyMotionOutcome(automation::MotionOutcome outcome)
{
    using automation::MotionOutcome;
    // The warm-up shows the mode's own text, timed or not, as the quiet test does.
    if (outcome == MotionOutcome::WarmingUp && cmdStop->Enabled())
        setWindowTitle(BaseTitle + modeTitleText(s_, kModeMotionRecord, TitleMoment::ModeChange));
    if (outcome == MotionOutcome::Quiet)
        if (const std::optional<int> mode = automation::quietTitleMode(s_, cmdStop->Enabled()))
            setWindowTitle(BaseTitle + modeTitleText(s_, *mode, TitleMoment::ModeChange));
    if (outcome == MotionOutcome::Motion)
        onMotion();
}

void frmMain::onMotion()
{
    setWindowTitle(BaseTitle + titletext::kMotionDetected);
    yield();
    AutoSaveSeconds = float(automation::leadingNumber(txtSaveInterval->text()) + 2);
    const QString kept = windowTitle();
    const QImage frame = Image4->image();
    PicContainer.image = frame;
    const automation::MotionPlan plan = automation::motionPlan(s_);
    if (plan.playSound)
        PlayEventSound(s_, sound_, EventSound::Motion);
    if (!plan.ask ||
        prompts().yesNo(this, automation::motionQuestion(s_.SaveMode), automation::kMotionQuestionTitle, BoxIcon::None))
        runMotionSave(plan.action);
    yield();
    AutoSaveSeconds = 0;
    setWindowTitle(kept);
    // The frame's upload goes on beside the save or the recording: waiting for the
    // server first would leave the motion out of a recording.
    uploadAfterThisTick(frame);
}

void frmMain::uploadAfterThisTick(const QImage& frame)
{
    // The upload waits for the server in an event loop. Run inside a timer's handler
    // it would hold that timer (a timer does not fire again while its handler runs):
    // the next save or motion would wait for the server. It starts once the handler
    // has returned; a save made while it runs is not sent (logged).
    QMetaObject::invokeMethod(
        this,
        [this, frame] {
            PicContainer.image = frame;
            DoTheFTP();
        },
        Qt::QueuedConnection);
}

void frmMain::runMotionSave(automation::MotionSave action)
{
    switch (action) {
    case automation::MotionSave::Record: cmdRecord_Click(); break;
    case automation::MotionSave::Burst: cmdBurst_Click(); break;
    case automation::MotionSave::Picture: saveAutomatically(s_.MotionPicsPath); break;
    case automation::MotionSave::Nothing: break;
    }
}

void frmMain::saveAutomatically(const QString& folder)
{
    const SaveResult result = SaveImage(s_.FileCounter, folder);
    if (const std::optional<QString> notice = autoSaveFailures_.report(result.ok, result.reason))
        ShowMessage(*notice);
}

void frmMain::DoTheFTP()
{
    if (doTheFTP_) {
        doTheFTP_(PicContainer.image);
        return;
    }
    if (!uploader_)
        uploader_ = std::make_unique<FtpUploader>(s_, *this, this, [this](QImage& picture) { stampCopy(picture); }, ftp_);
    // The work picture holds the frame just saved; the preview may show a newer one.
    uploader_->DoTheFTP(PicContainer.image);
}

void frmMain::stampCopy(QImage& picture)
{
    WorkPicture copy{picture, PicContainer.font};
    drawStamp(copy, s_, QDateTime::currentDateTime());
    PicContainer.font = copy.font;
    picture = copy.image;
}

void frmMain::VScroll1_Change()
{
    txtSaveInterval->setText(QString::number(kSpinnerMax + 1 - VScroll1->value()));
    txtSaveInterval->setFocus();
}
