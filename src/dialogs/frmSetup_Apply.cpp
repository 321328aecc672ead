// OK: the controls into the settings, the main window's updates, save and reload.
#include "dialogs/frmSetup.h"

#include "buttons/StyledButton.h"
#include "core/PictureSavingNames.h"
#include "dialogs/SetupChecks.h"
#include "dialogs/SetupLog.h"
#include "settings/Prompts.h"
#include "settings/Registry.h"
#include "settings/RegistryRecords.h"
#include "settings/SettingsFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// Indexes of the main window's AutoSave and MotionSave save options, the two that FTP uploads are
// tied to here.
constexpr int kAutoSaveOption = 1, kMotionSaveOption = 2;

// Returns the index of the first checked button, or kNoSelection when none is checked.
template <size_t N>
int selectedOption(const std::array<QRadioButton*, N>& group)
{
    for (size_t i = 0; i < N; ++i)
        if (group[i]->isChecked())
            return static_cast<int>(i);
    return kNoSelection;
}

}  // namespace

// Collects the raw control values, plus the main window's save interval text and its rectangle in
// twips, for checkSetupForm. Nothing is checked or converted here.
SetupForm frmSetup::form() const
{
    SetupForm f;
    f.Text3 = Text3->text();
    f.chkVersionupdate = chkVersionupdate->isChecked();
    f.chkUseBurstAsSnapshot = chkUseBurstAsSnapshot->isChecked();
    f.chkVideoCompression = chkVideoCompression->isChecked();
    f.Text1 = Text1->text();
    f.Text2 = Text2->text();
    f.Text6 = Text6->text();
    f.Text7 = Text7->text();
    f.Text8 = Text8->text();
    f.Text9 = Text9->text();
    f.jpgSelected = Option1[0]->isChecked();
    f.Label3 = Label3->text();
    // -1 when no row is selected, for example when only the kNoDevice row is listed.
    f.lstDevices = lstDevices->currentRow();
    f.driverCount = driverCount_;
    f.Check2 = Check2->isChecked();
    f.saveIntervalText = main_.saveIntervalText();
    f.buttonColor = SelectedButtonColor;
    f.Text4 = Text4->text();
    f.Text5 = Text5->text();
    f.Check3 = Check3->isChecked();
    f.mainWindowTwips = main_.windowRectTwips();
    f.userColor = Option4[1]->isChecked();
    // Reads the unresolved colour that paintLabel stored, not the palette's shown shade.
    f.LblKleurColor = LblKleur->property("BackColor").toInt();
    f.fileOption = selectedOption(OptFileOptions);
    f.txtFilename = txtFilename->text();
    f.txtCounter = txtCounter->text();
    f.cmbStyle = cmbStyle->currentIndex();
    f.cmbMaxBurst = cmbMaxBurst->currentIndex();
    f.chkStayOnTop = chkStayOnTop->isChecked();
    f.chkAudiocap = chkAudiocap->isChecked();
    f.checkRes = selectedOption(optCheckRes);
    f.streamSource = selectedOption(optStreamSource);
    f.chkAutoTimer = chkAutoTimer->isChecked();
    f.txtStartTime = txtStartTime->text();
    f.txtStopTime = txtStopTime->text();
    f.cmbSensitivity = cmbSensitivity->currentIndex();
    f.cmbTrigger = cmbTrigger->currentIndex();
    f.txtMaxPicLimit = txtMaxPicLimit->text();
    f.chkTitleBar = chkTitleBar->isChecked();
    f.cmbStartMode = cmbStartMode->currentIndex();
    f.chkAutoRun = chkAutoRun->isChecked();
    f.chkEmbedTime = chkEmbedTime->isChecked();
    f.minimized = chkMini[0]->isChecked();
    f.miniMode = chkMini[1]->isChecked();
    f.sounds = {chkSSnap->isChecked(), chkSBurst->isChecked(), chkSAuto->isChecked(), chkSMotion->isChecked()};
    f.chkFTP = chkFTP->isChecked();
    f.chkFilter = chkFilter->isChecked();
    f.txtRecDuration = txtRecDuration->text();
    f.txtStampText = txtStampText->text();
    f.chkMultipleRecord = chkMultipleRecord->isChecked();
    return f;
}

// OK runs in a fixed order: checks, making the folders, applying to the model, saving, then the
// registry, the main window, reload and the counter, and last accept. A refusal or a failed save
// returns before the dialog closes, so the user's edits stay.
void frmSetup::StyledButton1_MouseDown(int Index)
{
    if (Index != 0)
        return;
    // The date format from the settings sets which dated names the longest-name check measures.
    const SetupChecked checked = checkSetupForm(form(), s_.AppPath, systemFolderProbe(), s_.DateFormat);
    if (checked.refusal)
        return refuse(*checked.refusal);
    // Folders are made in listed order, and the first failure refuses with the system's reason.
    // Folders made before it remain.
    for (const FolderToMake& folder : checked.create) {
        if (const platform::Result made = makeFolder(folder.path); !made) {
            qCWarning(lcSetup) << "cannot make the folder" << folder.path << ":" << made.reason;
            return refuse({folder.box, folderNotMadeMessage(folder.box, folder.path, made.reason)});
        }
    }
    // The settings as they were, for a save that fails: the dialog then stays open
    // with the user's edits and the program goes on with the settings it had.
    const SettingsModel before = s_;
    // The checked form carries absolute folder texts, so those are what the model stores.
    const SetupOutcome outcome = applySetupForm(checked.form, s_);
    if (!outcome.applied)
        return refuse({"Text3", kScanRefreshInvalid});
    QString fileName;
    if (!SaveSettings(s_, fileName, &main_)) {
        // Restores the model so the program goes on with the settings it had; no message is shown
        // here.
        s_ = before;
        return;
    }
    // The registry is written only after the settings file has been saved.
    services_.registry.save("NoURLupdate", outcome.noUrlUpdate);
    if (outcome.saveRegistry)
        SaveRegistry(s_, services_.registry);
    if (outcome.selectFirstFileOption)
        OptFileOptions[0]->setChecked(true);
    txtStampText->setText(outcome.stampBoxText);
    applyToMainWindow(outcome);
    reload();
    // Another folder or naming: the count goes on after the highest number in use there.
    if (counterToBeFoundAgain(before, s_))
        s_.FileCounter = counterAfterSavedFiles(s_);
    accept();
}

void frmSetup::refuse(const SetupRefusal& refusal)
{
    services_.prompts.message(this, refusal.message, "Setup", BoxIcon::Exclamation);
    // The box is found by the object name set at build time; with no matching child, only the
    // message shows.
    if (auto* box = findChild<QWidget*>(refusal.box))
        box->setFocus();
}

void frmSetup::applyToMainWindow(const SetupOutcome& outcome)
{
    main_.setSideLogoVisible(outcome.showSideLogo);
    if (outcome.probeSizesAgain)
        main_.setResolutionsChecked(false);
    main_.armTimeWindow();
    // With FTP on, both the AutoSave and MotionSave captions take kFtpOptionColour.
    const quint32 caption = outcome.ftpOn ? kFtpOptionColour : kWindowTextColour;
    main_.setSaveOptionForeColor(kAutoSaveOption, caption);
    main_.setSaveOptionForeColor(kMotionSaveOption, caption);
    const int mode = main_.selectedSaveOption();
    // With FTP on and neither of those two options selected, the main window switches to AutoSave.
    if (outcome.ftpOn && mode != kAutoSaveOption && mode != kMotionSaveOption)
        main_.selectSaveOption(kAutoSaveOption);
}

// Reads the saved settings back into the model and has the main window redo its look. The event
// loop runs between the steps so the windows can repaint.
void frmSetup::reload()
{
    yield();
    QString fileName;
    LoadSettings(s_, fileName, &main_);
    yield();
    main_.Opmaak();
    yield();
}
