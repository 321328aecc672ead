/*
 * Drives the setup dialog frmSetup through SetupHarness. The harness stands in for modal windows
 * (runModal), the open-file dialog (openDialog), the colour picker (pickedColour), the clock
 * (now), programs on the path, the shell and message boxes. This lets each control's effect on the
 * dialog's boxes and on the settings h.s be checked. Settings are loaded before open(), and
 * controls are found by object name with child<>. Some StyledButtons are pressed with mousePress
 * and others clicked with mouseClick, as each test does. Several handlers change h.s at once,
 * before OK or Cancel.
 */
#include "SetupHarness.h"
#include "core/ButtonCodes.h"
#include "buttons/StyledButton.h"
#include "platform/lists/DirListBox.h"
#include "settings/MainLook.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The user chooses the desktop in the folder chooser and confirms.
void chooseDesktop(QDialog& dialog)
{
    // dynamic_cast on a reference throws if the modal is some other dialog, so a wrong window
    // fails the test.
    auto& chooser = dynamic_cast<frmGetFolder&>(dialog);
    // The chooser is shown before its controls are used, since it is driven without a real modal
    // loop.
    chooser.show();
    chooser.Command1_Click(0);
    QTest::mousePress(child<StyledButton>(chooser, "StyledButton1_0"), Qt::LeftButton);
}

QString makeDesktop(SetupHarness& h)
{
    const QString desktop = h.folder("Desktop");
    // Writing XDG_DESKTOP_DIR into the sandbox's user-dirs.dirs makes the desktop resolve to a
    // folder inside the sandbox.
    QFile dirs(h.box.configFolder() + "/user-dirs.dirs");
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\n").arg(desktop).toUtf8());
    return desktop;
}

}  // namespace

TEST(frmSetupHandlers, EachFolderButtonFillsOnlyItsOwnBox)
{
    SetupHarness h;
    h.loadSettings();
    const QString desktop = makeDesktop(h);
    frmSetup& w = h.open();
    // The boxes are ordered like the buttons StyledButton3_2 to StyledButton3_7, so button n fills
    // boxes[n - 2].
    const std::array<QLineEdit*, 6> boxes = {
        child<QLineEdit>(w, "Text1"), child<QLineEdit>(w, "Text2"), child<QLineEdit>(w, "Text7"),
        child<QLineEdit>(w, "Text6"), child<QLineEdit>(w, "Text8"), child<QLineEdit>(w, "Text9")};
    const char* captions[6] = {"Select your picture folder",      "Select your autosave folder",
                               "Select your motionsave pics folder", "Select your video folder",
                               "Select your 'Save As...' folder",  "Select your motion recording save folder"};
    for (int button = 2; button <= 7; ++button) {
        for (int i = 0; i < 6; ++i)
            boxes[i]->setText(h.folder(QStringLiteral("box%1").arg(i)));
        QString caption;
        h.runModal = [&caption](QDialog& d) {
            caption = d.windowTitle();
            chooseDesktop(d);
        };
        QTest::mouseClick(child<StyledButton>(w, "StyledButton3_" + QString::number(button)), Qt::LeftButton);
        EXPECT_EQ(caption, captions[button - 2]);
        for (int i = 0; i < 6; ++i) {
            // h.folder names a folder directly under the sandbox root, which is what the expected
            // texts rebuild.
            const QString expected = i == button - 2 ? desktop : h.box.root() + QStringLiteral("/box%1").arg(i);
            EXPECT_EQ(boxes[i]->text(), expected) << "button " << button << " box " << i;
        }
    }
}

TEST(frmSetupHandlers, FolderChooserStartsFromTheSettingWhenTheBoxNamesNoFolder)
{
    SetupHarness h;
    h.loadSettings();
    h.s.VideoPath = h.folder("videos");
    frmSetup& w = h.open();
    child<QLineEdit>(w, "Text6")->setText("/no/such/folder");
    QString shown;
    h.runModal = [&shown](QDialog& d) {
        auto& chooser = dynamic_cast<frmGetFolder&>(d);
        // Dir1's path is read inside runModal, which is where the chooser's starting folder, the
        // VideoPath setting, can be seen.
        shown = child<platform::DirListBox>(chooser, "Dir1")->Path();
        chooser.show();
        // Confirming without choosing anything takes the chooser's current folder.
        QTest::mousePress(child<StyledButton>(chooser, "StyledButton1_0"), Qt::LeftButton);
    };
    QTest::mouseClick(child<StyledButton>(w, "StyledButton3_5"), Qt::LeftButton);
    EXPECT_EQ(shown, h.box.root() + "/videos") << "the setting is shown before the window opens";
    EXPECT_EQ(child<QLineEdit>(w, "Text6")->text(), h.box.programFolder())
        << "a missing folder starts in the program folder";
}

TEST(frmSetupHandlers, ProgramButtonsFillTheirOwnBox)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    QList<OpenDialogArgs> asked;
    // The stub answers the first request with one program and every later one with another, and
    // records each request's arguments.
    h.openDialog = [&asked](OpenDialogArgs& args) {
        asked.append(args);
        args.fileName = "/usr/bin/" + QString(asked.size() == 1 ? "gimp" : "eog");
        return DialogResult::Confirmed;
    };
    QTest::mouseClick(child<StyledButton>(w, "StyledButton3_0"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(w, "Text4")->text(), "/usr/bin/gimp");
    EXPECT_EQ(child<QLineEdit>(w, "Text5")->text(), "");
    // Choosing a program also checks the radio button that belongs to its box.
    EXPECT_TRUE(child<QRadioButton>(w, "Option3_0")->isChecked());
    QTest::mouseClick(child<StyledButton>(w, "StyledButton3_1"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(w, "Text4")->text(), "/usr/bin/gimp");
    EXPECT_EQ(child<QLineEdit>(w, "Text5")->text(), "/usr/bin/eog");
    EXPECT_TRUE(child<QRadioButton>(w, "Option3_1")->isChecked());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].dialogTitle, "Select your picture editor");
    EXPECT_EQ(asked[1].dialogTitle, "Select your picture viewer");
    EXPECT_EQ(asked[0].initialFolder, h.s.AppPath);
    EXPECT_EQ(asked[0].filter, "All (*.*)| *.*");

    h.openDialog = [](OpenDialogArgs& args) {
        // A cancelled dialog may still leave a file name, here a lone NUL, and it must be ignored.
        args.fileName = QString(QChar(0));
        return DialogResult::Cancelled;
    };
    QTest::mouseClick(child<StyledButton>(w, "StyledButton3_0"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(w, "Text4")->text(), "/usr/bin/gimp") << "cancelled: nothing changes";
    child<QRadioButton>(w, "Option3_0")->click();
    EXPECT_EQ(child<QLineEdit>(w, "Text5")->text(), "") << "the built-in viewer empties the viewer box";
}

TEST(frmSetupHandlers, PastedTimeIsTwentyFourHourWhateverTheLocale)
{
    // The US English locale would write the time with AM/PM. The C locale is restored at the end
    // so later tests format times as before.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetupHarness h;
    h.loadSettings();
    h.now = QTime(21, 7, 3);
    frmSetup& w = h.open();
    QTest::mouseClick(child<StyledButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(w, "txtStartTime")->text(), "21:07:03");
    QTest::mouseClick(child<StyledButton>(w, "Command2"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(w, "txtStopTime")->text(), "21:07:03");
    QLocale::setDefault(QLocale::c());
}

TEST(frmSetupHandlers, SecondCopyMixerAndAudioFormat)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    QTest::mouseClick(child<StyledButton>(w, "StyledButton4"), Qt::LeftButton);
    ASSERT_EQ(h.shell.startedPrograms.size(), 1);
    // The program is started again from AppPath with the argument "/2".
    EXPECT_EQ(h.shell.startedPrograms[0].program, h.s.AppPath + "/tolvex");
    EXPECT_EQ(h.shell.startedPrograms[0].arguments, QStringList({"/2"}));

    h.programsOnPath = {"pavucontrol"};
    // StyledButton6 starts the mixer found on the path, here with a right-button press, and no
    // message box appears.
    QTest::mousePress(child<StyledButton>(w, "StyledButton6"), Qt::RightButton);
    ASSERT_EQ(h.shell.startedPrograms.size(), 2);
    EXPECT_EQ(h.shell.startedPrograms[1].program, "/usr/bin/pavucontrol");
    EXPECT_TRUE(h.prompts.boxes.isEmpty());

    h.programsOnPath.clear();
    // With nothing on the path nothing is started, and a single exclamation box is shown instead.
    QTest::mousePress(child<StyledButton>(w, "StyledButton6"), Qt::LeftButton);
    EXPECT_EQ(h.shell.startedPrograms.size(), 2);
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    EXPECT_EQ(h.prompts.boxes[0].title, "Not found, Err:53");
    EXPECT_EQ(h.prompts.boxes[0].icon, BoxIcon::Exclamation);

    QTest::mousePress(child<StyledButton>(w, "StyledButton5"), Qt::LeftButton);
    // The audio-format chooser gets the setup dialog as its owner.
    EXPECT_EQ(h.audioOwners, QList<QWidget*>({&w}));
}

TEST(frmSetupHandlers, FtpBoxAndFtpWindowChangeTheSettingAtOnce)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    // Each click on chkFTP flips FtpEnabled between 0 and 1 at once.
    QTest::mouseClick(child<QCheckBox>(w, "chkFTP"), Qt::LeftButton);
    EXPECT_EQ(h.s.FtpEnabled, 1) << "before OK or Cancel";
    QTest::mouseClick(child<QCheckBox>(w, "chkFTP"), Qt::LeftButton);
    EXPECT_EQ(h.s.FtpEnabled, 0);
    h.runModal = [&h](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmFTP");
        h.s.FtpEnabled = 1;
    };
    // After the FTP window closes, the box mirrors whatever setting that window left.
    QTest::mousePress(child<StyledButton>(w, "StyledButton7"), Qt::LeftButton);
    EXPECT_TRUE(child<QCheckBox>(w, "chkFTP")->isChecked());
}

TEST(frmSetupHandlers, ColourPickerAndButtonPreview)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    auto* colour = child<QLabel>(w, "LblKleur");
    // A pickedColour of -1 stands for a cancelled picker.
    h.pickedColour = 0x00FF00;
    QTest::mouseClick(colour, Qt::LeftButton);
    EXPECT_EQ(colour->property("BackColor").toInt(), 0x00FF00);
    h.pickedColour = -1;
    QTest::mouseClick(colour, Qt::LeftButton);
    EXPECT_EQ(colour->property("BackColor").toInt(), 0x00FF00) << "cancelled: the colour stays";
    child<QRadioButton>(w, "Option4_0")->click();
    // Option4_0 resets PickedColor to -1 and shows the system button face on the label.
    EXPECT_EQ(h.s.PickedColor, -1);
    EXPECT_EQ(colour->property("BackColor").toInt(), kSystemButtonFace);
    h.pickedColour = 0x0000FF;
    // Only a double click on Option4_1 opens the picker; the same double click on Option4_0 leaves
    // the colour alone.
    QTest::mouseDClick(child<QRadioButton>(w, "Option4_0"), Qt::LeftButton);
    EXPECT_EQ(colour->property("BackColor").toInt(), kSystemButtonFace) << "only \"User color->\" picks";
    QTest::mouseDClick(child<QRadioButton>(w, "Option4_1"), Qt::LeftButton);
    EXPECT_EQ(colour->property("BackColor").toInt(), 0x0000FF);

    // Index 6 gives a white caption (0xFFFFFF), while index 3 gives a black caption and uses
    // ButtonColors[3] as its gradient.
    child<QComboBox>(w, "cmbButton")->setCurrentIndex(6);
    EXPECT_EQ(child<StyledButton>(w, "StyledButton2")->ForeColor(), 0xFFFFFF);
    EXPECT_EQ(w.form().buttonColor, 6);
    child<QComboBox>(w, "cmbButton")->setCurrentIndex(3);
    EXPECT_EQ(child<StyledButton>(w, "StyledButton2")->ForeColor(), 0);
    EXPECT_EQ(child<StyledButton>(w, "StyledButton2")->GradientColor(), h.s.ButtonColors[3]);
    child<QComboBox>(w, "cmbStyle")->setCurrentIndex(2);
    EXPECT_EQ(child<StyledButton>(w, "StyledButton2")->ButtonStyle(), buttons::kStyleWindowsXp);

    // The example shows the colour as the main window's buttons do: painted, and
    // "Dark" on a dark face under its white caption.
    child<QComboBox>(w, "cmbButton")->setCurrentIndex(5);  // "Red"
    const QImage red = child<StyledButton>(w, "StyledButton2")->grab().toImage();
    // A pixel counts as reddish when its red exceeds its green by more than 60, and over a tenth
    // of the example's pixels must qualify.
    int reddish = 0;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            const QColor c = red.pixelColor(x, y);
            reddish += c.red() > c.green() + 60 ? 1 : 0;
        }
    EXPECT_GT(reddish, red.width() * red.height() / 10) << "the chosen colour is not painted on the example";
    child<QComboBox>(w, "cmbButton")->setCurrentIndex(6);
    EXPECT_EQ(child<StyledButton>(w, "StyledButton2")->BackColor(), kDarkButtonFace);
    child<QComboBox>(w, "cmbButton")->setCurrentIndex(3);
    EXPECT_NE(child<StyledButton>(w, "StyledButton2")->BackColor(), kDarkButtonFace);
}

TEST(frmSetupHandlers, ClockShowsTheTimeEachSecond)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    // "14:05" comes from the harness's clock as it stands when the dialog opens; the label shows
    // hours and minutes only.
    EXPECT_EQ(child<QLabel>(w, "Label12")->text(), "14:05");
    EXPECT_TRUE(child<QTimer>(w, "Timer1")->isActive());
    EXPECT_EQ(child<QTimer>(w, "Timer1")->interval(), 1000);
    h.now = QTime(23, 59, 30);
    QSignalSpy ticks(child<QTimer>(w, "Timer1"), &QTimer::timeout);
    // Waiting up to 2000 ms for one 1000 ms timeout lets the label pick up the new clock.
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_EQ(child<QLabel>(w, "Label12")->text(), "23:59");
}

TEST(frmSetupHandlers, IdeModeInformsAndDisablesTheSecondCopy)
{
    SetupHarness h;
    h.loadSettings();
    frmSetup& w = h.open();
    // Choosing optStreamSource_1 disables StyledButton4 and shows its one information box.
    QTest::mouseClick(child<QRadioButton>(w, "optStreamSource_1"), Qt::LeftButton);
    EXPECT_FALSE(child<StyledButton>(w, "StyledButton4")->Enabled());
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    EXPECT_EQ(h.prompts.boxes[0].text, "IDE mode is only recommended for low resolution cam's.");
    EXPECT_EQ(h.prompts.boxes[0].title, "Info on IDE Mode");
    QTest::mouseClick(child<QRadioButton>(w, "optStreamSource_0"), Qt::LeftButton);
    EXPECT_TRUE(child<StyledButton>(w, "StyledButton4")->Enabled());
    // Going back to optStreamSource_0 enables StyledButton4 again without showing another box.
    EXPECT_EQ(h.prompts.boxes.size(), 1);
}

TEST(frmSetupHandlers, CounterBoxTakesFiveTypedCharacters)
{
    SetupHarness h;
    h.loadSettings();
    h.s.FileCounter = 42;
    // The counter is shown padded to five digits, so 42 appears as "00042" and the box starts
    // full.
    frmSetup& w = h.open();
    child<QLineEdit>(w, "txtCounter")->setFocus();
    child<QLineEdit>(w, "txtCounter")->end(false);
    // A character typed at the end of a full box is dropped.
    QTest::keyClicks(child<QLineEdit>(w, "txtCounter"), "7");
    EXPECT_EQ(child<QLineEdit>(w, "txtCounter")->text(), "00042");
    child<QLineEdit>(w, "txtCounter")->selectAll();
    // Over a selection, only the first five of seven typed characters are kept.
    QTest::keyClicks(child<QLineEdit>(w, "txtCounter"), "1234567");
    EXPECT_EQ(child<QLineEdit>(w, "txtCounter")->text(), "12345");
    QTest::keyClick(child<QLineEdit>(w, "txtCounter"), Qt::Key_Backspace);
    EXPECT_EQ(child<QLineEdit>(w, "txtCounter")->text(), "1234");
}
