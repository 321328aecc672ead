/*
 * Turns the viewer's state into the Save As dialog's start, maps the dialog's answer to a path and
 * a format, writes the picture as a 24-bit bitmap or a JPEG, and builds ProgramCall values for
 * outside programs. saveAsPlan feeds the dialog, viewerSaveTarget reads its answer, and
 * writeViewerPicture takes that target. Program lookups go through the ProgramFinder the caller
 * passes in. An empty ProgramCall means there is nothing to start.
 */
#include "viewer/ViewerSaving.h"

#include "platform/files/BmpFile.h"
#include "settings/JpegWriter.h"
#include "viewer/ViewerLog.h"

#include <QChar>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {

bool endsWithNoCase(const QString& text, const char* tail)
{
    return text.endsWith(QLatin1String(tail), Qt::CaseInsensitive);
}

// The match is case-sensitive: only a reason containing "disk full" gives kErrorDiskFull, and
// every other failure gives kErrorFileAccess.
int errorNumberOf(const QString& reason)
{
    return reason.contains(QLatin1String("disk full")) ? kErrorDiskFull : kErrorFileAccess;
}

QString folderOf(const QString& program)
{
    return QFileInfo(program).absolutePath();
}

}  // namespace

QString undatedPictureName(const QDate& today)
{
    // The date uses a two-digit year, month and day joined by dashes, so the name has no "/" that
    // could be read as a folder.
    return QStringLiteral("Tolvex_") + today.toString(QStringLiteral("yy-MM-dd"));
}

SaveAsPlan saveAsPlan(const SaveAsInput& in)
{
    SaveAsPlan plan;
    // Only a caption ending in ".jpg", in any case, counts as a JPEG and picks filter 2. A ".jpeg"
    // caption gets the bitmap defaults.
    const bool jpeg = in.shownFile.right(4).toLower() == QLatin1String(".jpg");
    plan.defaultExtension = jpeg ? QStringLiteral("jpg") : QStringLiteral("bmp");
    plan.filterIndex = jpeg ? 2 : 1;
    // A video counts when the play button is enabled or the caption ends in ".avi". Position 42
    // gives "VideoFrame42", and the dialog starts in the program folder instead of the list's
    // folder.
    plan.videoFrame = in.videoOpen || endsWithNoCase(in.shownFile, ".avi");
    if (plan.videoFrame) {
        plan.proposedName = QStringLiteral("VideoFrame") + QString::number(in.lastPosition);
        plan.startFolder = in.appPath;
    } else {
        plan.proposedName = in.selectedFile;
        plan.startFolder = in.listFolder;
    }
    // Only the picture branch can reach this fallback, since a video's name always holds
    // "VideoFrame".
    if (plan.proposedName.isEmpty())
        plan.proposedName = undatedPictureName(in.today);
    return plan;
}

QString saveAsFilter()
{
    return QStringLiteral("Bitmap Files (*.bmp)|*.bmp") + QChar(0)
           + QStringLiteral("JPG Picture Files (*.jpg)|*.jpg;*.jpeg");
}

ViewerSaveTarget viewerSaveTarget(const QString& chosenPath, int filterIndex)
{
    // The suffix is read only from the text after the last '/', so a dot in a folder name is never
    // taken for an extension. With no slash, -1 + 1 gives 0 and the whole path is used. For
    // example, "pics/a" with filter 2 becomes "pics/a.jpg".
    const qsizetype slash = chosenPath.lastIndexOf(u'/');
    const QString suffix = QFileInfo(chosenPath.mid(slash + 1)).suffix().toLower();
    ViewerSaveTarget target;
    target.path = chosenPath;
    if (suffix != QLatin1String("bmp") && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        target.path += filterIndex == 1 ? QStringLiteral(".bmp") : QStringLiteral(".jpg");
    // A kept ".jpg" or ".jpeg" and an added ".jpg" all end up as Jpeg; only a path ending in
    // ".bmp" is written as a bitmap.
    target.format = endsWithNoCase(target.path, ".bmp") ? SavedFormat::Bitmap : SavedFormat::Jpeg;
    return target;
}

platform::Result writeViewerPicture(const QImage& picture, const QString& path, SavedFormat format, int quality)
{
    // A null picture is refused before any file is touched.
    if (picture.isNull()) {
        qCWarning(lcViewer) << "no picture to write to" << path;
        return platform::Result::failure(QStringLiteral("no picture to save"), kErrorFileAccess);
    }
    // The user chose this name and agreed to replace what is there, or it is the
    // program's own hand-off file: a regular file there is replaced.
    if (format == SavedFormat::Bitmap) {
        const platform::Result written = platform::writeBmp24(picture, path, platform::FileWrite::Replace);
        if (!written)
            return platform::Result::failure(written.reason, errorNumberOf(written.reason));
        return platform::Result::success();
    }
    const JpegResult written = SavePictureAsJPG(path, quality, picture, platform::FileWrite::Replace);
    if (!written)
        return platform::Result::failure(written.reason, errorNumberOf(written.reason));
    return platform::Result::success();
}

QString findOnPath(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

const QStringList& paintPrograms()
{
    // This is the order of lookup; the first name the finder resolves wins.
    static const QStringList names = {"pinta", "kolourpaint", "mtpaint", "gimp", "krita"};
    return names;
}

ProgramCall paintCall(const ProgramFinder& find, const QString& picture)
{
    for (const QString& name : paintPrograms()) {
        const QString program = find(name);
        if (!program.isEmpty())
            return {program, {picture}, folderOf(program)};
    }
    return {};
}

ProgramCall editorCall(const QString& editor, const QString& picture)
{
    if (editor.trimmed().isEmpty())
        return {};
    return {editor, {picture}, folderOf(editor)};
}

ProgramCall companionCall(const QString& appPath, const QString& folder)
{
    return {appPath + u'/' + QLatin1String(kCompanionTool), {folder}, appPath};
}

bool outsideViewerInstalled(const ProgramFinder& find, const QString& viewer)
{
    // A blank name or an empty finder gives false without calling the finder.
    return !viewer.trimmed().isEmpty() && find && !find(viewer).isEmpty();
}

ProgramCall outsideViewerCall(const QString& viewer, const QString& file)
{
    if (viewer.isEmpty())
        return {};
    return {viewer, {file}, folderOf(viewer)};
}

ProgramCall outsideViewerClipboardCall(const QString& viewer)
{
    if (viewer.isEmpty())
        return {};
    // The clipboard hand-off passes "/clippaste" as its only argument, with no file.
    return {viewer, {QStringLiteral("/clippaste")}, folderOf(viewer)};
}

ProgramCall printerSettingsCall(const ProgramFinder& find)
{
    const QString program = find(QStringLiteral("system-config-printer"));
    if (program.isEmpty())
        return {};
    return {program, {}, folderOf(program)};
}
