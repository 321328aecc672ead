// The file operations of the viewer: delete, rename, delete all, properties,
// refresh, the file manager, the Delete key and the two pop-up menus.
#include "viewer/frmViewer.h"

#include "buttons/KeyboardPolicy.h"
#include "buttons/StyledButton.h"
#include "buttons/VirtualKeys.h"
#include "core/MouseButtonCodes.h"
#include "platform/files/FileOperations.h"
#include "platform/lists/DirListBox.h"
#include "platform/lists/FileListBox.h"
#include "platform/shell/Shell.h"
#include "settings/Prompts.h"
#include "settings/SettingsFile.h"
#include "viewer/PictureBox.h"
#include "viewer/ViewerFileOps.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QSignalBlocker>
#include <QUrl>

namespace {

// Indexes StyledButton1 in the order of kFileButtons. StyledButton1_Click picks an operation from
// it.
enum FileButton { kDelete, kRename, kDeleteAll, kProperties, kRefresh, kExplorer };

}  // namespace

// Any open video is closed first, even for refresh or properties. The button's index then picks
// the operation.
void frmViewer::StyledButton1_Click(int Index)
{
    closeVideoBeforeFileOperation();
    switch (Index) {
    case kDelete: deleteSelected(); break;
    case kRename: renameSelected(); break;
    case kDeleteAll: deleteAllOfKind(); break;
    case kProperties: showPropertiesOfShown(); break;
    case kRefresh: refreshLists(); break;
    case kExplorer: menuexplorer_Click(); break;
    default: break;
    }
}

void frmViewer::closeVideoBeforeFileOperation()
{
    // Runs when the play button is enabled or the frame caption names a video file. The operation
    // that follows then runs with the scene closed and the play button disabled.
    if (cmdMPstart->Enabled() || isVideoFile(frameCaption())) {
        CloseScene();
        EnableButtons(3);
        cmdMPstart->setEnabled(false);
    }
}

void frmViewer::deleteSelected()
{
    const QString name = File1->FileName();
    if (name.isEmpty()) {
        services_.prompts.message(this, "Please select a file first", "Viewer", BoxIcon::None);
        return;
    }
    // With confirmation off, yes is true without asking. A No here stops the delete only after the
    // turn-off question below.
    const bool yes = !deleteNeedsConfirmation(s_.NoConfirmDelete) ||
                     services_.prompts.yesNo(this, "Are you sure to delete " + name + "?", "Delete",
                                             BoxIcon::Information);
    // The turn-off question can follow either answer. deleteQuestionAsked, which deleteAsksTurnOff
    // takes, is set afterwards. The choice is written to the settings file at once.
    if (deleteAsksTurnOff(s_.NoConfirmDelete, services_.session.deleteQuestionAsked)) {
        const BoxAnswer answer = services_.prompts.yesNoCancel(
            this, "Do you want turn off the Delete confirmation-dialog?", "Confirmation on Delete",
            BoxIcon::Information);
        // Any answer other than Yes or No counts as Cancel.
        const TurnOffAnswer turnOff = answer == BoxAnswer::Yes  ? TurnOffAnswer::Yes
                                      : answer == BoxAnswer::No ? TurnOffAnswer::No
                                                                : TurnOffAnswer::Cancel;
        s_.NoConfirmDelete = static_cast<int16_t>(noConfirmDeleteFor(turnOff));
        WriteIniValue(s_, "[NoConfirmDelete]", s_.NoConfirmDelete);
        services_.session.deleteQuestionAsked = true;
    }
    if (!yes)
        return;
    const QString path = listFolder() + name;
    // The index is read before the removal so that the same list position can be selected after
    // Refresh.
    const int index = File1->ListIndex();
    const platform::Result removed = platform::removeFile(path);
    // A failed removal leaves the list and the view as they are. The reason goes only to the log,
    // and the code goes into the box title.
    if (!removed) {
        qCWarning(lcViewer) << "could not delete:" << removed.reason;
        services_.prompts.message(this, "Could not delete file.", "Delete error nr" + QString::number(removed.code),
                                  BoxIcon::None);
        return;
    }
    File1->Refresh();
    File1->setListIndex(index);
    afterFileGone(path);
}

void frmViewer::afterFileGone(const QString& path)
{
    // The next file of the list shows; with none left (or the shown file gone and
    // nothing else shown) the view, its size line, its caption and its buttons say
    // that nothing is shown.
    if (File1->ListIndex() < 0 || frameCaption() == path)
        emptyShownPicture();
}

void frmViewer::renameSelected()
{
    const QString oldName = File1->FileName();
    if (oldName.isEmpty()) {
        services_.prompts.message(this, "Please select a file first", "Viewer", BoxIcon::None);
        return;
    }
    const QString reply =
        services_.prompts
            .inputBox(this, "Please enter the new filename (include .jpg, .bmp,...)", "Rename", oldName)
            .trimmed();
    const QString folder = listFolder();
    // checkRename classifies the trimmed reply. Nothing returns without any message.
    switch (checkRename(folder, oldName, reply)) {
    case RenameCheck::Nothing: return;
    case RenameCheck::NeedsExtension:
        services_.prompts.message(this, "Please enter the filename with the extension (.jpg, .bmp, .avi)",
                                  QString(), BoxIcon::None);
        return;
    case RenameCheck::NotAName:
        services_.prompts.message(this, "A file name cannot contain \"/\". Please choose another name.", "Rename",
                                  BoxIcon::Exclamation);
        return;
    case RenameCheck::Go: break;
    }
    // The target name is checked before renaming, so an existing name is reported rather than
    // handed to renameFile.
    if (CheckFileExists(folder + reply)) {
        services_.prompts.message(this,
                                  "File already exists. Could not rename file. Please choose another name.",
                                  "Rename error 58-0", BoxIcon::Information);
        return;
    }
    const platform::Result renamed = platform::renameFile(folder + oldName, folder + reply);
    // A failed rename is reported, yet the list is still refreshed below and the caption is left
    // alone.
    if (!renamed) {
        qCWarning(lcViewer) << "could not rename:" << renamed.reason;
        services_.prompts.message(this, "Could not rename file.", "Rename error nr:" + QString::number(renamed.code),
                                  BoxIcon::Exclamation);
    }
    File1->Refresh();
    if (renamed && frameCaption() == folder + oldName) {
        // The shown file goes by its new name: the caption, the properties and the
        // list's selection follow it.
        if (MovieFile == folder + oldName)
            MovieFile = folder + reply;
        setFrameCaption(folder + reply);
        // The blocker keeps File1's signals from firing while the row is selected, so File1_Click,
        // connected to Click, does not run.
        for (int i = 0; i < File1->ListCount(); ++i)
            if (File1->List(i) == reply) {
                const QSignalBlocker quiet(File1);
                File1->setListIndex(i);
            }
    }
}

bool frmViewer::CheckFileExists(const QString& path) const
{
    // QFileInfo::exists follows symbolic links, so a link whose target is gone reports false.
    // isSymLink counts such a link as a taken name too.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

void frmViewer::deleteAllOfKind()
{
    // The kind is derived from the selected name alone, and the question names that kind.
    const DeleteAllKind kind = deleteAllKind(File1->FileName());
    const bool yes = services_.prompts.yesNo(
        this, "Are you sure to delete all " + deleteAllKindText(kind) + " files?", "Delete all", BoxIcon::Information);
    QStringList listed;
    // The list is copied only after a yes. Otherwise listed stays empty.
    for (int i = 0; yes && i < File1->ListCount(); ++i)
        listed.append(File1->List(i));
    // A No clears the shown picture as a finished deletion does.
    const DeleteAllResult result = yes ? deleteAll(listFolder(), listed, kind) : DeleteAllResult{};
    // result.ok decides between emptying the view and showing the failure text with its error
    // number. The list is refreshed in either case.
    if (result.ok) {
        emptyShownPicture();
    } else {
        services_.prompts.message(this, deleteAllFailureText(result),
                                  "Delete error nr" + QString::number(result.errorNumber), BoxIcon::None);
    }
    File1->Refresh();
}

void frmViewer::showPropertiesOfShown()
{
    // The selection is saved before the properties show and put back after yield, so the list ends
    // on the same row.
    const int index = File1->ListIndex();
    DisplayFileProperties(frameCaption());
    yield();
    File1->setListIndex(index);
}

void frmViewer::DisplayFileProperties(const QString& sFullFileAndPathName)
{
    // Nothing is shown when the path is empty or equals "View", the title Frame2 is built with.
    if (sFullFileAndPathName.isEmpty() || sFullFileAndPathName == "View")
        return;
    // The desktop's own properties window comes first. Only when showItemProperties returns false
    // does the viewer build its own dialog.
    if (!services_.shell.showItemProperties(sFullFileAndPathName))
        showOwnProperties(sFullFileAndPathName);
}

void frmViewer::showOwnProperties(const QString& path)
{
    // open() shows the dialog window-modal and returns at once. WA_DeleteOnClose frees it when it
    // is closed.
    auto* dialog = new QDialog(this);
    dialog->setObjectName("FileProperties");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QFileInfo(path).fileName() + " - Properties");
    auto* form = new QFormLayout(dialog);
    for (const PropertyLine& line : filePropertyLines(path)) {
        auto* value = new QLabel(line.value, dialog);
        // Each value label is named property_ followed by its line's label.
        value->setObjectName("property_" + line.label);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(line.label + ":", value);
    }
    dialog->open();
}

void frmViewer::refreshLists()
{
    Dir1->Refresh();
    File1->Refresh();
    // Unlike menurefresh_Click, this selects row 0 even when the list is empty.
    File1->setListIndex(0);
}

void frmViewer::menuexplorer_Click()
{
    const QString folder = File1->Path();
    // The file manager is reached by opening the list's folder as a local file URL. A failure is
    // only logged.
    if (!services_.shell.openUrl(QUrl::fromLocalFile(folder)))
        qCWarning(lcViewer) << "no file manager opened" << folder;
}

void frmViewer::menurefresh_Click()
{
    File1->Refresh();
    if (File1->ListCount() > 0)
        File1->setListIndex(0);
}

void frmViewer::mnuProps_Click()
{
    DisplayFileProperties(frameCaption());
}

void frmViewer::File1_KeyUp(int KeyCode, int)
{
    // Only the Delete key acts, and the shift state is ignored.
    if (KeyCode == buttons::kKeyDelete)
        deleteByKey();
}

// Unlike deleteSelected, this asks nothing and reports a failure only to the log. A success ends
// the same way: Refresh, the old index, then afterFileGone.
void frmViewer::deleteByKey()
{
    const QString name = File1->FileName();
    if (name.isEmpty())
        return;
    const QString path = listFolder() + name;
    const int index = File1->ListIndex();
    const platform::Result removed = platform::removeFile(path);
    if (!removed) {
        qCWarning(lcViewer) << "could not delete:" << removed.reason;
        return;
    }
    File1->Refresh();
    File1->setListIndex(index);
    afterFileGone(path);
}

void frmViewer::File1_MouseDown(int Button, int, float, float)
{
    // The items' enabled states are set on every press, with any button, before a right press
    // opens the menu. A video enables the media player item, another selected file enables the
    // paint item, and any selection enables the hidden item.
    const bool selected = File1->ListIndex() >= 0;
    const bool video = selected && isVideoFile(File1->FileName());
    mnuMediaPlayer->setEnabled(video);
    mnuOpenPaint->setEnabled(selected && !video);
    mnuOpenIrfan->setEnabled(selected);
    if (Button == buttons::kMouseRight)
        menu->popup(buttons::popupPoint());
}

void frmViewer::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's right button opens the picture's menu only over the picture.
    if (event->reason() == QContextMenuEvent::Mouse) {
        // Ignored, so a mouse request is left to the press handlers of the widgets.
        event->ignore();
        return;
    }
    event->accept();
    // Any other request, such as one from the keyboard, opens the picture's menu as a right press
    // on Image1 would. Image1_MouseDown does not use the zero coordinates.
    Image1_MouseDown(buttons::kMouseRight, 0, 0, 0);
}

void frmViewer::Image1_MouseDown(int Button, int, float, float)
{
    if (Button == buttons::kMouseRight)
        menu2->popup(buttons::popupPoint());
}
