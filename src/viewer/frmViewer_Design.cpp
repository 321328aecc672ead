// The viewer's controls, created from their stored designs, and its handlers,
// connected in one place.
#include "viewer/frmViewer.h"

#include "buttons/ButtonPress.h"
#include "buttons/ButtonPicture.h"
#include "buttons/PropertyBag.h"
#include "buttons/StyledButton.h"
#include "buttons/VirtualKeys.h"
#include "platform/base/NamedTimer.h"
#include "platform/gdi/Twips.h"
#include "platform/lists/DirListBox.h"
#include "platform/lists/DriveListBox.h"
#include "platform/lists/FileListBox.h"
#include "viewer/FrmBlend.h"
#include "viewer/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

// The window's width is 11400 twips.
constexpr int kViewerWidth = 11400 / platform::kTwipsPerPixel;
// The window's height in pixels. Frame1's height and the Close button's top come from it, e.g.
// Close at 590 - 33 = 557.
constexpr int kViewerHeight = 590;

// Where a designed button belongs. Every row of buttonDesigns uses Window, and buildButtons
// parents each of them to the viewer itself.
enum class Place { Window, Browse, Shown };

// The design of a plain push button: its caption and BackStyle 4, which every button design in
// this file shares.
PropertyBag command(const char* caption)
{
    return PropertyBag{{"Caption", caption}, {"BackStyle", 4}};
}

// A command design plus Mode 1. cmdZoom is the one button built with it, and connectHandlers keeps
// its value equal to the magnifier's visibility.
PropertyBag check(const char* caption)
{
    return PropertyBag{{"Caption", caption}, {"BackStyle", 4}, {"Mode", 1}};
}

}  // namespace

// One row of the button table. buildButtons creates a StyledButton from design, places it at
// geometry and stores it through the pointer-to-member. Adding a button therefore takes a row here
// and a StyledButton* member of frmViewer.
struct frmViewer::ButtonDesign {
    const char* name;
    StyledButton* frmViewer::*member;
    Place place;
    // In pixels, relative to the viewer window.
    QRect geometry;
    // An empty string leaves the button without a tool tip.
    const char* toolTip;
    PropertyBag design;
};

// Right column, below the shown picture, and the blend panel.
std::vector<frmViewer::ButtonDesign> frmViewer::buttonDesigns()
{
    // The right column starts at x 660, four pixels right of Frame2's edge (236 + 420 = 656).
    constexpr int col = 660, w = 96, h = 23;
    // Long captions get two lines.
    auto right = [](int top, int height = 23) { return QRect(col, top, w, height); };
    // Effects sit in rows of six, 69 pixels apart, with rows 26 apart. effect(7) is column 1 of
    // row 1, so it gives QRect(309, 504, 66, 23).
    auto effect = [](int i) { return QRect(240 + (i % 6) * 69, 478 + (i / 6) * 26, 66, h); };
    // The player's six buttons share one row at y 448, just below Frame2 (4 + 440 = 444).
    // player(3) starts at x 240 + 207 = 447.
    auto player = [](int i) { return QRect(240 + i * 69, 448, 66, h); };
    // The gap between right(36), which ends at 59, and right(126) is left for the two clipboard
    // buttons made in buildButtons. The rows with heights of 34 or 36 carry the two-line captions.
    return {
        {"cmsSave2", &frmViewer::cmsSave2, Place::Window, right(10), "Save As...", command("Save As...")},
        {"cmdSave", &frmViewer::cmdSave, Place::Window, right(36), "Save", command("Save")},
        {"StyledButton4", &frmViewer::StyledButton4, Place::Window, right(126, 34),
         "Edit picture with your favorite picture editing tool", command("Your Graphics Editor...")},
        {"cmdIrfan", &frmViewer::cmdIrfan, Place::Window, right(164, 34), "Open selected file with IrfanView",
         command("Open with IrfanView")},
        {"CmdPrint", &frmViewer::CmdPrint, Place::Window, right(202), "Print...", command("Print...")},
        {"cmdZoom", &frmViewer::cmdZoom, Place::Window, right(254), "Zoom On/Off", check("Zoom")},
        {"cmdSlide", &frmViewer::cmdSlide, Place::Window, right(280),
         "Start/Stop Slide show of all images in the open folder", command("Slide")},
        {"cmdZarn", &frmViewer::cmdZarn, Place::Window, right(332, 36),
         "Compile Pics To AVI Video", command("Compile Pics To AVI Video")},
        {"StyledButton3", &frmViewer::StyledButton3, Place::Window, QRect(col, kViewerHeight - 33, w, h), "Close",
         command("Close")},
        {"cmdMPstart", &frmViewer::cmdMPstart, Place::Window, player(0),
         "Play movie (right-click mouse to loop the video)", command("Play")},
        {"cmdMPpauze", &frmViewer::cmdMPpauze, Place::Window, player(1), "Pause/Resume movie", command("Pause")},
        {"cmdMPstop", &frmViewer::cmdMPstop, Place::Window, player(2), "Stop movie", command("Stop")},
        {"cmdMPbegin", &frmViewer::cmdMPbegin, Place::Window, player(3), "go to start", command("|<")},
        {"cmdMPend", &frmViewer::cmdMPend, Place::Window, player(4), "go to end", command(">|")},
        {"cmdMediaPlayer", &frmViewer::cmdMediaPlayer, Place::Window, player(5), "Open in Mediaplayer",
         command("Player")},
        {"cmdUndo", &frmViewer::cmdUndo, Place::Window, effect(0), "Reload/Redo", command("Undo")},
        {"cmdFlipV", &frmViewer::cmdFlipV, Place::Window, effect(1), "Flip vertical", command("Flip V")},
        {"cmdGray", &frmViewer::cmdGray, Place::Window, effect(2), "Grayscale", command("Gray")},
        {"cmdSmooth", &frmViewer::cmdSmooth, Place::Window, effect(3), "Despeckle (smooth/blur)", command("Smooth")},
        {"cmdSharpen", &frmViewer::cmdSharpen, Place::Window, effect(4), "Sharpen", command("Sharpen")},
        {"cmdFlipH", &frmViewer::cmdFlipH, Place::Window, effect(5), "flip horizontal", command("Flip H")},
        {"cmdInvert", &frmViewer::cmdInvert, Place::Window, effect(6), "Invert", command("Invert")},
        {"cmdBright", &frmViewer::cmdBright, Place::Window, effect(7), "Brighten by 10%", command("Bright")},
        {"cmdDarken", &frmViewer::cmdDarken, Place::Window, effect(8), "Darken by 10%", command("Darken")},
        {"cmdContrast", &frmViewer::cmdContrast, Place::Window, effect(9),
         "Increase Contrast by 10% (right-click = decrease by 10%)", command("Contrast")},
        {"cmdColor", &frmViewer::cmdColor, Place::Window, effect(10), "Colorize plasma", command("Color")},
        {"cmdAlphaBlend", &frmViewer::cmdAlphaBlend, Place::Window, effect(11),
         "Enhanced Gamma Blending (Astronomers tool)", command("Blend")},
    };
}

namespace {

// Caption and tool tip of a button built in a loop rather than from buttonDesigns.
struct ArrayButtonDesign {
    const char* caption;
    const char* toolTip;
};

// Indexed as the FileButton enum that StyledButton1_Click switches on. The last three have empty
// captions and show an icon from fileButtonIcon instead.
constexpr ArrayButtonDesign kFileButtons[6] = {
    {"Delete", "Delete a file"},
    {"Rename", "Rename a file"},
    {"Delete all", "Delete all files"},
    {"", "File Properties/details"},
    {"", "Refresh (re-read) files list"},
    {"", "Open Windows Explorer from here"},
};

// opt_folders[i] takes caption i.
constexpr const char* kFolderCaptions[kFolderKinds] = {"&Snapshots", "&AutoSave", "Videos", "&MotionSave",
                                                       "&MotionRecording"};

// Captions of StyledButton2[0] and [1]. buildButtons gives the first a two-line height.
constexpr ArrayButtonDesign kClipboardButtons[2] = {
    {"&Copy to Clipboard", "Copy selected picture into Windows Clipboard"},
    {"&Edit Picture", "Open and edit selected picture"},
};

// The three icon buttons of the file operations show the desktop's own icons.
ButtonPicture fileButtonIcon(int index)
{
    // In the order of kFileButtons indices 3, 4 and 5: properties, refresh and file manager.
    static const QStyle::StandardPixmap icons[3] = {QStyle::SP_FileDialogInfoView, QStyle::SP_BrowserReload,
                                                    QStyle::SP_DirOpenIcon};
    // index must be 3 to 5, since index - 3 is the position in icons.
    const QIcon icon = QApplication::style()->standardIcon(icons[index - 3]);
    // Rendered at 16 by 16 pixels to fit the 30 by 23 icon buttons.
    return ButtonPicture::icon(icon.pixmap(16, 16).toImage());
}

// Creates a named PictureBox child. geometry may be empty for boxes that are never placed.
PictureBox* makePicture(QWidget* parent, const char* name, const QRect& geometry, bool visible)
{
    auto* box = new PictureBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setVisible(visible);
    return box;
}

// Adds an action to the menu and gives it the object name.
QAction* addItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

}  // namespace

// Creates every control of the viewer. connectHandlers dereferences the pointers set here, so it
// must run afterwards.
void frmViewer::buildControls()
{
    setWindowTitle("Viewer/Editor");
    // The layout below uses absolute pixel positions, so the window keeps one size.
    setFixedSize(kViewerWidth, kViewerHeight);
    QFont small = font();
    // Children created afterwards inherit this 8.25 point font from the window.
    small.setPointSizeF(8.25);
    setFont(small);

    buildLists();
    buildPictures();
    buildButtons();
    // ::FrmBlend names the type, because the member FrmBlend hides it inside frmViewer. The panel
    // keeps its own x and is moved to y 120.
    FrmBlend = new ::FrmBlend(this, effects);
    FrmBlend->move(FrmBlend->x(), 120);
    buildMenus();
    buildSlideMenu();
    // Both timers are only created here. connectHandlers attaches tmrPosition_Timer and
    // tmrVideoStatus_Timer to their timeouts.
    tmrPosition = platform::makeNamedTimer(this, "tmrPosition", 500);
    tmrVideoStatus = platform::makeNamedTimer(this, "tmrVideoStatus", 1000);
}

void frmViewer::buildLists()
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    // The full height less 4 pixels at the top and at the bottom: 590 - 8 = 582.
    Frame1->setGeometry(4, 4, 228, kViewerHeight - 8);

    Drive1 = new platform::DriveListBox(Frame1);
    Drive1->setObjectName("Drive1");
    Drive1->setGeometry(6, 8, 216, 22);
    Dir1 = new platform::DirListBox(Frame1);
    Dir1->setObjectName("Dir1");
    Dir1->setGeometry(6, 34, 216, 130);
    File1 = new platform::FileListBox(Frame1);
    File1->setObjectName("File1");
    File1->setGeometry(6, 168, 216, 210);
    // Semicolons separate the patterns, so only these four extensions are listed.
    File1->setPattern("*.jpg;*.bmp;*.avi;*.jpeg");
    // What a screen reader calls the three lists.
    Drive1->setAccessibleName("Drive");
    Dir1->setAccessibleName("Folders");
    File1->setAccessibleName("Files");

    for (int i = 0; i < 6; ++i) {
        // Three text buttons 73 pixels apart fill one row, and three 30-wide icon buttons 34 apart
        // sit below them. For example, i = 4 lands at x 6 + 34 = 40, y 408.
        const QRect place = i < 3 ? QRect(6 + i * 73, 382, 70, 23) : QRect(6 + (i - 3) * 34, 408, 30, 23);
        StyledButton* b =
            createStyledButton(Frame1, QStringLiteral("StyledButton1_%1").arg(i), command(kFileButtons[i].caption));
        b->setGeometry(place);
        b->setToolTip(kFileButtons[i].toolTip);
        if (i >= 3)
            b->setPicture(fileButtonIcon(i));
        StyledButton1[i] = b;
    }

    Label1 = new QLabel("Tolvex Folders:", Frame1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(6, 438, 216, 16);
    auto* folders = new QWidget(Frame1);  // the folder buttons' own option group
    folders->setObjectName("FolderButtons");
    folders->setGeometry(6, 456, 216, 68);
    for (int i = 0; i < kFolderKinds; ++i) {
        // These options use Mode 2, where check uses Mode 1, and share the folders widget as their
        // parent.
        const PropertyBag design{{"Caption", kFolderCaptions[i]}, {"BackStyle", 4}, {"Mode", 2}};
        StyledButton* option = createStyledButton(folders, QStringLiteral("opt_folders_%1").arg(i), design);
        // The last one is alone on its row and takes the whole row: "MotionRecording" is too long for half.
        option->setGeometry((i % 2) * 108, (i / 2) * 22, i == kFolderKinds - 1 ? 214 : 106, 20);
        // Index 4 is created and placed but starts hidden.
        option->setVisible(i != 4);
        opt_folders[i] = option;
    }
    cmdDesktop = new QPushButton("Desktop folder", Frame1);
    cmdDesktop->setObjectName("cmdDesktop");
    cmdDesktop->setGeometry(6, 526, 216, 24);
    cmdDocs = new QPushButton("My Documents folder", Frame1);
    cmdDocs->setObjectName("cmdDocs");
    cmdDocs->setGeometry(6, 552, 216, 24);
}

void frmViewer::buildPictures()
{
    Frame2 = new QGroupBox("View", this);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(236, 4, 420, 440);
    // Image1 and PicMovie share this rectangle, and only Image1 starts visible.
    const QRect shown(10, 20, 400, 300);
    Image1 = makePicture(Frame2, "Image1", shown, true);
    Image1->setAccessibleName("Shown picture");
    PicMovie = makePicture(Frame2, "PicMovie", shown, false);
    PicMovie->setAccessibleName("Movie");
    // picResult and Source get an empty rectangle and stay hidden. They are children of the
    // window, not of Frame2.
    picResult = makePicture(this, "picResult", {}, false);
    Source = makePicture(this, "Source", {}, false);

    picZoomContainer = new QWidget(Frame2);
    picZoomContainer->setObjectName("picZoomContainer");
    // In the shown picture's top-right corner; it moves to the top-left one while
    // the mouse comes near it (frmViewer::dodgeMagnifier).
    picZoomContainer->setGeometry(290, 28, 112, 96);
    // The selector matches only the widget with this object name, so the border does not cascade
    // to picZoom inside it.
    picZoomContainer->setStyleSheet("#picZoomContainer { border: 2px solid black; }");
    picZoomContainer->hide();
    // Inset 2 pixels on each side (112 - 4 = 108, 96 - 4 = 92), which leaves the 2-pixel border
    // visible.
    picZoom = makePicture(picZoomContainer, "picZoom", {2, 2, 108, 92}, true);
    picZoom->setAccessibleName("Magnifier");

    lblPicSize = new QLabel(Frame2);
    lblPicSize->setObjectName("lblPicSize");
    lblPicSize->setGeometry(10, 326, 400, 18);
    scrlMovie = new QScrollBar(Qt::Horizontal, Frame2);
    scrlMovie->setObjectName("scrlMovie");
    scrlMovie->setGeometry(10, 348, 400, 16);
    // The movie's position is a control of its own: Tab reaches it, the arrow keys move it.
    scrlMovie->setFocusPolicy(Qt::StrongFocus);
    scrlMovie->setInvertedControls(false);  // the right arrow goes forward
    scrlMovie->setAccessibleName("Movie position");
    picProgress = new QWidget(Frame2);
    picProgress->setObjectName("picProgress");
    picProgress->setGeometry(10, 370, 400, 8);
    // Starts zero wide inside the 400-pixel picProgress, so none of its navy background shows yet.
    imgProgress = new QWidget(picProgress);
    imgProgress->setObjectName("imgProgress");
    imgProgress->setGeometry(0, 0, 0, 8);
    imgProgress->setStyleSheet("background: navy;");
}

void frmViewer::buildButtons()
{
    // buttonDesigns builds a fresh vector on each call, and it is walked once here.
    for (const ButtonDesign& d : buttonDesigns()) {
        StyledButton* button = createStyledButton(this, d.name, d.design);
        button->setGeometry(d.geometry);
        // Tests the first character, so an empty tool tip string sets none.
        if (*d.toolTip)
            button->setToolTip(d.toolTip);
        // Stores the button in the frmViewer member that the row points to.
        this->*d.member = button;
    }
    for (int i = 0; i < 2; ++i) {
        StyledButton* b =
            createStyledButton(this, QStringLiteral("StyledButton2_%1").arg(i), command(kClipboardButtons[i].caption));
        // The first is 34 high for its two-line caption. Both fit between Save, which ends at 59,
        // and StyledButton4, which starts at 126 (100 + 23 = 123).
        b->setGeometry(i == 0 ? QRect(660, 62, 96, 34) : QRect(660, 100, 96, 23));
        b->setToolTip(kClipboardButtons[i].toolTip);
        StyledButton2[i] = b;
    }
    // These can only be hidden after the loop, because the loop is what sets the members.
    cmdIrfan->hide();
    cmdContrast->hide();
}

void frmViewer::buildMenus()
{
    // menu is the file list's pop-up, opened by File1_MouseDown. menu2, below, is the picture's
    // pop-up, opened by Image1_MouseDown.
    menu = new QMenu("menu", this);
    menu->setObjectName("menu");
    menurefresh = addItem(menu, "menurefresh", "Refresh");
    menu->addSeparator();
    menuexplorer = addItem(menu, "menuexplorer", "Run Windows Explorer from here...");
    mnuProps = addItem(menu, "mnuProps", "File Properties");
    menu->addSeparator();
    mnuOpenIrfan = addItem(menu, "mnuOpenIrfan", "Open in IrFanView...");
    // Hidden in the menu, though File1_MouseDown still sets its enabled state.
    mnuOpenIrfan->setVisible(false);
    mnuMediaPlayer = addItem(menu, "mnuMediaPlayer", "Open in MediaPlayer...");
    mnuOpenPaint = addItem(menu, "mnuOpenPaint", "Open in MS-Paint...");

    menu2 = new QMenu("menu2", this);
    menu2->setObjectName("menu2");
    mnuZoom = addItem(menu2, "mnuZoom", "Zoom On/Off");
    menu2->addSeparator();
    mnu2Copy = addItem(menu2, "mnu2Copy", "Copy");
    menu2->addSeparator();
    mnu2Openpaint = addItem(menu2, "mnu2Openpaint", "Open in MS-Paint...");
    mnu2OpenIrfanview = addItem(menu2, "mnu2OpenIrfanview", "Open in IrfanView...");
    mnu2OpenEditor = addItem(menu2, "mnu2OpenEditor", "Open in your editor...");
    menu2->addSeparator();
    mnu2Save = addItem(menu2, "mnu2Save", "Save...");
    menu2->addSeparator();
    mnu2Print = addItem(menu2, "mnu2Print", "Print...");
}

void frmViewer::connectHandlers()
{
    using buttons::mouseButtonCode;
    using buttons::shiftState;
    // Turns a pixel coordinate into twips as a float, the unit the _MouseDown and _MouseMove
    // handlers take.
    auto twips = [](double pixels) { return static_cast<float>(pixels * platform::kTwipsPerPixel); };
    // Handlers of a mouse press or release run for Space, Enter, the access key and
    // an assistive tool's press too, as the left button.
    using buttons::connectMouseDown;
    using buttons::connectMouseUp;
    // Wraps a four-argument member handler into a callable bound to this, the form
    // connectMouseDown and connectMouseUp take.
    auto handler = [this](void (frmViewer::*h)(int, int, float, float)) {
        return [this, h](int b, int sh, float x, float y) { (this->*h)(b, sh, x, y); };
    };
    // Each folder option passes its own index, so one handler serves them all.
    for (int i = 0; i < kFolderKinds; ++i)
        connectMouseDown(opt_folders[i], this,
                         [this, i](int b, int sh, float x, float y) { opt_folders_MouseDown(i, b, sh, x, y); });
    for (int i = 0; i < 6; ++i)
        connect(StyledButton1[i], &StyledButton::Click, this, [this, i] { StyledButton1_Click(i); });
    connect(Drive1, &platform::DriveListBox::Change, this, &frmViewer::Drive1_Change);
    connect(Dir1, &platform::DirListBox::Change, this, &frmViewer::Dir1_Change);
    connect(Dir1, &platform::DirListBox::Click, this, &frmViewer::Dir1_Click);
    connect(File1, &platform::FileListBox::Click, this, &frmViewer::File1_Click);
    connect(File1, &platform::FileListBox::DblClick, this, &frmViewer::File1_DblClick);
    // The key event becomes a virtual key code and a shift state before File1_KeyUp sees it.
    connect(File1, &platform::FileListBox::KeyUp, this, [this](QKeyEvent* e) {
        File1_KeyUp(buttons::virtualKeyCode(*e), shiftState(e->modifiers()));
    });
    connect(File1, &platform::FileListBox::MouseDown, this, [this, twips](QMouseEvent* e) {
        File1_MouseDown(mouseButtonCode(e->button()), shiftState(e->modifiers()), twips(e->position().x()),
                        twips(e->position().y()));
    });
    connect(cmdDesktop, &QPushButton::clicked, this, &frmViewer::cmdDesktop_Click);
    connect(cmdDocs, &QPushButton::clicked, this, &frmViewer::cmdDocs_Click);
    connect(Image1, &PictureBox::MouseDown, this, [this, twips](QMouseEvent* e) {
        Image1_MouseDown(mouseButtonCode(e->button()), shiftState(e->modifiers()), twips(e->position().x()),
                         twips(e->position().y()));
    });
    connect(Image1, &PictureBox::MouseMove, this, [this, twips](QMouseEvent* e) {
        // The move handler gets every button held (buttons()), while the press handlers get only
        // the button that changed (button()).
        Image1_MouseMove(buttons::mouseButtonsCode(e->buttons()), shiftState(e->modifiers()),
                         twips(e->position().x()), twips(e->position().y()));
    });
    // The viewer filters Frame1's events in its own eventFilter.
    Frame1->installEventFilter(this);
    connect(picZoom, &PictureBox::Click, this, &frmViewer::picZoom_Click);
    connectMouseDown(cmdZoom, this, handler(&frmViewer::cmdZoom_MouseDown));
    // The box's own click turns its mark over after the press switched the
    // magnifier: the mark is put back to what the magnifier shows.
    connect(cmdZoom, &StyledButton::Click, this, [this] { cmdZoom->setValue(picZoomContainer->isVisible()); });
    // Close acts on the press, not on the release.
    connectMouseDown(StyledButton3, this, [this](int, int, float, float) { close(); });
    connect(menurefresh, &QAction::triggered, this, &frmViewer::menurefresh_Click);
    connect(menuexplorer, &QAction::triggered, this, &frmViewer::menuexplorer_Click);
    connect(mnuProps, &QAction::triggered, this, &frmViewer::mnuProps_Click);
    connect(mnuZoom, &QAction::triggered, this, &frmViewer::mnuZoom_Click);
    connect(mnuMediaPlayer, &QAction::triggered, this, &frmViewer::mnuMediaPlayer_Click);
    // Play reacts on release, so the release's button and shift state reach cmdMPstart_MouseUp.
    connectMouseUp(cmdMPstart, this, handler(&frmViewer::cmdMPstart_MouseUp));
    connect(cmdMPpauze, &StyledButton::Click, this, &frmViewer::cmdMPpauze_Click);
    connect(cmdMPstop, &StyledButton::Click, this, &frmViewer::cmdMPstop_Click);
    connectMouseDown(cmdMPbegin, this, handler(&frmViewer::cmdMPbegin_MouseDown));
    connectMouseDown(cmdMPend, this, handler(&frmViewer::cmdMPend_MouseDown));
    connect(cmdMediaPlayer, &StyledButton::Click, this, &frmViewer::cmdMediaPlayer_Click);
    // The user moves the bar by its thumb, the arrow keys, Page Up/Down, Home/End, a
    // click in its trough or an assistive tool's value; each moves the video there.
    // The position timer moves the thumb with its signals blocked.
    connect(scrlMovie, &QScrollBar::valueChanged, this, &frmViewer::scrlMovie_Scroll);
    connect(tmrPosition, &QTimer::timeout, this, &frmViewer::tmrPosition_Timer);
    connect(tmrVideoStatus, &QTimer::timeout, this, &frmViewer::tmrVideoStatus_Timer);
    connect(cmdSlide, &StyledButton::Click, this, &frmViewer::cmdSlide_Click);
    // cmdSlide takes both a Click handler and a press handler.
    connectMouseDown(cmdSlide, this, handler(&frmViewer::cmdSlide_MouseDown));
    // The slide-timing handler runs each time that submenu is about to open, not when one of its
    // items is picked.
    connect(mnu3slidetiming, &QMenu::aboutToShow, this, &frmViewer::mnu3slidetiming_Click);
    // Each timing item passes its index to mnu3Timing_Click.
    for (int i = 0; i < int(mnu3Timing.size()); ++i)
        connect(mnu3Timing[i], &QAction::triggered, this, [this, i] { mnu3Timing_Click(i); });
    // The effect and saving controls are connected in their own methods, after everything above.
    connectEffects();
    connectSaving();
}
