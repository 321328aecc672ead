// Saving the shown picture, the clipboard, and handing the picture to other programs.
#include "viewer/frmViewer.h"

#include "buttons/ButtonPress.h"
#include "buttons/StyledButton.h"
#include "core/ScratchFiles.h"
#include "core/MouseButtonCodes.h"
#include "platform/lists/DirListBox.h"
#include "platform/lists/FileListBox.h"
#include "platform/shell/Shell.h"
#include "settings/FileDialogs.h"
#include "settings/Module1Files.h"
#include "settings/Prompts.h"
#include "viewer/PictureBox.h"
#include "viewer/ViewerLog.h"
#include "viewer/ViewerSaving.h"
#include "viewer/frmPrint.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace {

// Body of showSaveFailure's message; its title joins kApplicationTitle with the writer's error
// code, so code 5 gives the title "Tolvex - Error nr:5".
constexpr char kSaveFailedText[] = "Problem saving pictureframe";
constexpr char kApplicationTitle[] = "Tolvex";
// Shown by openInPaint whenever startOutside reports false, which covers both a call with no
// program and a start the shell refused.
constexpr char kNoPaintText[] =
    "Could not find MS-PAINT (MSPAINT.EXE or PBRUSH.EXE)!\n"
    "Please install Microsoft Paint using Add/Remove programs -> Windows Setup.";
constexpr char kNoPaintTitle[] = "Edit AutoLoad Picture";
constexpr char kNoEditorText[] = "No Picture Editor defined yet (Use Setup-button in main window).";
constexpr char kNoEditorTitle[] = "User Defined Picture Editor";

}  // namespace

// Wires each save, copy, hand-off and print control to its handler; several controls share one
// handler, so mnu2Copy reaches StyledButton2_Click with index 0 and mnu2Openpaint and mnuOpenPaint
// with index 1, exactly as the two StyledButton2 buttons do.
void frmViewer::connectSaving()
{
    // Handlers of a mouse press run for Space, Enter, the access key and an
    // assistive tool's press too, as the left button.
    auto handler = [this](void (frmViewer::*h)(int, int, float, float)) {
        // Turns a member function pointer into the four-argument callable connectMouseDown takes;
        // the inner lambda captures this and the pointer by value, so it stays usable after the
        // outer lambda returns.
        return [this, h](int b, int sh, float x, float y) { (this->*h)(b, sh, x, y); };
    };
    buttons::connectMouseDown(cmsSave2, this, handler(&frmViewer::cmsSave2_MouseDown));
    buttons::connectMouseDown(cmdSave, this, handler(&frmViewer::cmdSave_MouseDown));
    connect(mnu2Save, &QAction::triggered, this, &frmViewer::mnu2Save_Click);
    // Index 0 copies to the clipboard and index 1 opens the paint program; i is captured by value
    // so each button keeps its own index.
    for (int i = 0; i < 2; ++i)
        connect(StyledButton2[i], &StyledButton::Click, this, [this, i] { StyledButton2_Click(i); });
    connect(mnu2Copy, &QAction::triggered, this, [this] { StyledButton2_Click(0); });
    connect(mnu2Openpaint, &QAction::triggered, this, [this] { StyledButton2_Click(1); });
    connect(mnuOpenPaint, &QAction::triggered, this, [this] { StyledButton2_Click(1); });
    connect(cmdIrfan, &StyledButton::Click, this, &frmViewer::cmdIrfan_Click);
    connect(mnu2OpenIrfanview, &QAction::triggered, this, &frmViewer::cmdIrfan_Click);
    connect(mnuOpenIrfan, &QAction::triggered, this, &frmViewer::cmdIrfan_Click);
    connect(StyledButton4, &StyledButton::Click, this, &frmViewer::StyledButton4_Click);
    connect(mnu2OpenEditor, &QAction::triggered, this, &frmViewer::StyledButton4_Click);
    buttons::connectMouseDown(cmdZarn, this, handler(&frmViewer::cmdZarn_MouseDown));
    buttons::connectMouseDown(CmdPrint, this, handler(&frmViewer::CmdPrint_MouseDown));
    connect(mnu2Print, &QAction::triggered, this, &frmViewer::mnu2Print_Click);
}

// Runs Save As: gathers the viewer's state into a SaveAsInput, lets saveAsPlan choose the proposed
// name, folder, filter and extension, shows the dialog and writes picResult's picture to the
// chosen path. The mouse arguments are ignored, so cmdSave and mnu2Save reuse it unchanged.
void frmViewer::cmsSave2_MouseDown(int, int, float, float)
{
    SaveAsInput in;
    in.shownFile = frameCaption_;
    in.videoOpen = cmdMPstart->Enabled();
    in.selectedFile = File1->FileName();
    in.listFolder = Dir1->Path();
    in.appPath = s_.AppPath;
    // A clip that plays is held on the frame on screen; the number of the frame on
    // screen (played, ran out or stopped) is the proposal's.
    if (!AVIStatus().isEmpty())
        holdVideoFrame();
    // Read after holdVideoFrame so the proposed number matches the frame left on PicMovie;
    // movieFrameOnScreen gives 0 when PicMovie is empty.
    in.lastPosition = int(movieFrameOnScreen());
    in.today = QDate::currentDate();
    const SaveAsPlan plan = saveAsPlan(in);
    // For a video frame the clip is closed and PicMovie's frame is copied into Image1 before
    // picResult takes Image1's picture below, so the save writes that frame and not the earlier
    // still.
    if (plan.videoFrame) {
        CloseScene();
        sCopyScreen();
    }
    // picResult holds what the writer further down saves; it is set before the dialog so the
    // picture is fixed while the dialog is open.
    picResult->setPicture(Image1->picture());
    yield();
    // A clip selected but never drawn leaves nothing to save: no dialog is offered.
    if (plan.videoFrame && PicMovie->isEmpty())
        return;

    SaveDialogArgs dialog;
    dialog.fileName = plan.proposedName;
    dialog.overwritePrompt = true;
    dialog.filter = saveAsFilter();
    dialog.filterIndex = plan.filterIndex;
    dialog.initialFolder = plan.startFolder;
    dialog.dialogTitle = QStringLiteral("Save Picture");
    dialog.defaultExtension = plan.defaultExtension;
    dialog.owner = this;
    // A test or host can supply services_.saveDialog; otherwise the platform dialog is shown.
    // Either one writes the chosen name and filter index back into dialog.
    const DialogResult answer = services_.saveDialog ? services_.saveDialog(dialog) : ShowSaveDialog(dialog);
    yield();
    if (answer != DialogResult::Confirmed)
        return;
    // The dialog asked about the name it handed back; a name that gets the filter's
    // extension added is asked about again before an existing file is replaced.
    const ViewerSaveTarget target = viewerSaveTarget(dialog.fileName, dialog.filterIndex);
    // Only a path that differs from the dialog's own name needs this second question; answering no
    // ends the save with nothing written.
    if (target.path != dialog.fileName && QFileInfo::exists(target.path)
        && !services_.prompts.yesNo(this, replaceQuestionText(target.path), dialog.dialogTitle, BoxIcon::Exclamation))
        return;
    // viewerSaveTarget picked the format from the name and filter index; s_.JPGQuality is passed
    // along with it.
    const platform::Result written = writeViewerPicture(picResult->picture(), target.path, target.format, s_.JPGQuality);
    if (!written) {
        showSaveFailure(written.code);  // the writer logged why
        return;
    }
    // Refreshes the file list so a picture saved into the listed folder shows up in it.
    File1->Refresh();
}

// Saves only when CheckIfSelection agrees; mnu2Save_Click skips that check and enters the Save As
// flow directly.
void frmViewer::cmdSave_MouseDown(int Button, int Shift, float X, float Y)
{
    if (CheckIfSelection())
        cmsSave2_MouseDown(Button, Shift, X, Y);
}

void frmViewer::mnu2Save_Click()
{
    // The left button and position 1,1 are passed only to fit the signature; cmsSave2_MouseDown
    // ignores them.
    cmsSave2_MouseDown(buttons::kMouseLeft, 0, 1, 1);
}

void frmViewer::StyledButton2_Click(int Index)
{
    if (!CheckIfSelection())
        return;
    if (Index == 0)
        copyToClipboard();
    else
        openInPaint();
}

void frmViewer::copyToClipboard()
{
    // The live preview passes its frames through the clipboard.
    if (main_.previewRunning()) {
        // The preview is stopped before the clipboard is filled, and stoppedPreview records in the
        // session that this happened.
        main_.cmdStop_Click();
        services_.session.stoppedPreview = true;
    }
    // Clearing first and then setting the image replaces whatever the clipboard held before.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(Image1->picture());
}

void frmViewer::showSaveFailure(int errorNumber)
{
    services_.prompts.message(this, kSaveFailedText,
                              QStringLiteral("%1 - Error nr:%2").arg(kApplicationTitle).arg(errorNumber),
                              BoxIcon::Information);
}

// An outside program never gets a stale or missing file: a picture that cannot be
// written says so and hands nothing on. The writer logged why.
bool frmViewer::writeHandOffFile(const QString& path)
{
    // Hand-off files are always written as a bitmap, with a quality argument of 0.
    const platform::Result written = writeViewerPicture(Image1->picture(), path, SavedFormat::Bitmap, 0);
    if (!written)
        showSaveFailure(written.code);
    return written.ok;
}

bool frmViewer::startOutside(const ProgramCall& call)
{
    // A call with no program counts as a failed start without asking the shell, so callers show
    // their own message.
    if (call.program.isEmpty())
        return false;
    const bool started = services_.shell.startProgramIn(call.workingFolder, call.program, call.arguments);
    if (!started)
        qCWarning(lcViewer) << "could not start" << call.program;
    return started;
}

// Writes Image1's picture to handOffFile() before launching, so the program opens the picture on
// screen; services_.findProgram, when set, replaces findOnPath for paintCall.
void frmViewer::openInPaint()
{
    const QString picture = handOffFile();
    picResult->setPicture(Image1->picture());
    if (!writeHandOffFile(picture))
        return;
    yield();
    const ProgramFinder find = services_.findProgram ? services_.findProgram : ProgramFinder(findOnPath);
    const bool started = startOutside(paintCall(find, picture));
    yield();
    if (!started)
        services_.prompts.message(this, kNoPaintText, kNoPaintTitle, BoxIcon::Exclamation);
}

// A video file is handed to the viewer by its own path. A picture is written to the hand-off file
// first; if the write or the start fails, the picture goes to the clipboard and the viewer is
// started in its clipboard mode. Unlike the other hand-offs there is no CheckIfSelection guard and
// no message box.
void frmViewer::cmdIrfan_Click()
{
    const ProgramFinder find = services_.findProgram ? services_.findProgram : ProgramFinder(findOnPath);
    if (!outsideViewerInstalled(find, s_.IrfanViewPath)) {
        qCWarning(lcViewer) << "IrfanView is not installed at" << s_.IrfanViewPath;
        return;
    }
    if (isVideoFile(File1->FileName())) {
        EnableButtons(2);
        startOutside(outsideViewerCall(s_.IrfanViewPath, listFolder() + File1->FileName()));
        return;
    }
    const QString picture = handOffFile();
    picResult->setPicture(Image1->picture());
    // The outside viewer reports nothing; without its file it takes the clipboard.
    const bool written = writeViewerPicture(Image1->picture(), picture, SavedFormat::Bitmap, 0).ok;
    yield();
    // A failed write short-circuits, so the viewer is never started on an old or missing hand-off
    // file.
    const bool started = written && startOutside(outsideViewerCall(s_.IrfanViewPath, picture));
    yield();
    if (!started) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(Image1->picture());
        // The result is not checked; a second failure leaves only startOutside's log line.
        startOutside(outsideViewerClipboardCall(s_.IrfanViewPath));
        yield();
    }
}

// Follows the same steps as openInPaint but with the user's s_.PictureEditor; when the start
// fails, kNoEditorText points the user to the setup.
void frmViewer::StyledButton4_Click()
{
    if (!CheckIfSelection())
        return;
    const QString picture = handOffFile();
    picResult->setPicture(Image1->picture());
    if (!writeHandOffFile(picture))
        return;
    yield();
    const bool started = startOutside(editorCall(s_.PictureEditor, picture));
    yield();
    if (!started)
        services_.prompts.message(this, kNoEditorText, kNoEditorTitle, BoxIcon::Information);
}

void frmViewer::cmdZarn_MouseDown(int, int, float, float)
{
    // Starts the companion program on the listed folder; its result is not checked.
    startOutside(companionCall(s_.AppPath, File1->Path()));
}

void frmViewer::CmdPrint_MouseDown(int, int, float, float)
{
    if (!CheckIfSelection())
        return;
    // frmPrint reads the picture from a scratch file in the program folder, named from
    // kPrintHandOffFileName and s_.CopyNumber, so it is written first and printing stops if that
    // write fails.
    if (!writeHandOffFile(scratchFileIn(s_.AppPath, kPrintHandOffFileName, s_.CopyNumber)))
        return;
    PrintServices printServices{services_.prompts, services_.shell, services_.printer, services_.findProgram};
    // Points frmPrint at the session's printDestination, which outlives this dialog, so the
    // destination it keeps is there for the next print.
    printServices.keptDestination = &services_.session.printDestination;
    frmPrint print(s_.AppPath, printServices, this, s_.CopyNumber);
    // Form_Load runs before exec so the dialog is filled in before it is shown modally.
    print.Form_Load();
    print.exec();
}

void frmViewer::mnu2Print_Click()
{
    CmdPrint_MouseDown(buttons::kMouseLeft, 0, 1, 1);
}
