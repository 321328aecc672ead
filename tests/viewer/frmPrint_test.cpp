/*
 * Checks the print preview window through PrintHarness, which gives each run its own program
 * folder holding a hand-over picture and, where needed, a settings file, and opens frmPrint with
 * recording prompts, shell and printer, or with the platform printer when realPrinter is set. The
 * tests read the controls, the rendered page, the exact bytes of the settings file, and what the
 * prompts and printer record. The settings file holds two comment lines and then eleven values:
 * quality, paper, colour, orientation, left margin, top margin and zoom index, followed by the
 * window's top, left, width and height in twips. Further cases cover copies, PDF destinations, the
 * printer chooser, keyboard use, and scratch files being removed when the program ends.
 */
#include "CaptionFit.h"
#include "Children.h"
#include "KeyboardParity.h"
#include "ModalAnswer.h"
#include "PictureFixtures.h"
#include "PrinterFake.h"
#include "PromptsFake.h"
#include "Sandbox.h"
#include "ShellFake.h"
#include "ViewerHarness.h"
#include "buttons/StyledButton.h"
#include "platform/files/BmpFile.h"
#include "platform/gdi/Twips.h"
#include "core/SettingsModel.h"
#include "viewer/PictureBox.h"
#include "viewer/frmPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

using platform::twipsToPixels;

// A print window over a private program folder with a picture handed over.
struct PrintHarness {
    Sandbox box;
    PromptsFake prompts;
    RecordingShell shell;
    RecordingPrinter printer;
    bool realPrinter = false;  // print through the platform's printer for the window's destination
    // By default this finds no program; the Print Setup test replaces it to supply a path.
    std::function<QString(const QString&)> find = [](const QString&) { return QString(); };
    std::function<std::optional<platform::PrintDestination>(QWidget*, const platform::PrintDestination&)> choose;
    // Null unless a test gives the window a place to keep its destination for the next opening.
    platform::PrintDestination* kept = nullptr;
    // Answers by default, so Print Setup goes on to the chooser; the silent-server test overrides
    // it.
    std::function<platform::PrintServerState()> probe = [] { return platform::PrintServerState::Answers; };
    std::unique_ptr<frmPrint> w;
    QImage picture = uniformPicture(30, 20, qRgb(255, 0, 0));

    // The red 30 x 20 hand-over picture is written before any window opens, because loading the
    // window reads it.
    PrintHarness() { platform::writeBmp24(picture, handOver(), platform::FileWrite::Replace); }
    QString handOver() const { return box.programFolder() + "/tempbufprint1.bmp"; }
    QString iniFile() const { return box.programFolder() + "/TolvexPrint.ini"; }
    frmPrint& open()
    {
        // A fresh service set is built on each open; when realPrinter is set, the null printer
        // makes the window print through the platform.
        PrintServices services{prompts, shell, realPrinter ? nullptr : &printer, find, choose};
        services.keptDestination = kept;
        services.probePrintServer = probe;
        w = std::make_unique<frmPrint>(box.programFolder(), services);
        // Form_Load is called directly so that the settings and the page are ready before show().
        w->Form_Load();
        return *w;
    }
    void writeIni(const QByteArray& text) const { box.writeFile("TolvexPrint.ini", text); }
    QByteArray ini() const { return box.readFile("TolvexPrint.ini"); }
    // Shows the window first, because the click is sent to its window handle at the button's
    // centre mapped into window coordinates.
    void click(StyledButton* b)
    {
        w->show();
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, b->mapTo(w.get(), b->rect().center()));
    }
};

// Builds the two comment lines that head the settings file, using the program version, with CRLF
// endings and Latin-1 bytes so they can be compared byte for byte.
QByteArray titleLine()
{
    return QStringLiteral(";Vyk-Ondrel Tolvex v%1.%2.%3\r\n;Print Settings\r\n")
        .arg(ProgramVersion::major)
        .arg(ProgramVersion::minor)
        .arg(ProgramVersion::revision)
        .toLatin1();
}

}  // namespace

TEST(frmPrint, AFirstStartShowsTheDefaults)
{
    PrintHarness h;
    frmPrint& w = h.open();
    EXPECT_EQ(w.windowTitle(), "Print Preview");
    EXPECT_TRUE(child<StyledButton>(w, "OptPaper_1")->Value());
    EXPECT_EQ(child<StyledButton>(w, "OptPaper_1")->Caption(), "A4 ");
    EXPECT_EQ(child<StyledButton>(w, "OptPaper_3")->Caption(), QString::fromUtf8("Letter (8,5\" \u00d7 11\")"));
    EXPECT_EQ(child<StyledButton>(w, "OptPaper_4")->Caption(), "Legal (8,5\" x 14\")");
    EXPECT_TRUE(child<StyledButton>(w, "OptOrient_0")->Value());
    EXPECT_TRUE(child<StyledButton>(w, "OptQuality_1")->Value());
    EXPECT_TRUE(child<StyledButton>(w, "OptColor_0")->Value());
    EXPECT_EQ(child<QLabel>(w, "Label3_0")->text(), "0100");
    EXPECT_EQ(child<QLabel>(w, "Label3_1")->text(), "0100");
    EXPECT_EQ(child<QComboBox>(w, "Cmbzoom")->currentText(), "35%");
    EXPECT_EQ(child<QLineEdit>(w, "txtCopies")->text(), "1");
    // The default window is 11925 x 8925 twips at (200, 200) twips.
    EXPECT_EQ(w.size(), QSize(twipsToPixels(11925), twipsToPixels(8925)));
    EXPECT_EQ(w.pos(), QPoint(twipsToPixels(200), twipsToPixels(200)));
    // A4 is 12100 x 16200 twips, which renders as an 806 x 1080 page.
    EXPECT_EQ(w.pageTwips(), QSize(12100, 16200));
    // The page: white A4 with the picture at 100 twips from the corner.
    const QImage page = w.page();
    EXPECT_EQ(page.size(), QSize(806, 1080));
    EXPECT_EQ(rgbOnly(page.pixel(twipsToPixels(100), twipsToPixels(100))), rgbOnly(qRgb(255, 0, 0)));
    // One pixel left of the margin is white, so the picture begins exactly at 100 twips.
    EXPECT_EQ(rgbOnly(page.pixel(twipsToPixels(100) - 1, twipsToPixels(100))), 0xFFFFFFu);
    EXPECT_FALSE(QFile::exists(h.iniFile()));  // opening writes nothing
}

TEST(frmPrint, SaveSettingsWritesTheFileByteForByte)
{
    PrintHarness h;
    frmPrint& w = h.open();
    h.click(child<StyledButton>(w, "OptPaper_3"));
    h.click(child<StyledButton>(w, "OptColor_1"));
    h.click(child<StyledButton>(w, "OptQuality_2"));
    child<QScrollBar>(w, "HScroll1_0")->setValue(250);
    child<QComboBox>(w, "Cmbzoom")->setCurrentIndex(4);
    w.move(40, 30);
    w.resize(796, 400);  // with its frame just as wide as the test screen
    child<QAction>(w, "mnusavesettings")->trigger();
    // Decoded: quality 2, paper 3, colour 1, portrait, margins 250 and 100, zoom index 4; then top
    // 450 and left 600 (the 30 and 40 pixel position), width 11940 (796 px) and height 6000 (400
    // px).
    EXPECT_EQ(h.ini(), titleLine() + " 2 \r\n 3 \r\n 1 \r\n 0 \r\n 250 \r\n 100 \r\n 4 \r\n 450 \r\n 600 \r\n"
                                     " 11940 \r\n 6000 \r\n");
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    EXPECT_EQ(h.prompts.boxes[0].text, "Print Settings Saved.");
    EXPECT_EQ(h.prompts.boxes[0].title, "Print Settings");
    EXPECT_EQ(h.prompts.boxes[0].icon, BoxIcon::Information);
    EXPECT_EQ(w.pos(), QPoint(40, 30));  // the window stays where the user left it

    // The next opening comes back as saved.
    h.w.reset();
    frmPrint& again = h.open();
    EXPECT_TRUE(child<StyledButton>(again, "OptPaper_3")->Value());
    EXPECT_TRUE(child<StyledButton>(again, "OptColor_1")->Value());
    EXPECT_TRUE(child<StyledButton>(again, "OptQuality_2")->Value());
    EXPECT_EQ(child<QLabel>(again, "Label3_0")->text(), "0250");
    EXPECT_EQ(child<QComboBox>(again, "Cmbzoom")->currentText(), "100%");
    EXPECT_EQ(again.size(), QSize(796, 400));
    EXPECT_EQ(again.pos(), QPoint(40, 30));
    // Paper 3 is Letter, 12240 x 15840 twips.
    EXPECT_EQ(again.pageTwips(), QSize(12240, 15840));
}

TEST(frmPrint, SettingsThatCannotBeWrittenAreNotReportedSaved)
{
    PrintHarness h;
    // A folder at the file's path makes every write fail, so neither save nor restore may report
    // success; each still shows a box.
    QDir().mkpath(h.iniFile());  // a folder where the file goes
    frmPrint& w = h.open();
    child<QAction>(w, "mnusavesettings")->trigger();
    child<QAction>(w, "mnurestore")->trigger();
    ASSERT_EQ(h.prompts.boxes.size(), 2);
    EXPECT_NE(h.prompts.boxes[0].text, "Print Settings Saved.");
    EXPECT_EQ(h.prompts.boxes[0].icon, BoxIcon::Exclamation);
    EXPECT_NE(h.prompts.boxes[1].text, "Print Settings restored back to default.");
}

// A settings file that is a link to a device (a pipe stands in for one) is refused:
// the device stays, nothing is reported saved.
TEST(frmPrint, ALinkToADeviceIsNeverReplacedNorReportedSaved)
{
    PrintHarness h;
    const QString device = h.box.programFolder() + "/stand-in device";
    // A FIFO is created and the settings path is made a symbolic link to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(device, h.iniFile()));
    frmPrint& w = h.open();
    child<QAction>(w, "mnusavesettings")->trigger();
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    EXPECT_EQ(h.prompts.boxes[0].text, "Print Settings could not be saved.");
    struct stat st{};
    // lstat on the device shows it is still a FIFO, and the link is still a link, so nothing was
    // written through or over it.
    ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(h.iniFile()).isSymLink());
}

TEST(frmPrint, RestoreWritesTheDefaultsWithTheCurrentPlaceThenTakesTheDefaultPlace)
{
    PrintHarness h;
    // Quality 0, Legal, colour 1, landscape, zero margins and zoom 0, at 300, 300 with a size of
    // 12000 x 6000.
    h.writeIni(titleLine() + " 0 \r\n 4 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 300 \r\n 300 \r\n 12000 \r\n 6000 \r\n");
    frmPrint& w = h.open();
    EXPECT_TRUE(child<StyledButton>(w, "OptPaper_4")->Value());
    EXPECT_EQ(w.pageTwips(), QSize(20592, 12240));  // Legal, landscape
    EXPECT_EQ(child<QLabel>(w, "Label3_0")->text(), "0000");
    child<QAction>(w, "mnurestore")->trigger();
    // Restore writes the default options but keeps the current 300, 300, 12000 and 6000 as the
    // place, then moves the window to the default place and size.
    EXPECT_EQ(h.ini(), titleLine() + " 1 \r\n 1 \r\n 0 \r\n 0 \r\n 100 \r\n 100 \r\n 1 \r\n 300 \r\n 300 \r\n"
                                     " 12000 \r\n 6000 \r\n");
    EXPECT_EQ(h.prompts.texts(), QStringList{"Print Settings restored back to default."});
    EXPECT_EQ(h.prompts.boxes[0].title, "Restore to Default Print Settings");
    EXPECT_EQ(w.pos(), QPoint(twipsToPixels(200), twipsToPixels(200)));
    EXPECT_EQ(w.size(), QSize(twipsToPixels(11925), twipsToPixels(8925)));
    EXPECT_TRUE(child<StyledButton>(w, "OptPaper_1")->Value());
}

TEST(frmPrint, StoredSizesBelowTheirThresholdsAreNotApplied)
{
    PrintHarness h;
    // A width of 11910 below 11925 and a height of 3999 are both ignored, while the place is used
    // as top 150 and left 75.
    h.writeIni(titleLine() + " 1 \r\n 1 \r\n 0 \r\n 0 \r\n 100 \r\n 100 \r\n 1 \r\n 150 \r\n 75 \r\n 11910 \r\n 3999 \r\n");
    frmPrint& w = h.open();
    EXPECT_EQ(w.size(), QSize(twipsToPixels(11925), twipsToPixels(8925)));
    EXPECT_EQ(w.pos(), QPoint(twipsToPixels(75), twipsToPixels(150)));
}

TEST(frmPrint, AStoredPlaceOffEveryScreenOpensOnTheScreen)
{
    PrintHarness h;
    h.writeIni(titleLine() +
               " 1 \r\n 1 \r\n 0 \r\n 0 \r\n 100 \r\n 100 \r\n 1 \r\n 150000 \r\n 150000 \r\n 11925 \r\n 8925 \r\n");
    frmPrint& w = h.open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(QRect(w.pos(), w.size()))) << w.pos().x() << "," << w.pos().y();
    EXPECT_GE(screen.intersected(QRect(w.pos(), w.size())).width(), 64);
}

// A size stored on a bigger monitor is cut to the screen, frame included, and the
// window lies wholly on it: the options and "Print" can be reached.
TEST(frmPrint, AStoredSizeBiggerThanTheScreenIsCutToIt)
{
    PrintHarness h;
    // 2400 x 1500 pixels at 1500, 900: a 2560 x 1600 monitor's right bottom.
    h.writeIni(titleLine() +
               " 1 \r\n 1 \r\n 0 \r\n 0 \r\n 100 \r\n 100 \r\n 1 \r\n 13500 \r\n 22500 \r\n 36000 \r\n 22500 \r\n");
    frmPrint& w = h.open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
                                                    << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    // These controls lie at the far edges of the window, so finding them on screen shows the
    // window was both cut and moved.
    for (const char* name : {"CmdPrint", "OptOrient_1", "OptQuality_2"}) {
        auto* control = w.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(screen.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << name;
    }
}

TEST(frmPrint, ABrokenFileGivesEveryDefault)
{
    PrintHarness h;
    // The third value is not a number, so none of the file's values are used, not even the two
    // valid ones before it.
    h.writeIni(titleLine() + " 2 \r\n 3 \r\n x \r\n");
    frmPrint& w = h.open();
    EXPECT_EQ(w.state(), PrintSettings{});
}

TEST(frmPrint, LandscapeTurnsThePageAndMarginsMoveThePicture)
{
    PrintHarness h;
    frmPrint& w = h.open();
    h.click(child<StyledButton>(w, "OptPaper_3"));
    EXPECT_EQ(w.pageTwips(), QSize(12240, 15840));
    h.click(child<StyledButton>(w, "OptOrient_1"));
    EXPECT_EQ(w.pageTwips(), QSize(15840, 12240));
    EXPECT_EQ(w.page().size(), QSize(1056, 816));
    EXPECT_EQ(w.state().OrientIndex, 1);

    child<QScrollBar>(w, "HScroll1_0")->setValue(0);
    // One step up from 0 gives 50, so a single step of the margin bar is 50 twips; the label pads
    // to four digits, while 16000 shows in full.
    child<QScrollBar>(w, "HScroll1_0")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(child<QLabel>(w, "Label3_0")->text(), "0050");
    child<QScrollBar>(w, "HScroll1_1")->setValue(16000);
    EXPECT_EQ(child<QLabel>(w, "Label3_1")->text(), "16000");
    child<QScrollBar>(w, "HScroll1_1")->setValue(1500);
    // With a left margin of 50 and a top of 1500, the picture's corner pixel is red and the one
    // just above it is white.
    EXPECT_EQ(rgbOnly(w.page().pixel(twipsToPixels(50), twipsToPixels(1500))), rgbOnly(qRgb(255, 0, 0)));
    EXPECT_EQ(rgbOnly(w.page().pixel(twipsToPixels(50), twipsToPixels(1500) - 1)), 0xFFFFFFu);
}

TEST(frmPrint, ZoomShowsThePageWholeOrAQuarter)
{
    PrintHarness h;
    frmPrint& w = h.open();
    child<QComboBox>(w, "Cmbzoom")->setCurrentIndex(4);
    // Index 4 shows the page at full size; index 0 shows it at a quarter, 201 x 270 for A4.
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->size(), w.page().size());
    EXPECT_EQ(w.state().ZoomIndex, 4);
    child<QComboBox>(w, "Cmbzoom")->setCurrentIndex(0);
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->size(), QSize(806 / 4, 1080 / 4));
    // The 50% menu item sets the list to index 2 as well, so the list and the menu stay in step.
    child<QAction>(w, "mnu50")->trigger();  // 50% from the menu: the list shows it
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->size(), w.page().size() / 2);
    EXPECT_EQ(child<QComboBox>(w, "Cmbzoom")->currentText(), "50%");
    EXPECT_EQ(w.state().ZoomIndex, 2);
    // So "25%" in the list can be chosen again.
    child<QComboBox>(w, "Cmbzoom")->setCurrentIndex(0);
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->size(), QSize(806 / 4, 1080 / 4));
    child<QAction>(w, "mnu25")->trigger();  // the list's own entry from the menu
    // Triggering the menu's 25% twice, while the list already shows it, must leave the quarter
    // size unchanged.
    child<QAction>(w, "mnu25")->trigger();
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->size(), QSize(806 / 4, 1080 / 4));
}

TEST(frmPrint, ASmallerZoomAfterScrollingSidewaysCentresThePage)
{
    PrintHarness h;
    frmPrint& w = h.open();
    w.show();
    child<QComboBox>(w, "Cmbzoom")->setCurrentIndex(4);
    // At 100% the page is wider than the holder, so the horizontal bar has some range to scroll
    // through.
    ASSERT_GT(child<QScrollBar>(w, "hbarScroller")->maximum(), 0);
    child<QScrollBar>(w, "hbarScroller")->setValue(child<QScrollBar>(w, "hbarScroller")->maximum());
    // Scrolling to the end shifts the page left by the bar's maximum.
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->x(), -child<QScrollBar>(w, "hbarScroller")->maximum());
    child<QComboBox>(w, "Cmbzoom")->setCurrentIndex(0);
    auto* page = child<PictureBox>(w, "picZoom");
    // After zooming down to 25%, the page sits centred in the holder rather than keeping the old
    // offset.
    EXPECT_EQ(page->x(), (child<QWidget>(w, "picHolder")->width() - page->width()) / 2);
}

TEST(frmPrint, EveryCaptionShowsWhole)
{
    PrintHarness h;
    frmPrint& w = h.open();
    w.show();
    QStringList clipped = caption_fit::clippedCaptions(&w);
    // An option's caption also keeps 4 pixels above and below it.
    for (const StyledButton* b : w.findChildren<StyledButton*>()) {
        const QString text = caption_fit::shownText(b->Caption());
        // Besides the 8 pixels kept in height, 10 pixels of width are held back before the caption
        // must fit.
        if (!caption_fit::fits(b->font(), text, b->size() - QSize(10, 8), true))
            clipped << b->objectName() + " \"" + text + "\" has " + QString::number(b->height()) + " px";
    }
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
}

TEST(frmPrint, PrintSendsOneJobWithTheCopiesAsRounded)
{
    struct Case {
        const char* text;
        const char* shown;
        int copies;
    };
    // Empty, zero, negative or non-numeric text gives "1" and one copy; halves go to the even
    // number, so 2.5 prints 2 and 3.5 prints 4, while the field keeps what was typed.
    const Case cases[] = {{"", "1", 1}, {"0", "1", 1}, {"-3", "1", 1}, {"abc", "1", 1}, {"2.5", "2.5", 2},
                          {"3.5", "3.5", 4}};
    for (const Case& c : cases) {
        PrintHarness h;
        frmPrint& w = h.open();
        child<QLineEdit>(w, "txtCopies")->setText(c.text);
        h.click(child<StyledButton>(w, "CmdPrint"));
        EXPECT_EQ(child<QLineEdit>(w, "txtCopies")->text(), c.shown) << c.text;
        EXPECT_EQ(h.printer.jobs, 1) << c.text;
        EXPECT_EQ(h.printer.copiesPrinted, c.copies) << c.text;
        // The printer receives the page image itself, drawn at the page's twips size, in a single
        // job with no prompt.
        EXPECT_EQ(h.printer.drawn, w.page()) << c.text;
        EXPECT_EQ(h.printer.drawnTwips, QSizeF(12100, 16200)) << c.text;
        EXPECT_TRUE(h.prompts.boxes.isEmpty()) << c.text;
    }
}

TEST(frmPrint, TooManyCopiesSendNoJobAndSaySo)
{
    PrintHarness h;
    frmPrint& w = h.open();
    child<QLineEdit>(w, "txtCopies")->setText("40000");
    // 40000 copies, asked for through the menu, sends no step at all to the printer and gives one
    // exclamation box.
    child<QAction>(w, "mnuPrintit")->trigger();
    EXPECT_EQ(h.printer.jobs, 0);
    EXPECT_TRUE(h.printer.steps.isEmpty());
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    EXPECT_EQ(h.prompts.boxes[0].text, "Could not print the picture.");
    EXPECT_EQ(h.prompts.boxes[0].title, "Print error nr6");
    EXPECT_EQ(h.prompts.boxes[0].icon, BoxIcon::Exclamation);
}

TEST(frmPrint, ARefusedJobIsReportedAfterIt)
{
    PrintHarness h;
    // The recording printer refuses at its "end" step with kNoPrinter, so the failure comes after
    // the job has been sent.
    h.printer.refuse = "end";
    h.printer.refuseCode = platform::PrintError::kNoPrinter;
    frmPrint& w = h.open();
    w.printPic();
    EXPECT_EQ(h.prompts.texts(), QStringList{"Could not print the picture."});
    EXPECT_EQ(h.prompts.boxes[0].title, "Print error nr482");
}

TEST(frmPrint, PrintSetupOpensTheDesktopsPrinterSettings)
{
    PrintHarness h;
    h.find = [](const QString& name) { return "/usr/bin/" + name; };
    frmPrint& w = h.open();
    child<QAction>(w, "mnuprintSetup")->trigger();
    ASSERT_EQ(h.shell.startedPrograms.size(), 1);
    // The program the find hook located is started with no arguments.
    EXPECT_EQ(h.shell.startedPrograms[0].program, "/usr/bin/system-config-printer");
    EXPECT_TRUE(h.shell.startedPrograms[0].arguments.isEmpty());
}

TEST(frmPrint, APdfFileChosenInPrintSetupTakesTheWindowsPrints)
{
    PrintHarness h;
    h.realPrinter = true;
    const QString pdf = h.box.root() + "/chosen.pdf";
    // This starts as a non-default destination, so the check below proves the chooser was handed
    // the default one.
    platform::PrintDestination asked{"not-this-one", ""};
    h.choose = [&](QWidget*, const platform::PrintDestination& current) {
        asked = current;
        // An empty printer name together with a file path sends the output into that PDF.
        return std::optional<platform::PrintDestination>({QString(), pdf});
    };
    frmPrint& w = h.open();
    child<QAction>(w, "mnuprintSetup")->trigger();
    EXPECT_EQ(asked, platform::PrintDestination{});  // the default printer at first
    EXPECT_EQ(w.destination().outputFile, pdf);
    w.printPic();
    EXPECT_TRUE(h.prompts.boxes.isEmpty()) << h.prompts.texts().join("|").toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with the PDF signature, so the platform printer wrote a real PDF there.
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // Cancelling the chooser keeps the choice.
    h.choose = [](QWidget*, const platform::PrintDestination&) { return std::nullopt; };
    child<QAction>(w, "mnuprintSetup")->trigger();
    EXPECT_EQ(w.destination().outputFile, pdf);
}

// The choice of "Print Setup..." holds for the run: the next print window prints
// there too. A print into a PDF that is there already asks first, every time; No
// leaves the earlier PDF as it was.
TEST(frmPrint, ThePrintSetupChoiceIsKeptAndAnEarlierPdfIsReplacedOnlyWhenAllowed)
{
    PrintHarness h;
    h.realPrinter = true;
    platform::PrintDestination kept;
    h.kept = &kept;
    const QString pdf = h.box.root() + "/chosen.pdf";
    h.choose = [&](QWidget*, const platform::PrintDestination&) {
        return std::optional<platform::PrintDestination>({QString(), pdf});
    };
    // Setup is chosen and a print made in the first window; destroying it must leave the choice in
    // kept.
    child<QAction>(h.open(), "mnuprintSetup")->trigger();
    h.w->printPic();
    EXPECT_TRUE(h.prompts.boxes.isEmpty()) << h.prompts.texts().join("|").toStdString();
    h.w.reset();
    EXPECT_EQ(kept.outputFile, pdf);

    const auto pdfBytes = [&pdf] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("earlier");
    }
    // The hand-over picture is written again before the second opening, since the first window may
    // have removed it.
    platform::writeBmp24(h.picture, h.handOver(), platform::FileWrite::Replace);
    frmPrint& again = h.open();
    EXPECT_EQ(again.destination().outputFile, pdf);
    // The answer No must leave the earlier bytes in place; Yes then replaces them with a PDF after
    // asking again, which makes the second box.
    h.prompts.yesNoAnswers = {false};
    again.printPic();
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    EXPECT_EQ(h.prompts.boxes[0].kind, "yesNo");
    EXPECT_TRUE(h.prompts.boxes[0].text.contains("chosen.pdf")) << h.prompts.boxes[0].text.toStdString();
    EXPECT_EQ(pdfBytes(), "earlier");
    h.prompts.yesNoAnswers = {true};
    again.printPic();
    EXPECT_EQ(h.prompts.boxes.size(), 2);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

// A print server that does not answer: the chooser (which lists the printers on
// the window's thread) is not opened; the printer's error box says so.
TEST(frmPrint, PrintSetupWithASilentPrintServerGivesTheErrorBoxInsteadOfHanging)
{
    PrintHarness h;
    bool probed = false;
    h.probe = [&] {
        probed = true;
        return platform::PrintServerState::Silent;
    };
    frmPrint& w = h.open();
    // Were the real chooser opened, this closes it and tells.
    bool chooserOpened = false;
    // Every 100 ms this closes any modal window and records it, so a wrongly opened chooser cannot
    // stall the test.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            chooserOpened = true;
            modal->close();
        }
    });
    closer.start(100);
    child<QAction>(w, "mnuprintSetup")->trigger();
    EXPECT_TRUE(probed);
    EXPECT_FALSE(chooserOpened);
    ASSERT_EQ(h.prompts.boxes.size(), 1);
    // A silent server gives the same error title as a job refused with kNoPrinter.
    EXPECT_EQ(h.prompts.boxes[0].title, "Print error nr482");
}

TEST(frmPrint, ThePrinterChooserChoosesAndDoesNotPromiseAPrint)
{
    PrintHarness h;
    frmPrint& w = h.open();
    w.show();
    QString title, okText;
    bool sawDialog = false;
    bool optionsShown = true;
    answerNextModal([&](QWidget* dialog) {
        sawDialog = true;
        title = dialog->windowTitle();
        QCoreApplication::processEvents();  // the chooser's own set-up as it opens
        optionsShown = false;
        for (auto* buttons : dialog->findChildren<QDialogButtonBox*>())
            if (auto* ok = buttons->button(QDialogButtonBox::Ok))
                okText = ok->text();
        for (auto* button : dialog->findChildren<QPushButton*>())
            if ((button->text().remove(u'&').startsWith("Options") || button->objectName() == "properties") &&
                button->isVisible())
                optionsShown = true;
        static_cast<QDialog*>(dialog)->reject();
    });
    // The chooser is called directly with the default destination; rejecting it must give no
    // value.
    const auto chosen = printPrinterChooser(&w, {});
    ASSERT_TRUE(sawDialog);
    EXPECT_FALSE(optionsShown) << "the chooser's own options would not reach the job";
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(title, "Print Setup");
    EXPECT_EQ(okText, "OK");
}

TEST(frmPrint, ClosingDeletesTheHandedOverPictureAndSavesNothing)
{
    PrintHarness h;
    frmPrint& w = h.open();
    w.show();
    child<QAction>(w, "mnuClose")->trigger();
    EXPECT_FALSE(QFile::exists(h.handOver()));
    EXPECT_FALSE(QFile::exists(h.iniFile()));
    EXPECT_TRUE(w.page().isNull());
}

TEST(frmPrint, ScrollBarsMoveAPageLargerThanThePreview)
{
    PrintHarness h;
    frmPrint& w = h.open();
    w.show();
    child<QComboBox>(w, "Cmbzoom")->setCurrentIndex(0);
    // isVisibleTo reports visibility relative to the window, without depending on its parents.
    EXPECT_FALSE(child<QScrollBar>(w, "vbarScroller")->isVisibleTo(&w));  // a quarter page fits
    child<QComboBox>(w, "Cmbzoom")->setCurrentIndex(4);
    ASSERT_TRUE(child<QScrollBar>(w, "vbarScroller")->isVisibleTo(&w));
    EXPECT_TRUE(child<QScrollBar>(w, "hbarScroller")->isVisibleTo(&w));
    // The vertical range is exactly the part of the page that does not fit in the holder.
    EXPECT_EQ(child<QScrollBar>(w, "vbarScroller")->maximum(),
              child<PictureBox>(w, "picZoom")->height() - child<QWidget>(w, "picHolder")->height());
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->y(), twipsToPixels(100));  // the gap above the page
    child<QScrollBar>(w, "vbarScroller")->setValue(50);
    // Scrolling by 50 moves the page up by 50 from its 100-twip gap, and a horizontal value of 20
    // moves it 20 pixels left.
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->y(), twipsToPixels(100) - 50);
    child<QScrollBar>(w, "hbarScroller")->setValue(20);
    EXPECT_EQ(child<PictureBox>(w, "picZoom")->x(), -20);
}

// The orientation applies with the choice whatever makes it: the page and the job
// turn for Space, the arrow keys and an assistive tool's press as for the mouse.
TEST(frmPrint, LandscapeChosenWithoutTheMouseTurnsThePageAndTheJob)
{
    struct Case {
        const char* way;
        std::function<void(frmPrint&)> chooseLandscape;
    };
    const Case cases[] = {
        {"Space", [](frmPrint& w) { keyboard::pressBySpace(child<StyledButton>(w, "OptOrient_1")); }},
        {"arrow key",
         [](frmPrint& w) {
             // The press moves the focus; the release reaches the option moved to.
             child<StyledButton>(w, "OptOrient_0")->setFocus(Qt::TabFocusReason);
             // The focus widget is looked up again for the release, because the press has already
             // moved focus to the landscape option.
             QTest::keyPress(QApplication::focusWidget(), Qt::Key_Right);
             QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Right);
         }},
        {"assistive tool",
         [](frmPrint& w) { ASSERT_TRUE(keyboard::pressByTool(child<StyledButton>(w, "OptOrient_1"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        PrintHarness h;
        frmPrint& w = h.open();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_EQ(w.pageTwips(), QSize(12100, 16200));
        c.chooseLandscape(w);
        QTRY_VERIFY(child<StyledButton>(w, "OptOrient_1")->Value());
        EXPECT_FALSE(child<StyledButton>(w, "OptOrient_0")->Value());
        EXPECT_EQ(w.state().OrientIndex, 1);
        EXPECT_EQ(w.pageTwips(), QSize(16200, 12100));
        EXPECT_GT(w.page().width(), w.page().height());

        keyboard::pressBySpace(child<StyledButton>(w, "CmdPrint"));
        ASSERT_EQ(h.printer.jobs, 1);
        // The printer must record a landscape orientation step, not only a turned page image.
        EXPECT_TRUE(h.printer.steps.contains(QStringLiteral("orientation %1").arg(platform::DeviceMode::kLandscape)));
        EXPECT_GT(h.printer.drawnTwips.width(), h.printer.drawnTwips.height());
    }
}

TEST(frmPrint, EveryControlHasANameAndTabReachesIt)
{
    PrintHarness h;
    frmPrint& w = h.open();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(keyboard::unnamedControls(&w), "");
    EXPECT_EQ(keyboard::unreachedByTab(&w), "");
}

TEST(frmPrint, TheFirstFocusIsOnNoMarginBarAndAnArrowOnOneBarNeverMovesTheOther)
{
    PrintHarness h;
    frmPrint& w = h.open();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* left = child<QScrollBar>(w, "HScroll1_0");
    auto* top = child<QScrollBar>(w, "HScroll1_1");
    QWidget* first = QApplication::focusWidget();
    EXPECT_NE(first, left);
    EXPECT_NE(first, top);

    // A held arrow: presses come while the page is laid out again.
    left->setFocus();
    const int topBefore = top->value();
    const int leftBefore = left->value();
    // Five presses with no release stand for a held key repeating while the page is laid out
    // again.
    for (int i = 0; i < 5; ++i)
        QTest::keyPress(left, Qt::Key_Right, Qt::NoModifier);
    QTest::keyRelease(left, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), left);
    EXPECT_EQ(top->value(), topBefore);
    EXPECT_EQ(left->value(), leftBefore + 5 * left->singleStep());
    // The labels show the values padded to four digits, and the top label keeps its earlier value.
    EXPECT_EQ(child<QLabel>(w, "Label3_0")->text(), QString("%1").arg(left->value(), 4, 10, QChar('0')));
    EXPECT_EQ(child<QLabel>(w, "Label3_1")->text(), QString("%1").arg(topBefore, 4, 10, QChar('0')));
}

// The program ended by a signal leaves every event loop (QCoreApplication::exit):
// the modal windows go without being closed and still take their scratch files
// away. Each running copy of the program folder reads and deletes its own.
TEST(frmPrint, EndingTheProgramWithTheWindowsOpenLeavesNoScratchFile)
{
    struct Case {
        const char* window;
        int copy;
        const char* file;
    };
    // Copy 1 uses tempbufprint1.bmp and copy 2 uses tempbufprint12.bmp for printing; the viewer
    // uses temp.bmp and temp2.bmp.
    for (const Case& c : {Case{"print", 1, "tempbufprint1.bmp"}, Case{"print", 2, "tempbufprint12.bmp"},
                          Case{"viewer", 1, "temp.bmp"}, Case{"viewer", 2, "temp2.bmp"}}) {
        SCOPED_TRACE(std::string(c.window) + " " + c.file);
        ViewerHarness h;
        h.s.CopyNumber = static_cast<int16_t>(c.copy);
        // The other copy's print hand-over file is always written, in viewer runs too, so that
        // each run can show it stays.
        const QString other = h.box.programFolder() + (c.copy == 1 ? "/tempbufprint12.bmp" : "/tempbufprint1.bmp");
        platform::writeBmp24(uniformPicture(4, 4, qRgb(0, 0, 255)), other, platform::FileWrite::Replace);  // the other copy's
        const QString file = h.box.programFolder() + "/" + c.file;
        platform::writeBmp24(uniformPicture(30, 20, qRgb(255, 0, 0)), file, platform::FileWrite::Replace);
        QDialog* dialog = nullptr;
        std::unique_ptr<frmPrint> print;
        if (std::string(c.window) == "print") {
            // The null printer sends printing to the platform, and the copy number decides which
            // hand-over file is read.
            print = std::make_unique<frmPrint>(h.s.AppPath, PrintServices{h.prompts, h.shell, nullptr, h.findProgram},
                                               nullptr, c.copy);
            print->Form_Load();
            const QImage page = print->page().convertToFormat(QImage::Format_RGB32);
            // Scans every pixel: finding red and no blue shows the page was built from this copy's
            // own file.
            bool red = false, blue = false;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    red = red || page.pixel(x, y) == qRgb(255, 0, 0);
                    blue = blue || page.pixel(x, y) == qRgb(0, 0, 255);
                }
            EXPECT_TRUE(red && !blue) << "the copy's own picture is on the page";
            dialog = print.get();
        } else {
            dialog = &h.open();
        }
        // After 50 ms, exit ends the exec loop without the dialog ever being closed.
        QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
        dialog->exec();
        print.reset();
        // Only after both windows are destroyed are the files checked: this copy's file must be
        // gone and the other copy's must remain.
        h.v.reset();
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(QFile::exists(other)) << "another copy's file stays";
    }
}
