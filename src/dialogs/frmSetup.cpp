/*
 * The setup dialog's construction, loading and live handlers. The constructor builds the controls,
 * paints the colour swatch and connects the handlers, so Form_Load can run only after it.
 * Form_Load then copies the settings model `s_` into the controls, and it rewrites a few
 * out-of-range values in the model itself first. The handlers keep the previews and the dependent
 * controls in step while the user edits. Browse, FTP, colour and audio buttons open their dialogs
 * through the injected `services_`. Once Form_Load has started it, Timer1 refreshes the clock
 * label each second.
 */
#include "dialogs/frmSetup.h"

#include "automation/frmFTP.h"
#include "buttons/ButtonColors.h"
#include "buttons/StyledButton.h"
#include "core/ButtonCodes.h"
#include "dialogs/SetupLog.h"
#include "dialogs/frmGetFolder.h"
#include "platform/capdriver/DriverNames.h"
#include "platform/gdi/GdiColour.h"
#include "platform/shell/Shell.h"
#include "settings/MainLook.h"
#include "settings/Prompts.h"
#include "settings/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// The dialog's size: 10230 x 9420 twips.
constexpr int kWidth = 682, kHeight = 628;
// The counter box takes at most this many typed characters; text set by the
// dialog itself may be longer.
constexpr int kCounterTyped = 5;
// Indexes into the Option3 (viewer) and Option4 (background) groups; kCounterNaming is the counter
// option's index in OptFileOptions, the only naming that uses the picture limit.
constexpr int kBuiltInViewer = 0, kOtherViewer = 1;
constexpr int kNormalBackground = 0, kUserBackground = 1;
constexpr int kCounterNaming = 2;
// StyledButton3 indexes 0 and 1 browse for the editor and viewer programs; 2 and up browse folders
// through kFolderBrowses[index - 2].
constexpr int kFolderChooserFirst = 2;
constexpr int kMixerNotFound = 53;  // the platform's "file not found"
// A stored viewer path shorter than this counts as none: "a.sh" (4 characters) is cleared by
// Form_Load and the built-in viewer stays chosen.
constexpr int kShortestViewerPath = 5;

// Any nonzero stored flag counts as checked, so both 1 and -1 tick a box.
bool ticked(int16_t value)
{
    return value != 0;
}

void setIndex(QComboBox* box, int index)
{
    // An index outside the list leaves it without a selection.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// An index outside the group leaves the group as it was, so the default that buildControls checked
// stays selected.
template <size_t N>
void selectOption(const std::array<QRadioButton*, N>& group, int index)
{
    if (index >= 0 && index < static_cast<int>(N))
        group[index]->setChecked(true);
}

// The "BackColor" property keeps the colour unresolved, and form() reads it back on OK. The
// palette gets the resolved colour, so a system colour such as kButtonFace shows as the palette's
// actual shade.
void paintLabel(QLabel* label, gdi::Colour colour)
{
    label->setProperty("BackColor", colour);
    const gdi::Colour shown = gdi::SystemColours::fromPalette(label->palette()).resolve(colour);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(gdi::toQRgb(shown)));
    label->setPalette(p);
}

// Ties a folder browse button to the setting its chooser opens on and to the chooser's window
// title.
struct FolderBrowse {
    QString SettingsModel::*setting;
    const char* caption;
};

// Browse buttons 2..7.
const FolderBrowse kFolderBrowses[6] = {
    {&SettingsModel::PicturePath, "Select your picture folder"},
    {&SettingsModel::AutoSavePath, "Select your autosave folder"},
    {&SettingsModel::MotionPicsPath, "Select your motionsave pics folder"},
    {&SettingsModel::VideoPath, "Select your video folder"},
    {&SettingsModel::SaveAsPath, "Select your 'Save As...' folder"},
    {&SettingsModel::MotionRecordingPath, "Select your motion recording save folder"},
};

}  // namespace

// buildControls must come first: paintLabel and connectHandlers both use the controls it creates.
// Connecting last means the default options checked during building raise no handlers.
frmSetup::frmSetup(SettingsModel& settings, MainWindowLink& mainWindow, SetupServices services, QWidget* parent)
    : QDialog(parent)
    , s_(settings)
    , main_(mainWindow)
    , services_(std::move(services))
{
    setObjectName("frmSetup");
    setWindowTitle("Setup");
    buildControls();
    paintLabel(LblKleur, gdi::kButtonFace);
    connectHandlers();
}

frmSetup::~frmSetup() = default;

void frmSetup::yield()
{
    QCoreApplication::processEvents();
}

void frmSetup::Form_Load()
{
    // Ticked unless the registry holds exactly "Yes", so a missing key also ticks the box.
    chkVersionupdate->setChecked(services_.registry.get("NoURLupdate") != "Yes");
    chkUseBurstAsSnapshot->setChecked(ticked(s_.UseBurstAsSnapshot));
    loadDevices();
    chkVideoCompression->setChecked(ticked(s_.VidCompressDialog));
    loadFolders();
    HScroll1->setValue(s_.JPGQuality);
    // Setting the bar to the value it already has raises no change.
    HScroll1_Change();
    // Any nonzero SaveBitmapType selects BMP (index 1); zero selects JPG.
    Option1[s_.SaveBitmapType != 0 ? 1 : 0]->setChecked(true);

    Check2->setChecked(ticked(s_.ShowSideLogo));
    Text3->setText(QString::number(s_.ScanRefresh));
    setIndex(cmbButton, s_.ButtonColor);
    cmbButton_Click();
    Check3->setChecked(ticked(s_.ScreenSizePosition));
    if (s_.BackgroundColor != -1) {
        Option4[kUserBackground]->setChecked(true);
        paintLabel(LblKleur, s_.BackgroundColor);
    }

    selectOption(OptFileOptions, s_.SaveFileNameOptions);
    // A blank file name resets both the model's name, to "Cam", and the naming to the first
    // option, whatever option was stored.
    if (s_.DefaultFilename.trimmed().isEmpty()) {
        OptFileOptions[0]->setChecked(true);
        s_.DefaultFilename = "Cam";
    }
    txtFilename->setText(s_.DefaultFilename.trimmed());
    // An out-of-range style is replaced in the model itself, so OK stores XP/Mac unless the user
    // picks another.
    if (s_.ButtonStyle < buttons::kStyleClassic || s_.ButtonStyle > buttons::kStyleXpMac)
        s_.ButtonStyle = buttons::kStyleXpMac;
    setIndex(cmbStyle, s_.ButtonStyle);
    cmbStyle_Click();
    // List index 0 holds the fewest burst frames, so the index is the frame count less
    // kFewestBurstFrames.
    setIndex(cmbMaxBurst, s_.MaxBurstFrames - kFewestBurstFrames);
    chkStayOnTop->setChecked(ticked(s_.StayOnTop));
    chkAudiocap->setChecked(ticked(s_.DisableAudioCap));
    cmbTrigger->addItems({"Total Image (default)", "Centre Image", "Top half 1/2)", "Bottom half of Image (1/2)",
                          "Top left corner (1/4)", "Top right corner (1/4)", "Bottom left corner (1/4)",
                          "Bottom right corner (1/4)"});
    selectOption(optCheckRes, s_.HowToCheckDriver);
    selectOption(optStreamSource, s_.StreamSource);
    if (s_.MotionRecordingDuration < kShortestRecording)
        s_.MotionRecordingDuration = kDefaultRecording;
    setFixedSize(kWidth, kHeight);

    chkAutoTimer->setChecked(ticked(s_.AutoTimer));
    // One reading of the clock serves both boxes, so they are filled against the same moment.
    const QTime now = services_.timeOfDay();
    txtStartTime->setText(timeBoxText(s_.StartTime, now));
    txtStopTime->setText(timeBoxText(s_.StopTime, now));
    setIndex(cmbTrigger, s_.TriggerFocus);
    chkFilter->setChecked(ticked(s_.NoiseReduction));
    setIndex(cmbSensitivity, s_.MotionSensing);
    txtMaxPicLimit->setText(fiveDigitText(s_.MaxSaveLimit));
    txtCounter->setText(fiveDigitText(s_.FileCounter));
    loadChecks();
    txtRecDuration->setText(QString::number(s_.MotionRecordingDuration));
    txtStampText->setText(s_.StampText);

    Text4->setText(s_.PictureEditor);
    Text5->setText(s_.PictureViewer);
    if (s_.PictureViewer.size() >= kShortestViewerPath) {
        Option3[kOtherViewer]->setChecked(true);
    } else {
        // The built-in viewer is chosen, so no outside viewer may stay in the box.
        s_.PictureViewer.clear();
        Text5->clear();
    }
    // Called once directly so the clock shows at once instead of one interval later.
    Timer1_Timer();
    Timer1->start();
}

// Fills the device list. If the stored device is not among the drivers, the model falls back to
// device 0 and a kNoDevice row is appended. driverCount_ is taken before that row is added, so
// form() reports only real drivers.
void frmSetup::loadDevices()
{
    // The list of drivers takes the place of the names the main window stored.
    s_.DeviceNames.fill(QString());
    // The callback lets the event loop run while the driver names are gathered.
    lstDevices->addItems(platform::capdriver::driverNames(services_.capture, [this] { yield(); }));
    driverCount_ = lstDevices->count();
    if (s_.CaptureDevice >= 0 && s_.CaptureDevice < driverCount_) {
        lstDevices->setCurrentRow(s_.CaptureDevice);
        // DeviceListIndex is updated only when the stored device exists.
        s_.DeviceListIndex = static_cast<int16_t>(lstDevices->currentRow());
    } else {
        s_.CaptureDevice = 0;
        lstDevices->addItem(kNoDevice);
    }
}

void frmSetup::loadFolders()
{
    Text1->setText(s_.PicturePath);
    Text2->setText(s_.AutoSavePath);
    Text6->setText(s_.VideoPath.trimmed());
    Text7->setText(s_.MotionPicsPath.trimmed());
    Text8->setText(s_.SaveAsPath.trimmed());
    Text9->setText(s_.MotionRecordingPath.trimmed());
}

void frmSetup::loadChecks()
{
    chkTitleBar->setChecked(ticked(s_.RemoveTitleBar));
    setIndex(cmbStartMode, s_.AutoRunMode);
    chkAutoRun->setChecked(ticked(s_.AutoRunStream));
    chkEmbedTime->setChecked(ticked(s_.EmbedTime));
    // Two boxes encode StartMode: kStartMinimizedTiny ticks both, kStartMinimized only the first,
    // kStartTiny only the second.
    chkMini[0]->setChecked(s_.StartMode == kStartMinimized || s_.StartMode == kStartMinimizedTiny);
    chkMini[1]->setChecked(s_.StartMode == kStartTiny || s_.StartMode == kStartMinimizedTiny);
    const std::array<QCheckBox*, 4> sounds = {chkSSnap, chkSBurst, chkSAuto, chkSMotion};
    for (size_t n = 0; n < sounds.size(); ++n)
        if (s_.SoundFlags[n] == 1)
            sounds[n]->setChecked(true);
    chkFTP->setChecked(ticked(s_.FtpEnabled));
    chkMultipleRecord->setChecked(ticked(s_.MultipleMotionRecords));
}

void frmSetup::Command1_Click()
{
    // Pastes the injected clock's time with seconds, e.g. "14:05:09".
    txtStartTime->setText(services_.timeOfDay().toString(QStringLiteral("HH:mm:ss")));
}

void frmSetup::Command2_Click()
{
    txtStopTime->setText(services_.timeOfDay().toString(QStringLiteral("HH:mm:ss")));
}

void frmSetup::Timer1_Timer()
{
    Label12->setText(services_.timeOfDay().toString(QStringLiteral("HH:mm")));
}

void frmSetup::chkAutoTimer_Click()
{
    // Ticking or unticking the timer moves focus to the start time, the next value to fill in.
    txtStartTime->setFocus();
}

void frmSetup::chkAutoRun_Click()
{
    StyledButton1_0->setFocus();
}

void frmSetup::HScroll1_Change()
{
    Label3->setText(QString::number(HScroll1->value()));
}

void frmSetup::cmbButton_Click()
{
    // SelectedButtonColor is what form() stores. It is -1 with no selection, and then the example
    // button keeps its current colours.
    const int index = cmbButton->currentIndex();
    SelectedButtonColor = index;
    if (index < 0)
        return;
    // The example shows the colour as the main window's buttons will (Opmaak).
    const MainButtonLook look = mainButtonLook(index, s_.ButtonColors, s_.BackgroundColor);
    StyledButton2->setForeColor(look.captionColour);
    if (look.gradient)
        StyledButton2->setGradientColor(*look.gradient);
    StyledButton2->setBackColor(look.face.value_or(kButtonFaceColor));
}

void frmSetup::cmbStyle_Click()
{
    if (cmbStyle->currentIndex() >= 0)
        StyledButton2->setButtonStyle(cmbStyle->currentIndex());
}

// The limit box is enabled only for the counter naming (index 2). The handler also runs when
// Form_Load selects an option.
void frmSetup::OptFileOptions_Click(int Index)
{
    txtMaxPicLimit->setEnabled(Index == kCounterNaming);
}

void frmSetup::Option3_Click(int Index)
{
    // With the built-in viewer, the outside viewer path is emptied, so OK stores none.
    if (Index == kBuiltInViewer)
        Text5->clear();
}

void frmSetup::Option4_Click(int Index)
{
    if (Index != kNormalBackground)
        return;
    // Back to normal: PickedColor -1, and the swatch shows kButtonFace again, which form() then
    // reads as the colour.
    s_.PickedColor = -1;
    paintLabel(LblKleur, gdi::kButtonFace);
}

void frmSetup::Option4_DblClick(int Index)
{
    if (Index == kUserBackground)
        LblKleur_Click();
}

void frmSetup::LblKleur_Click()
{
    // The picker writes its result into s_.PickedColor; the swatch is repainted only when that
    // value is 0 or more.
    services_.pickColor(s_, this);
    if (s_.PickedColor >= 0)
        paintLabel(LblKleur, s_.PickedColor);
}

void frmSetup::optStreamSource_Click()
{
    // A second session cannot be launched while the stream source is the IDE option
    // (kStreamThroughFile).
    StyledButton4->setEnabled(!optStreamSource[kStreamThroughFile]->isChecked());
}

void frmSetup::optStreamSource_MouseUp()
{
    // Connected to clicked, so the notice shows only when the user picks the IDE option, not when
    // Form_Load selects it.
    if (optStreamSource[kStreamThroughFile]->isChecked())
        services_.prompts.message(this, "IDE mode is only recommended for low resolution cam's.", "Info on IDE Mode",
                                  BoxIcon::Information);
}

void frmSetup::chkFTP_MouseUp()
{
    // Written to the model at once, so the FTP setup dialog opened by StyledButton7 sees the box's
    // current state.
    s_.FtpEnabled = chkFTP->isChecked() ? 1 : 0;
}

void frmSetup::StyledButton7_MouseDown()
{
    frmFTP ftp(s_, services_.prompts, this);
    services_.runModal(ftp);
    // The FTP dialog edits the model directly; the check box is then set from FtpEnabled again.
    chkFTP->setChecked(ticked(s_.FtpEnabled));
}

void frmSetup::StyledButton3_Click(int Index)
{
    // Index 0 or 1 browses for a program, 2 to 7 for a folder, and any other index does nothing.
    if (Index < kFolderChooserFirst)
        browseForFile(Index);
    else if (Index < static_cast<int>(StyledButton3.size()))
        browseForFolder(Index);
}

void frmSetup::browseForFile(int index)
{
    OpenDialogArgs args;
    args.initialFolder = s_.AppPath;
    args.dialogTitle = index == 0 ? "Select your picture editor" : "Select your picture viewer";
    args.filter = "All (*.*)| *.*";
    args.owner = this;
    // args.fileName holds the choice only after the dialog is confirmed.
    if (services_.showOpenDialog(args) != DialogResult::Confirmed)
        return;
    if (index == 0) {
        Text4->setText(args.fileName);
    } else {
        Text5->setText(args.fileName);
        // A chosen viewer program also selects "Other:", so the path is kept on OK.
        Option3[kOtherViewer]->setChecked(true);
    }
}

void frmSetup::browseForFolder(int index)
{
    // Button 4 (MotionSave pics) maps to kFolderBrowses[2], MotionPicsPath; the order matches the
    // folder rows built in buildControls.
    const FolderBrowse& browse = kFolderBrowses[index - kFolderChooserFirst];
    FolderBoxes boxes{};
    boxes[static_cast<int>(FolderKind::MotionRecording)] = Text9;
    boxes[static_cast<int>(FolderKind::AutoSave)] = Text2;
    boxes[static_cast<int>(FolderKind::Picture)] = Text1;
    boxes[static_cast<int>(FolderKind::Video)] = Text6;
    boxes[static_cast<int>(FolderKind::MotionPics)] = Text7;
    boxes[static_cast<int>(FolderKind::SaveAs)] = Text8;
    frmGetFolder chooser(s_, boxes, services_.prompts, this);
    // The chooser opens on the stored setting, not on the box's possibly edited text.
    chooser.setShownFolder(s_.*browse.setting);
    chooser.setWindowTitle(browse.caption);
    services_.runModal(chooser);
}

void frmSetup::StyledButton4_Click()
{
    const ProgramCommand second = secondInstanceCommand(s_.AppPath);
    if (!services_.shell.startProgram(second.program, second.arguments))
        qCWarning(lcSetup) << "second copy did not start:" << second.program << second.arguments;
    yield();
}

void frmSetup::StyledButton5_MouseDown()
{
    services_.selectAudioFormat(this);
}

void frmSetup::StyledButton6_MouseDown()
{
    // Returns once a mixer starts; otherwise the warning is logged and the message box titled "Not
    // found, Err:53" is shown.
    if (startVolumeMixer(services_.shell, services_.findProgram))
        return;
    qCWarning(lcSetup) << "no volume mixer started: none of pavucontrol, pavucontrol-qt, alsamixer in a terminal";
    services_.prompts.message(this,
                              "Could not find a Volume Control Mixer (pavucontrol or alsamixer)\r"
                              "Install a volume control (for example the package pavucontrol)",
                              QStringLiteral("Not found, Err:%1").arg(kMixerNotFound), BoxIcon::Exclamation);
}

void frmSetup::StyledButton8_MouseDown()
{
    reject();
}

bool frmSetup::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on either background option goes to Option4_DblClick, and only the User color
    // option acts on it.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 2; ++i)
            if (watched == Option4[i])
                Option4_DblClick(i);
    }
    if (watched == txtCounter && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The check counts only printable typed text. A key is swallowed when the text left after
        // replacing the selection already has 5 characters: with "12345" and "3" selected, 4
        // remain and the key passes.
        const bool typesText = !key->text().isEmpty() && key->text()[0].isPrint();
        const qsizetype kept = txtCounter->text().size() - txtCounter->selectedText().size();
        if (typesText && kept >= kCounterTyped)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
