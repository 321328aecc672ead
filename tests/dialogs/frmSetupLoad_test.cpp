/*
 * Checks what the setup dialog shows right after it opens: captions, tool tips and list entries,
 * how each settings-file value reaches a control and the SettingsModel, the defaults, model values
 * the file cannot hold, the device list, the update check box and the layout. Every test builds a
 * SetupHarness, loads the settings (or a file with one value changed) and calls open() to get the
 * dialog. Expectations are then read back by object name through the lookup helpers below, so a
 * renamed control fails under its own name.
 */
#include "CaptionFit.h"
#include "SetupHarness.h"
#include "buttons/StyledButton.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Looks up a child of type T by object name. When none exists, the name is logged as a non-fatal
// failure and null is returned.
template <typename T>
T* find(frmSetup& w, const char* name)
{
    T* control = w.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Reads the visible text of a control of any of three kinds. Line edits are tried first, then
// labels, then combo boxes (their current item), and the first match wins. With no match it
// records a failure and returns an empty string, so the caller's comparison fails as well.
QString text(frmSetup& w, const char* name)
{
    if (auto* e = w.findChild<QLineEdit*>(name))
        return e->text();
    if (auto* l = w.findChild<QLabel*>(name))
        return l->text();
    if (auto* c = w.findChild<QComboBox*>(name))
        return c->currentText();
    ADD_FAILURE() << name;
    return {};
}

// Reads the tick of a check box or, failing that, of a radio button with that name. With neither
// it records a failure and returns false.
bool checked(frmSetup& w, const char* name)
{
    if (auto* c = w.findChild<QCheckBox*>(name))
        return c->isChecked();
    if (auto* o = w.findChild<QRadioButton*>(name))
        return o->isChecked();
    ADD_FAILURE() << name;
    return false;
}

}  // namespace

// Expected captions write "&&" because Qt reads a single "&" as a mnemonic marker. The doubled
// form is how a literal ampersand is stored, so it matches button->text() as is.
TEST(frmSetupLoad, ControlsCarryTheirCaptionsAndToolTips)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    EXPECT_EQ(w.windowTitle(), "Setup");
    // 10230 / 15 = 682 and 9420 / 15 = 628, at 15 twips per pixel.
    EXPECT_EQ(w.size(), QSize(682, 628)) << "10230 x 9420 twips";
    const struct {
        const char* name;
        const char* caption;
        const char* toolTip;
    } rows[] = {
        {"optCheckRes_0", "Auto", "To find any available high resolutions of device"},
        {"optCheckRes_2", "Never",
         "Use this if your devices are detected normally or device does not have (or do not want to use) "
         "resolutions above 640x480"},
        {"Option3_0", "Tolvex's Build-in Viewer/Editor", ""},
        {"Option1_1", "BMP", "Default Save Picture Format"},
        {"chkVideoCompression", "Show Dialog before recording", "Show video compression options before recording"},
        {"chkUseBurstAsSnapshot", "Burst when motion detected",
         "Use Burst instead of one snapshot when motion is detected (enable MotionSave)"},
        {"OptFileOptions_0", "<Filename><DeviceNr>Pic<Date><Time>",
         "Default Autosave filename syntax \"Cam<device nr>Pic<date><time>\""},
        {"OptFileOptions_2", "<Filename><Picture Counter>", "User filename with picture counter (nr of saved pictures)"},
        {"chkAutoTimer", "Enable AutoSave Timer", "start saving pictures automatically from <starttime> till <stoptime>"},
        {"chkFilter", "Noise Filter", "Noise Reduction Filter"},
        {"chkMultipleRecord", "Multi Recordings", "Allow Multiple Recordings"},
        {"chkMini_1", "Mini mode", "Hide all buttons on start up (tiny mode)"},
        {"chkSSnap", "Snaphot", ""},
        {"chkEmbedTime", "Embed date && time in image", "Write system date && time on the images that are being saved"},
        {"Check2", "Side Logo", "Show image/logo on left side when Tolvex is enlarged or full screen (tolvex.gif)"},
        {"Check3", "Remember screen size && position", ""},
        {"optStreamSource_1", "IDE", "IDE mode (not recommended with high resolution cams)"},
        {"chkFTP", "On", "FTP activated/de-activated"},
        {"chkVersionupdate", "Automatically Check For New Version", ""},
    };
    for (const auto& r : rows) {
        // QAbstractButton covers both the check boxes and the radio buttons in this table.
        // ASSERT_NE ends the whole test at the first missing name, since the next lines would
        // dereference it.
        auto* button = w.findChild<QAbstractButton*>(r.name);
        ASSERT_NE(button, nullptr) << r.name;
        EXPECT_EQ(button->text(), r.caption) << r.name;
        EXPECT_EQ(button->toolTip(), r.toolTip) << r.name;
    }
    const struct {
        const char* name;
        const char* caption;
        const char* toolTip;
    } buttons[] = {
        {"StyledButton6", "Source", "source of the audio recording "},
        {"StyledButton5", "Setup Audio...", "Audio format setup"},
        {"StyledButton2", "Example", ""},
        {"StyledButton4", "Launch Tolvex session to view cams simultaneous",
         "Launch another Tolvex session to monitor two or more Cams simultaneous!"},
        {"StyledButton7", "Setup", "FTP settings..."},
        {"StyledButton1_0", "OK", ""},
        {"StyledButton8", "Cancel", ""},
        {"Command1", "paste current time", ""},
        {"StyledButton3_4", "", ""},
    };
    for (const auto& b : buttons) {
        // StyledButton keeps its caption in Caption() rather than text(), which is why it has its
        // own table.
        auto* button = w.findChild<StyledButton*>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->Caption(), b.caption) << b.name;
        EXPECT_EQ(button->toolTip(), b.toolTip) << b.name;
    }
    // StyledButton3_4 has an empty caption in the table above, so its content is checked here as a
    // picture instead.
    EXPECT_FALSE(child<StyledButton>(w, "StyledButton3_4")->Picture().isNull()) << "browse buttons show a picture";
    const struct {
        const char* name;
        const char* caption;
    } labels[] = {
        {"lblStartTime", "Start time(hh:ss)"}, {"lblStopTime", "Stop time(hh:ss)"},
        {"lblText8", "\"Save As\" default:"}, {"lblMaxBurst", "Max Burst Save"}, {"lblMaxBurstUnit", "frames/sec"},
        {"lblFindHigh", "Find high-"},        {"lblCountAgain", "Start count again after "},
    };
    // Labels are read through text(), so the check still holds if one of them becomes a line edit
    // or combo box with the same text.
    for (const auto& l : labels)
        EXPECT_EQ(text(w, l.name), l.caption) << l.name;
    EXPECT_EQ(find<QGroupBox>(w, "fraFilename")->title(), "Filename Auto- && Motion Save Options");
    EXPECT_EQ(find<QGroupBox>(w, "fraMaxPicLimit")->toolTip(), "Set maximum limit (if saving by Picture Counter is enabled)");
    EXPECT_EQ(find<QLineEdit>(w, "txtMaxPicLimit")->toolTip(), "Enter maximum saved pictures (1...99999)");
    EXPECT_EQ(child<QComboBox>(w, "cmbTrigger")->count(), 8);
    EXPECT_EQ(child<QComboBox>(w, "cmbTrigger")->itemText(2), "Top half 1/2)");
    // The two cmbMaxBurst entries checked fit item i holding the number i + 2 (0 gives 2, 18 gives
    // 20). The OK tests rely on the same pattern, where index 3 stores 5.
    EXPECT_EQ(child<QComboBox>(w, "cmbMaxBurst")->itemText(0), "2");
    EXPECT_EQ(child<QComboBox>(w, "cmbMaxBurst")->itemText(18), "20");
    EXPECT_EQ(child<QComboBox>(w, "cmbStyle")->itemText(7), "XP/Mac");
    EXPECT_EQ(child<QComboBox>(w, "cmbButton")->itemText(6), "Dark");
}

// Each row loads the settings file with one key set to one value, reopens the dialog and runs its
// own check on the dialog and the model. All rows share one harness and run in order, so a row can
// depend on the one before it.
TEST(frmSetupLoad, EachFileValueReachesItsControlAndTheModel)
{
    using Check = std::function<void(frmSetup&, const SettingsModel&)>;
    const struct {
        const char* key;
        QVariant value;
        Check expect;
    } rows[] = {
        {"[JPG-Quality]", 75,
         [](frmSetup& w, const SettingsModel&) {
             // The first row demands that Label3 reads "75" even though the scroll bar already
             // stood at 75. A QScrollBar emits valueChanged only when its value changes, so the
             // label must be filled on load and not only from the bar's signal. The second row,
             // 40, shows the label also follows a real change.
             EXPECT_EQ(child<QScrollBar>(w, "HScroll1")->value(), 75);
             EXPECT_EQ(text(w, "Label3"), "75") << "the bar already stood at 75";
         }},
        {"[JPG-Quality]", 40, [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "Label3"), "40"); }},
        {"[SaveBitmapType]", -1, [](frmSetup& w, const SettingsModel&) { EXPECT_TRUE(checked(w, "Option1_1")); }},
        {"[SaveBitmapType]", 0, [](frmSetup& w, const SettingsModel&) { EXPECT_TRUE(checked(w, "Option1_0")); }},
        {"[ScanRefresh]", 40, [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "Text3"), "40"); }},
        {"[ButtonColor]", 6,
         [](frmSetup& w, const SettingsModel&) {
             EXPECT_EQ(text(w, "cmbButton"), "Dark");
             // Button colour 6 picks "Dark" and white text on the buttons. Colour 0, in the next
             // row, gives black text and uses the model's ButtonColors[0] as the gradient.
             EXPECT_EQ(child<StyledButton>(w, "StyledButton2")->ForeColor(), 0xFFFFFF);
             EXPECT_EQ(w.form().buttonColor, 6);
         }},
        {"[ButtonColor]", 0,
         [](frmSetup& w, const SettingsModel& s) {
             EXPECT_EQ(text(w, "cmbButton"), "Blue Steel");
             EXPECT_EQ(child<StyledButton>(w, "StyledButton2")->ForeColor(), 0);
             EXPECT_EQ(child<StyledButton>(w, "StyledButton2")->GradientColor(), s.ButtonColors[0]);
         }},
        {"[ButtonStyle]", 9,
         [](frmSetup& w, const SettingsModel& s) {
             // A stored style of 9 is brought down to 7 in both the model and the combo, which
             // shows the XP/Mac entry at index 7.
             EXPECT_EQ(text(w, "cmbStyle"), "XP/Mac");
             EXPECT_EQ(s.ButtonStyle, 7);
         }},
        {"[SaveFileNameOptions]", 2,
         [](frmSetup& w, const SettingsModel&) {
             EXPECT_TRUE(checked(w, "OptFileOptions_2"));
             // Of the two naming choices shown, only picture-counter naming (option 2) enables the
             // maximum-limit box.
             EXPECT_TRUE(child<QLineEdit>(w, "txtMaxPicLimit")->isEnabled());
         }},
        {"[SaveFileNameOptions]", 1,
         [](frmSetup& w, const SettingsModel&) {
             EXPECT_TRUE(checked(w, "OptFileOptions_1"));
             EXPECT_FALSE(child<QLineEdit>(w, "txtMaxPicLimit")->isEnabled());
         }},
        {"[DefaultFilename]", " Porch ", [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "txtFilename"), "Porch"); }},
        {"[StartTime]", "07:30", [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "txtStartTime"), "07:30"); }},
        {"[StartTime]", "7:3",
         [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "txtStartTime"), "14:05") << "3 characters: now"; }},
        {"[Stoptime]", "", [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "txtStopTime"), "14:05"); }},
        {"[MaxSaveLimit]", 500, [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "txtMaxPicLimit"), "00500"); }},
        {"[MaxBurstFrames]", 12, [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "cmbMaxBurst"), "12"); }},
        {"[MotionSensing]", 6, [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "cmbSensitivity"), "Highest"); }},
        {"[TriggerFocus]", 2, [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "cmbTrigger"), "Top half 1/2)"); }},
        {"[AutoRunMode]", 3, [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "cmbStartMode"), "MotionRecording"); }},
        {"[TolvexStartMode]", 3,
         [](frmSetup& w, const SettingsModel&) {
             // The start mode is read as bit flags. 3 ticks both mini boxes and 2 ticks only
             // chkMini_1, so chkMini_0 follows bit value 1 and chkMini_1 follows bit value 2.
             EXPECT_TRUE(checked(w, "chkMini_0"));
             EXPECT_TRUE(checked(w, "chkMini_1"));
         }},
        {"[TolvexStartMode]", 2,
         [](frmSetup& w, const SettingsModel&) {
             EXPECT_FALSE(checked(w, "chkMini_0"));
             EXPECT_TRUE(checked(w, "chkMini_1"));
         }},
        {"[SoundsSelection]", "0101",
         [](frmSetup& w, const SettingsModel&) {
             // The sound string is read one character per box, in the order Snap, Burst, Auto,
             // Motion. "0101" ticks the second and fourth.
             EXPECT_FALSE(checked(w, "chkSSnap"));
             EXPECT_TRUE(checked(w, "chkSBurst"));
             EXPECT_FALSE(checked(w, "chkSAuto"));
             EXPECT_TRUE(checked(w, "chkSMotion"));
         }},
        {"[ftpEnabled]", 1, [](frmSetup& w, const SettingsModel&) { EXPECT_TRUE(checked(w, "chkFTP")); }},
        {"[MotionRecordingDuration]", 2,
         [](frmSetup& w, const SettingsModel& s) {
             // A stored duration of 2 becomes 8 in both the model and the box. In the OK tests a
             // typed 3 also ends as 8.
             EXPECT_EQ(s.MotionRecordingDuration, 8);
             EXPECT_EQ(text(w, "txtRecDuration"), "8");
         }},
        {"[PictureViewer]", "eog",
         [](frmSetup& w, const SettingsModel& s) {
             // A viewer given as a bare name without a folder selects the built-in viewer option
             // and clears the stored path. The next row's full path selects Option3_1 and keeps
             // the path.
             EXPECT_TRUE(checked(w, "Option3_0"));
             EXPECT_EQ(s.PictureViewer, "");
             EXPECT_EQ(text(w, "Text5"), "");
         }},
        {"[PictureViewer]", "/usr/bin/eog",
         [](frmSetup& w, const SettingsModel&) {
             EXPECT_TRUE(checked(w, "Option3_1"));
             EXPECT_EQ(text(w, "Text5"), "/usr/bin/eog");
         }},
        {"[PictureEditor]", "/usr/bin/gimp", [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "Text4"), "/usr/bin/gimp"); }},
        {"[BackgroundColor]", 255,
         [](frmSetup& w, const SettingsModel&) {
             EXPECT_TRUE(checked(w, "Option4_1"));
             // The colour is read from the label's dynamic "BackColor" property, not from its
             // palette.
             EXPECT_EQ(child<QLabel>(w, "LblKleur")->property("BackColor").toInt(), 255);
         }},
        {"[HowToCheckDriver]", 0, [](frmSetup& w, const SettingsModel&) { EXPECT_TRUE(checked(w, "optCheckRes_0")); }},
        {"[StreamSource]", 1,
         [](frmSetup& w, const SettingsModel&) {
             EXPECT_TRUE(checked(w, "optStreamSource_1"));
             EXPECT_FALSE(child<StyledButton>(w, "StyledButton4")->Enabled()) << "no second copy in IDE mode";
         }},
        {"[StampText]", "Porch", [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "txtStampText"), "Porch"); }},
        {"[VideoPath]", "  /videos  ", [](frmSetup& w, const SettingsModel&) { EXPECT_EQ(text(w, "Text6"), "/videos"); }},
        {"[RemoveTitleBar]", 1, [](frmSetup& w, const SettingsModel&) { EXPECT_TRUE(checked(w, "chkTitleBar")); }},
        {"[StayOnTop]", 1, [](frmSetup& w, const SettingsModel&) { EXPECT_TRUE(checked(w, "chkStayOnTop")); }},
        {"[ShowSideLogo]", 0, [](frmSetup& w, const SettingsModel&) { EXPECT_FALSE(checked(w, "Check2")); }},
        {"[UseBurstAsSnapshot]", 1, [](frmSetup& w, const SettingsModel&) { EXPECT_TRUE(checked(w, "chkUseBurstAsSnapshot")); }},
    };
    SetupHarness h;
    for (const auto& r : rows) {
        // SCOPED_TRACE adds the key and value to every failure inside the loop body, since the
        // check lambdas alone do not say which row failed.
        SCOPED_TRACE(std::string(r.key) + " " + r.value.toString().toStdString());
        h.loadWithValue(r.key, r.value);
        frmSetup& w = h.open();
        r.expect(w, h.s);
    }
}

TEST(frmSetupLoad, DefaultsOpenAsTheProgramSetsThem)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    // With nothing overriding them, the snapshot folder is CamSnapshots under the program folder,
    // and Text8 shows the program folder itself.
    EXPECT_EQ(text(w, "Text1"), h.box.programFolder() + "/CamSnapshots");
    EXPECT_EQ(text(w, "Text8"), h.box.programFolder());
    // The counter is zero-padded to five digits: 0 shows "00000", 42 shows "00042" and 500 shows
    // "00500".
    EXPECT_EQ(text(w, "txtCounter"), "00000");
    // Label12 shows 14:05. In the rows above, an empty stop time and the three-character start
    // "7:3" also show 14:05, the time the row message calls now.
    EXPECT_EQ(text(w, "Label12"), "14:05");
    EXPECT_TRUE(checked(w, "optCheckRes_2"));
    EXPECT_TRUE(checked(w, "optStreamSource_0"));
    EXPECT_TRUE(checked(w, "chkVersionupdate")) << "no registry value: the check runs";
    EXPECT_TRUE(checked(w, "Option4_1")) << "the repaired background is a colour of its own";
    // The default background is read through the same BackColor property and must equal
    // kSystemButtonFace.
    EXPECT_EQ(child<QLabel>(w, "LblKleur")->property("BackColor").toInt(), kSystemButtonFace);
}

TEST(frmSetupLoad, ModelValuesTheFileCannotHold)
{
    SetupHarness h;
    h.loadSettings();
    // These values are set on the model after loading and before open(), so they reach the dialog
    // without passing through the file.
    h.s.FileCounter = 42;
    h.s.DefaultFilename = "  ";
    h.s.SaveFileNameOptions = 2;
    frmSetup& w = h.open();
    EXPECT_EQ(text(w, "txtCounter"), "00042");
    // A blank default filename overrides the stored picture-counter choice 2. The dialog falls
    // back to option 0 and writes "Cam" into both the model and the box.
    EXPECT_TRUE(checked(w, "OptFileOptions_0"));
    EXPECT_EQ(h.s.DefaultFilename, "Cam");
    EXPECT_EQ(text(w, "txtFilename"), "Cam");

    // Reopening the same harness reads the model again. 1234567 has seven digits, so five-digit
    // padding adds nothing and nothing is cut.
    h.s.FileCounter = 1234567;
    h.s.MaxBurstFrames = 25;
    h.s.MotionSensing = 9;
    frmSetup& again = h.open();
    EXPECT_EQ(text(again, "txtCounter"), "1234567") << "the typing limit does not cut the dialog's own text";
    EXPECT_EQ(child<QComboBox>(again, "cmbMaxBurst")->currentIndex(), -1) << "beyond the list: no selection";
    // A sensitivity of 9 is handled like 25 burst frames: no entry is selected.
    EXPECT_EQ(child<QComboBox>(again, "cmbSensitivity")->currentIndex(), -1);
}

TEST(frmSetupLoad, DeviceListAndTheDeviceItOpenedWith)
{
    {
        // The constructor argument sets how many synthetic capture devices exist. Each block uses
        // a fresh harness with its own count.
        SetupHarness h("2");
        h.loadSettings();
        h.s.CaptureDevice = 1;
        h.s.DeviceListIndex = 0;
        // Filling DeviceNames with junk and setting DeviceListIndex apart from CaptureDevice lets
        // the checks below show two things. The dialog empties the stored names, and the selected
        // row follows CaptureDevice (1), not the old list index (0), which is then set to 1.
        h.s.DeviceNames.fill("stale");
        frmSetup& w = h.open();
        ASSERT_EQ(child<QListWidget>(w, "lstDevices")->count(), 2);
        EXPECT_EQ(child<QListWidget>(w, "lstDevices")->item(0)->text(), "Tolvex Test Pattern");
        EXPECT_EQ(child<QListWidget>(w, "lstDevices")->item(1)->text(), "Tolvex Test Pattern 2");
        EXPECT_EQ(child<QListWidget>(w, "lstDevices")->currentRow(), 1);
        for (const QString& name : h.s.DeviceNames)
            EXPECT_TRUE(name.isEmpty()) << "the dialog's list empties the stored names";
        EXPECT_EQ(h.s.DeviceListIndex, 1);
    }
    {
        SetupHarness h("1");
        h.loadSettings();
        h.s.CaptureDevice = 4;
        frmSetup& w = h.open();
        ASSERT_EQ(child<QListWidget>(w, "lstDevices")->count(), 2);
        // With one device the list still has two rows: the device, then a "No Device Available"
        // entry.
        EXPECT_EQ(child<QListWidget>(w, "lstDevices")->item(1)->text(), "No Device Available");
        // CaptureDevice 4 lies past the single device, so no row is selected and the model's
        // device is reset to 0.
        EXPECT_EQ(child<QListWidget>(w, "lstDevices")->currentRow(), -1);
        EXPECT_EQ(h.s.CaptureDevice, 0);
    }
    {
        SetupHarness h("0");
        h.loadSettings();
        frmSetup& w = h.open();
        ASSERT_EQ(child<QListWidget>(w, "lstDevices")->count(), 1);
        EXPECT_EQ(child<QListWidget>(w, "lstDevices")->item(0)->text(), "No Device Available");
    }
}

TEST(frmSetupLoad, UpdateCheckBoxFollowsNoURLupdate)
{
    const struct {
        const char* stored;
        bool ticked;
    } cases[] = {{"Yes", false}, {"No", true}, {"yes", true}, {"", true}};
    for (const auto& c : cases) {
        SetupHarness h;
        h.loadSettings();
        h.registry.save("NoURLupdate", c.stored);
        EXPECT_EQ(checked(h.open(), "chkVersionupdate"), c.ticked) << c.stored;
    }
}

TEST(frmSetupLoad, EveryCaptionShowsWhole)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    // The names of any clipped captions are joined into the failure message.
    const QStringList clipped = caption_fit::clippedCaptions(&w);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
}

TEST(frmSetupLoad, NoControlCoversACaption)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    // Each caption's drawn text, against every other control of its group.
    QStringList covered;
    for (const QLabel* label : w.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(&w))
            continue;
        // The text is measured in the desktop font rather than the label's own font. The width is
        // capped at the label's width, because text past the label's edge is not drawn.
        const int drawn = QFontMetrics(caption_fit::desktopFont(label->font())).horizontalAdvance(label->text());
        // pos() and each sibling's geometry() are both in the parent's coordinates, so the
        // rectangles compare directly.
        const QRect text(label->pos(), QSize(std::min(drawn, label->width()), label->height()));
        // Only direct children of the label's own parent are checked, and other labels are
        // skipped. Overlaps across groups or between two labels are therefore not reported.
        for (const QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != label && other->isVisibleTo(&w) && !qobject_cast<const QLabel*>(other) &&
                other->geometry().intersects(text))
                covered << label->objectName() + " by " + other->objectName();
        }
    }
    EXPECT_TRUE(covered.isEmpty()) << covered.join("\n").toStdString();
    // The combo's accessible name joins the caption before it and the unit label after it.
    EXPECT_EQ(child<QComboBox>(w, "cmbMaxBurst")->accessibleName(), "Max Burst Save frames/sec");
}
