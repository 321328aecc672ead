/*
 * Works out the Save As dialog's starting choices from the settings and from what the last Save As
 * remembered. It turns the path and filter the user picked into a target file, sizes the picture,
 * and writes it as a bitmap or a JPEG. proposeSaveAs feeds saveAsDialogArgs, and saveAsTarget
 * takes the chosen path and filter. saveAsPicture and writeSaveAsPicture then produce the file.
 * rememberSaveAs packs the target into the SaveAsMemory that the next proposeSaveAs reads. Write
 * failures become the program's Save As error numbers, which saveAsErrorTitle puts in a box title.
 */
#include "capture/SaveAs.h"

#include "capture/CaptureLog.h"
#include "capture/PictureSaving.h"
#include "platform/files/BmpFile.h"
#include "settings/JpegWriter.h"
#include "settings/Module1Files.h"

#include <QFileInfo>

namespace {

// The shortest SaveAsPath taken as a folder; anything shorter is no choice.
constexpr qsizetype kMinimumSaveAsPath = 3;
// A remembered extension shorter than this counts as none, and proposeSaveAs falls back to the
// picture-type setting.
constexpr qsizetype kExtensionLength = 3;

// Any SaveBitmapType other than the JPEG value means bitmap.
bool bitmapSetting(const SettingsModel& s)
{
    return s.SaveBitmapType != kSaveAsJpeg;
}

// For example, screen size 1 gives filter 1 with extension bmp and filter 3 with jpg; any
// extension other than kExtensionJpg keeps the screen size as the index.
int32_t filterForScreenSize(int16_t screenSize, const QString& extension)
{
    return extension != kExtensionJpg ? screenSize : screenSize + 2;
}

QString initialFolder(const SettingsModel& s, const SaveAsMemory& memory)
{
    // A SaveAsPath of three or more characters wins; otherwise the remembered folder, or the
    // program folder when nothing was remembered.
    if (s.SaveAsPath.size() >= kMinimumSaveAsPath)
        return s.SaveAsPath;
    return memory.folder.isEmpty() ? s.AppPath : memory.folder;
}

int errorNumberOf(SaveFailure failure)
{
    // Any kind not listed becomes the general file-access error.
    switch (failure) {
    case SaveFailure::FolderMissing: return kSaveAsErrorPathNotFound;
    case SaveFailure::NoPermission: return kSaveAsErrorPermission;
    case SaveFailure::DiskFull: return kSaveAsErrorDiskFull;
    case SaveFailure::NoPicture: return kSaveAsErrorInvalidPicture;
    default: return kSaveAsErrorFileAccess;
    }
}

platform::Result writeBitmap(const QImage& picture, const QString& path)
{
    // The user chose the name and agreed to replace a file there.
    const platform::Result written = platform::writeBmp24(picture, path, platform::FileWrite::Replace);
    // On failure, writeFailureKind classifies the path's folder and the write's reason, and the
    // result carries both the reason text and the matching number.
    if (written)
        return platform::Result::success();
    return platform::Result::failure(written.reason,
                                     errorNumberOf(writeFailureKind(QFileInfo(path).path(), written.reason)));
}

int jpegErrorNumber(const JpegResult& jpeg, const QString& path)
{
    // Only a failed write is classified against the folder; every other JPEG error except a
    // missing picture becomes the file-access error.
    switch (jpeg.error) {
    case JpegError::NoPicture: return kSaveAsErrorInvalidPicture;
    case JpegError::WriteFailed: return errorNumberOf(writeFailureKind(QFileInfo(path).path(), jpeg.reason));
    default: return kSaveAsErrorFileAccess;
    }
}

platform::Result writeJpeg(const QImage& picture, const QString& path, int quality)
{
    const JpegResult jpeg = SavePictureAsJPG(path, quality, picture, platform::FileWrite::Replace);
    if (jpeg)
        return platform::Result::success();
    return platform::Result::failure(jpeg.reason, jpegErrorNumber(jpeg, path));
}

}  // namespace

SaveAsProposal proposeSaveAs(const SettingsModel& s, const SaveAsMemory& memory)
{
    SaveAsProposal p;
    p.filterIndex = memory.filterIndex;
    p.extension = memory.extension;
    // With no remembered filter, the picture-type setting picks the extension and its true-size
    // filter.
    if (memory.filterIndex == kFilterNone) {
        p.extension = bitmapSetting(s) ? kExtensionBmp : kExtensionJpg;
        p.filterIndex = bitmapSetting(s) ? kFilterBmpTrueSize : kFilterJpgTrueSize;
    }
    // A screen-size preference overrides the filter and is matched to the extension chosen so far.
    if (s.SaveAsScreenSize > kScreenSizeNoPreference)
        p.filterIndex = filterForScreenSize(s.SaveAsScreenSize, p.extension);
    p.folder = initialFolder(s, memory);
    // An extension shorter than three characters is replaced, and the filter with it by a scaled
    // one; because this runs last, it also drops a screen-size choice made above.
    if (p.extension.size() < kExtensionLength) {
        p.extension = bitmapSetting(s) ? kExtensionBmp : kExtensionJpg;
        p.filterIndex = bitmapSetting(s) ? kFilterBmpScaled : kFilterJpgScaled;
    }
    QString name = QStringLiteral("MyImage.") + p.extension;
    QString folder = p.folder;
    p.fileName = UniqueFileName(name, folder);
    return p;
}

SaveDialogArgs saveAsDialogArgs(const SaveAsProposal& proposal)
{
    SaveDialogArgs a;
    a.fileName = proposal.fileName;
    // The writers below replace an existing file without asking, so the dialog must ask first.
    a.overwritePrompt = true;
    a.filter = kSaveAsFilterList;
    a.filterIndex = proposal.filterIndex;
    a.initialFolder = proposal.folder;
    a.dialogTitle = kSaveAsDialogTitle;
    a.defaultExtension = proposal.extension;
    return a;
}

SaveAsTarget saveAsTarget(const QString& chosenPath, int32_t filterIndex, const QString& previousExtension)
{
    // With no slash, lastIndexOf gives -1, so the folder is empty and the name is the whole path.
    const qsizetype slash = chosenPath.lastIndexOf('/');
    const QString folder = chosenPath.left(slash + 1);
    QString name = chosenPath.mid(slash + 1);

    const bool bitmapFilter = filterIndex == kFilterBmpTrueSize || filterIndex == kFilterBmpScaled;
    const QString suffix = QFileInfo(name).suffix().toLower();
    const bool ownExtension = suffix == "bmp" || suffix == "jpg" || suffix == "jpeg";
    // A name without one of the three suffixes gets the filter's: "shot.png" under a bitmap filter
    // becomes "shot.png.bmp", and any non-bitmap filter adds ".jpg".
    if (!ownExtension)
        name += bitmapFilter ? ".bmp" : ".jpg";

    SaveAsTarget target;
    // A filter outside the four known ones keeps the previous extension.
    target.extension = previousExtension;
    if (bitmapFilter)
        target.extension = kExtensionBmp;
    else if (filterIndex == kFilterJpgTrueSize || filterIndex == kFilterJpgScaled)
        target.extension = kExtensionJpg;
    target.path = folder + name;
    // The writer follows the final name's suffix, not the filter: "a.bmp" chosen under a JPEG
    // filter is still written as a bitmap.
    target.bitmap = QFileInfo(name).suffix().compare("bmp", Qt::CaseInsensitive) == 0;
    return target;
}

bool isScaledFilter(int32_t filterIndex)
{
    return filterIndex == kFilterBmpScaled || filterIndex == kFilterJpgScaled;
}

QSize saveAsPictureSize(int32_t filterIndex, QSize frameSize, QSize shownSize, bool stretched)
{
    // Only a scaled filter with a stretched view and a non-empty shown size uses the shown size.
    if (isScaledFilter(filterIndex) && stretched && !shownSize.isEmpty())
        return shownSize;
    return frameSize;
}

QImage saveAsPicture(const QImage& frame, int32_t filterIndex, QSize shownSize, bool stretched)
{
    const QSize size = saveAsPictureSize(filterIndex, frame.size(), shownSize, stretched);
    if (frame.isNull() || size == frame.size())
        return frame;
    // Aspect ratio is ignored so the file matches the shown picture: a 640x480 frame shown at
    // 800x500 is saved at 800x500.
    return frame.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

platform::Result writeSaveAsPicture(const QImage& picture, const SaveAsTarget& target, int jpegQuality)
{
    // A null picture is refused before either writer runs, logged, and reported with the
    // invalid-picture number.
    if (picture.isNull()) {
        qCWarning(lcCapture).noquote() << "picture" << target.path << "not saved: there is no frame yet";
        return platform::Result::failure(QStringLiteral("there is no frame to save"), kSaveAsErrorInvalidPicture);
    }
    return target.bitmap ? writeBitmap(picture, target.path) : writeJpeg(picture, target.path, jpegQuality);
}

QString saveAsErrorTitle(const QString& programTitle, int errorNumber)
{
    // For example, "App" and error 5 give "App - Error nr:5".
    return programTitle + QStringLiteral(" - Error nr:") + QString::number(errorNumber);
}

SaveAsMemory rememberSaveAs(const SaveAsTarget& target, int32_t filterIndex)
{
    // The folder (QFileInfo::path, without a trailing slash), filter and extension are what
    // proposeSaveAs reads back next time.
    return {target.path, QFileInfo(target.path).path(), filterIndex, target.extension};
}
