// The print window's controls and menus, and its handlers, connected in one place.
#include "viewer/frmPrint.h"

#include "buttons/ButtonPress.h"
#include "buttons/PropertyBag.h"
#include "buttons/StyledButton.h"
#include "platform/gdi/Twips.h"
#include "viewer/PictureBox.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

namespace {

// The window's design size is given in twips and divided down to pixels; integer division drops
// any remainder.
constexpr int kWindowWidth = 11925 / platform::kTwipsPerPixel;
constexpr int kWindowHeight = 8925 / platform::kTwipsPerPixel;
// The options panel Picture1 takes this many pixels along the bottom of the design size (see
// buildControls).
constexpr int kPanelHeight = 142;
// An option's caption keeps 4 pixels above and below it: a row this high shows a
// line of the window's font whole (descenders and commas too).
constexpr int kOptionRow = 23;
// The preview scrollers' thickness; the 100 given along their length is only a starting size.
constexpr int kScrollerThickness = 16;

// Makes a titled group box at a fixed place in the parent's pixels; the parent owns it through
// Qt's parent-child tree.
QGroupBox* frame(QWidget* parent, const char* name, const char* title, const QRect& place)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

// N ties the captions to the button array, so a caption count that differs from the array size
// fails to compile. Buttons stack kOptionRow apart from 18 px below the box's top, inset 6 px each
// side. Example: the fifth paper (i = 4) sits at y = 18 + 4 × 23 = 110 and ends at 133, inside the
// Paper box's 138.
template <size_t N>
void options(QGroupBox* box, const char* name, const char* const (&captions)[N],
             std::array<StyledButton*, N>& buttons)
{
    for (size_t i = 0; i < N; ++i) {
        const PropertyBag design{{"Caption", captions[i]}, {"BackStyle", 4}, {"Mode", 2}};
        // Object names are the prefix and the index, such as "OptPaper_3", so each button can be
        // found by name.
        StyledButton* b = createStyledButton(box, QStringLiteral("%1_%2").arg(name).arg(i), design);
        b->setGeometry(6, 18 + int(i) * kOptionRow, box->width() - 12, kOptionRow);
        buttons[i] = b;
    }
}

// Adds an entry to the menu and names it, so the action can be found by object name.
QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

}  // namespace

// The menu bar comes first so it sits at the top. The preview widgets are created next, and the
// panel last, because buildOptions parents every frame to Picture1.
void frmPrint::buildControls()
{
    setWindowTitle("Print Preview");
    resize(kWindowWidth, kWindowHeight);
    buildMenus();

    // picOffset and picPrint are made but hidden; they never show in the window.
    picOffset = new PictureBox(this);
    picOffset->setObjectName("picOffset");
    picOffset->hide();
    picPrint = new PictureBox(this);
    picPrint->setObjectName("picPrint");
    picPrint->hide();
    // picHolder fills with the palette's Dark role, which shows around picZoom, its child.
    picHolder = new QWidget(this);
    picHolder->setObjectName("picHolder");
    picHolder->setAutoFillBackground(true);
    picHolder->setBackgroundRole(QPalette::Dark);
    picZoom = new PictureBox(picHolder);
    picZoom->setObjectName("picZoom");
    vbarScroller = new QScrollBar(Qt::Vertical, this);
    vbarScroller->setObjectName("vbarScroller");
    vbarScroller->setAccessibleName("Scroll preview up and down");
    vbarScroller->resize(kScrollerThickness, 100);
    hbarScroller = new QScrollBar(Qt::Horizontal, this);
    hbarScroller->setObjectName("hbarScroller");
    hbarScroller->setAccessibleName("Scroll preview left and right");
    hbarScroller->resize(100, kScrollerThickness);

    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    // The panel is pinned to the bottom of the design size: y = kWindowHeight − kPanelHeight.
    Picture1->setGeometry(0, kWindowHeight - kPanelHeight, kWindowWidth, kPanelHeight);
    buildOptions();
}

void frmPrint::buildOptions()
{
    static const char* const qualities[] = {"Draft", "Normal", "High"};
    // Letter and Legal give their size in inches.
    static const char* const papers[] = {"A3", "A4 ", "A5", "Letter (8,5\" \u00d7 11\")", "Legal (8,5\" x 14\")"};
    static const char* const colours[] = {"Color", "Monochrome"};
    static const char* const orientations[] = {"Portrait", "Landscape"};
    // Each frame's height leaves room for its rows: three qualities end at 18 + 2 × 23 + 23 = 87,
    // inside 92.
    options(frame(Picture1, "fraQuality", "Quality", {4, 2, 90, 92}), "OptQuality", qualities, OptQuality);
    options(frame(Picture1, "fraPaper", "Paper", {98, 2, 150, 138}), "OptPaper", papers, OptPaper);
    options(frame(Picture1, "fraColor", "Mode", {252, 2, 100, 68}), "OptColor", colours, OptColor);
    options(frame(Picture1, "fraOrient", "Orientation", {356, 2, 100, 68}), "OptOrient", orientations, OptOrient);

    QGroupBox* zoom = frame(Picture1, "fraZoom", "Zoom", {252, 74, 100, 48});
    Cmbzoom = new QComboBox(zoom);
    Cmbzoom->setObjectName("Cmbzoom");
    Cmbzoom->setGeometry(6, 18, 88, 22);
    // The list runs 25% up to 100%, the order mnuZoom_Click's index uses.
    Cmbzoom->addItems({"25%", "35%", "50%", "75%", "100%"});
    // Filling an empty combo box selects its first item; -1 clears that, so no zoom shows as
    // chosen until one is set.
    Cmbzoom->setCurrentIndex(-1);
    Cmbzoom->setAccessibleName("Zoom");

    QGroupBox* margin = frame(Picture1, "fraMargin", "Margin", {460, 2, 200, 86});
    auto* hv = new QLabel("H V", margin);
    hv->setGeometry(6, 18, 188, 14);
    for (int i = 0; i < 2; ++i) {
        HScroll1[i] = new QScrollBar(Qt::Horizontal, margin);
        HScroll1[i]->setObjectName(QStringLiteral("HScroll1_%1").arg(i));
        HScroll1[i]->setGeometry(6, 34 + i * 24, 140, 18);
        // A margin runs from 0 to kMarginMax; the arrows move it 50 and a page click 500.
        HScroll1[i]->setRange(0, kMarginMax);
        HScroll1[i]->setSingleStep(50);
        HScroll1[i]->setPageStep(500);
        // A margin is a setting of its own: Tab reaches it, the arrow keys move it.
        HScroll1[i]->setFocusPolicy(Qt::StrongFocus);
        HScroll1[i]->setInvertedControls(false);  // the right arrow widens the margin
        HScroll1[i]->setAccessibleName(i == 0 ? "Horizontal margin" : "Vertical margin");
        // The label starts at "0000", four digits wide.
        Label3[i] = new QLabel("0000", margin);
        Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));
        Label3[i]->setGeometry(152, 34 + i * 24, 44, 18);
    }

    QGroupBox* copies = frame(Picture1, "fraCopies", "Copies", {664, 2, 120, 56});
    auto* total = new QLabel("total:", copies);
    total->setGeometry(6, 22, 40, 18);
    txtCopies = new QLineEdit("1", copies);
    txtCopies->setObjectName("txtCopies");
    txtCopies->setGeometry(48, 20, 64, 22);
    // The buddy ties the "total:" label to the copies field.
    total->setBuddy(txtCopies);
    txtCopies->setAccessibleName("Copies");

    // The Print button sits under the Copies frame: 2 + 56 + 6 = 64.
    CmdPrint = createStyledButton(Picture1, "CmdPrint", PropertyBag{{"Caption", "Print"}, {"BackStyle", 4}});
    CmdPrint->setGeometry(664, 64, 120, 28);
}

void frmPrint::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    QMenu* file = menuBar->addMenu("&File");
    mnuPrintit = item(file, "mnuPrintit", "Print");
    mnuprintSetup = item(file, "mnuprintSetup", "Print Setup...");
    mnuClose = item(file, "mnuClose", "&Close");
    QMenu* zoom = menuBar->addMenu("&Zoom");
    const char* names[kZoomSteps] = {"mnu100", "mnu75", "mnu50", "mnu35", "mnu25"};
    // The Zoom menu lists 100% down to 25%, the reverse of the combo box.
    const char* captions[kZoomSteps] = {"100%", "75%", "50%", "35%", "25%"};
    for (int i = 0; i < kZoomSteps; ++i)
        mnuZoom[i] = item(zoom, names[i], captions[i]);
    QMenu* settings = menuBar->addMenu("Options");
    mnusavesettings = item(settings, "mnusavesettings", "Save settings");
    mnurestore = item(settings, "mnurestore", "Restore to default");
    menuBar->adjustSize();
    // A QDialog does not lay out a menu bar itself, so the bar is placed by hand across the design
    // width at its hinted height.
    menuBar->setGeometry(0, 0, kWindowWidth, menuBar->sizeHint().height());
}

// This must run after buildControls, because every pointer it connects is made there. Each lambda
// captures its own index, so a button reports its own place.
void frmPrint::connectHandlers()
{
    for (int i = 0; i < kQualities; ++i)
        connect(OptQuality[i], &StyledButton::Click, this, [this, i] { OptQuality_Click(i); });
    for (int i = 0; i < kPapers; ++i)
        connect(OptPaper[i], &StyledButton::Click, this, [this, i] { OptPaper_Click(i); });
    for (int i = 0; i < kColourModes; ++i)
        connect(OptColor[i], &StyledButton::Click, this, [this, i] { OptColor_Click(i); });
    for (int i = 0; i < kOrientations; ++i)
        // The page turns for every way of choosing: the mouse, Space, the arrow keys,
        // the access key and an assistive tool's press.
        buttons::connectMouseUp(OptOrient[i], this,
                                [this, i](int button, int, float, float) { OptOrient_MouseUp(i, button); });
    // currentIndexChanged also fires on changes made in code, not only on the user's choice.
    connect(Cmbzoom, &QComboBox::currentIndexChanged, this, [this] { Cmbzoom_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(HScroll1[i], &QScrollBar::valueChanged, this, [this, i] { HScroll1_Change(i); });
    connect(hbarScroller, &QScrollBar::valueChanged, this, &frmPrint::hbarScroller_Change);
    connect(vbarScroller, &QScrollBar::valueChanged, this, &frmPrint::vbarScroller_Change);
    // With tracking on, which is Qt's default, a drag emits both valueChanged and sliderMoved, so
    // both vbarScroller handlers run.
    connect(vbarScroller, &QScrollBar::sliderMoved, this, &frmPrint::vbarScroller_Scroll);
    connect(CmdPrint, &StyledButton::Click, this, &frmPrint::CmdPrint_Click);
    // The menu entry goes straight to printPic, while the Print button goes through
    // CmdPrint_Click.
    connect(mnuPrintit, &QAction::triggered, this, &frmPrint::printPic);
    connect(mnuprintSetup, &QAction::triggered, this, &frmPrint::mnuprintSetup_Click);
    // close() passes through closeEvent, as closing by the window frame does.
    connect(mnuClose, &QAction::triggered, this, [this] { close(); });
    // The menu runs 100% down to 25%, the list 25% up to 100%.
    for (int i = 0; i < kZoomSteps; ++i)
        connect(mnuZoom[i], &QAction::triggered, this, [this, i] { mnuZoom_Click(kZoomSteps - 1 - i); });
    connect(mnusavesettings, &QAction::triggered, this, &frmPrint::mnusavesettings_Click);
    connect(mnurestore, &QAction::triggered, this, &frmPrint::mnurestore_Click);
}
