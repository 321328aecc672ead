/*
 * Saves a work picture as a new BMP or JPEG file and turns each failure into a SaveFailure kind
 * and a short notice. saveImage checks the folder and picture first, then loops over free names,
 * retrying only when a write finds its name taken since it was chosen. System error text is
 * classified by matching it against the messages for known errno values.
 */
#include "capture/PictureSaving.h"

#include "capture/CaptureLog.h"
#include "core/PictureSavingNames.h"
#include "capture/PictureSavingJpeg.h"
#include "platform/files/BmpFile.h"
#include "platform/files/FileOperations.h"
#include "settings/JpegWriter.h"

#include <QFileInfo>

#include <cerrno>
#include <initializer_list>

namespace {

// How often a name that another writer took between the choice and the write is
// passed over before the save gives up.
constexpr int kNameRaceAttempts = 100;

SaveResult failed(const QString& path, const QString& error, SaveFailure failure)
{
    // The failure carries no box text. The path is the one that was intended, so the log can name
    // it.
    return {false, path, error, {}, failure};
}

// Why the picture cannot go into the folder; None when it can.
SaveResult folderProblem(const QString& folder, const QString& path)
{
    if (folder.isEmpty())
        return failed(path, QStringLiteral("no folder is set for pictures"), SaveFailure::NoFolder);
    if (!QFileInfo(folder).isDir())
        return failed(path, QStringLiteral("the folder %1 does not exist").arg(folder), SaveFailure::FolderMissing);
    // An ok result carries the path unchanged so the caller can go on with it.
    return {true, path, {}, {}, SaveFailure::None};
}

// The code of a write that found its name taken since it was chosen.
constexpr int kNameTakenCode = platform::kErrorFileExists;

SaveResult writeBmp(const QImage& image, const QString& folder, const QString& path, int& code)
{
    // CreateNew makes the write fail on a name that already exists rather than replace it. The
    // code is passed out so saveImage can tell that case apart.
    const platform::Result written = platform::writeBmp24(image, path, platform::FileWrite::CreateNew);
    code = written.code;
    if (!written)
        return failed(path, written.reason, writeFailureKind(folder, written.reason));
    return {true, path, {}, {}};
}

SaveFailure jpegFailureKind(const JpegResult& jpeg, const QString& folder)
{
    switch (jpeg.error) {
    case JpegError::None: return SaveFailure::None;
    case JpegError::EncoderUnavailable: return SaveFailure::EncoderUnavailable;
    case JpegError::NoPicture: return SaveFailure::NoPicture;
    case JpegError::EncodeFailed: return SaveFailure::EncodeFailed;
    case JpegError::WriteFailed: return writeFailureKind(folder, jpeg.reason);
    }
    // Reached only for a value outside the listed enumerators.
    return SaveFailure::WriteFailed;
}

SaveResult writeJpeg(const QImage& image, const QString& folder, const QString& path, int quality, int& code)
{
    const JpegResult jpeg = SavePictureAsJPG(path, quality, image, platform::FileWrite::CreateNew);
    code = jpeg.code;
    if (!jpeg)
        return {false, path, jpegFailureText(jpeg, path), jpeg.boxText(), jpegFailureKind(jpeg, folder)};
    return {true, path, {}, {}};
}

bool reasonNames(const QString& reason, std::initializer_list<int> errorNumbers)
{
    // Matches the system's message for each errno as a case-insensitive substring, so the
    // classification depends on the reason containing that exact text.
    for (int number : errorNumbers)
        if (reason.contains(qt_error_string(number), Qt::CaseInsensitive))
            return true;
    return false;
}

SaveResult logged(SaveResult result)
{
    // Successes are not logged; failures get one warning line with the full reason.
    if (!result.ok)
        qCWarning(lcCapture).noquote() << "picture" << result.path << "not saved:" << result.reason;
    return result;
}

}  // namespace

QString saveFailureText(SaveFailure failure)
{
    switch (failure) {
    case SaveFailure::None: return {};
    case SaveFailure::NoFolder: return QStringLiteral("no folder is set");
    case SaveFailure::FolderMissing: return QStringLiteral("the folder does not exist");
    case SaveFailure::NoPermission: return QStringLiteral("no permission");
    case SaveFailure::DiskFull: return QStringLiteral("disk full");
    case SaveFailure::NoPicture: return QStringLiteral("no picture yet");
    case SaveFailure::EncoderUnavailable: return QStringLiteral("no JPEG encoder");
    case SaveFailure::EncodeFailed: return QStringLiteral("JPEG encoding failed");
    case SaveFailure::WriteFailed: return QStringLiteral("write error");
    case SaveFailure::NoFreeName: return QStringLiteral("every file name is in use");
    }
    // Fallback for a value outside the enum.
    return QStringLiteral("write error");
}

SaveFailure writeFailureKind(const QString& folder, const QString& reason)
{
    // A folder that is gone explains any write failure, so it is checked before the reason text.
    if (!QFileInfo(folder).isDir())
        return SaveFailure::FolderMissing;
    if (reasonNames(reason, {EACCES, EPERM, EROFS}))
        return SaveFailure::NoPermission;
    if (reasonNames(reason, {ENOSPC, EFBIG, EDQUOT}))
        return SaveFailure::DiskFull;
    return SaveFailure::WriteFailed;
}

SaveResult saveImage(SettingsModel& s, WorkPicture& picture, int32_t& counter,
                     const QString& folder, const QDateTime& now)
{
    const QString target = pictureFolder(s, folder);
    // named is a copy for the name choice. The path it gives is used only to report the early
    // failures below, after which named becomes the counter so it moves past that name.
    int32_t named = counter;
    QString path = nextPictureName(s, target, named, now).path;
    // The stamp goes into picture.image before any check, so even a failed save leaves the picture
    // stamped.
    if (s.EmbedTime != 0)
        drawStamp(picture, s, now);
    if (SaveResult problem = folderProblem(target, path); !problem.ok) {
        counter = named;
        return logged(problem);
    }
    if (picture.image.isNull()) {
        counter = named;
        return logged(failed(path, QStringLiteral("there is no picture to save"), SaveFailure::NoPicture));
    }
    // Every picture is a new file: a name in use (a file of an earlier run, of another
    // copy of the program, of another program, a pipe) is passed over, never opened.
    // A name taken between the choice and the write is passed over the same way.
    for (int attempt = 0;; ++attempt) {
        // The counter itself advances past taken names. An empty path means the whole ring is
        // taken.
        path = nextFreePictureName(s, target, counter, now);
        if (path.isEmpty())
            return logged(failed(target, QStringLiteral("every name of the counter's ring is in use in %1").arg(target),
                                 SaveFailure::NoFreeName));
        int code = 0;
        // The writers log their own failures; only the checks above are this layer's to log.
        SaveResult result = s.SaveBitmapType != kSaveAsJpeg
                                ? writeBmp(picture.image, target, path, code)
                                : writeJpeg(picture.image, target, path, s.JPGQuality, code);
        // Retries only on the name-taken code. Attempts 0 through 100 allow up to 101 writes
        // before that failure is returned.
        if (result.ok || code != kNameTakenCode || attempt >= kNameRaceAttempts)
            return result;
    }
}

SaveResult saveImage(SettingsModel& s, WorkPicture& picture, int32_t& counter, const QString& folder)
{
    // Convenience overload stamped and named with the current local time.
    return saveImage(s, picture, counter, folder, QDateTime::currentDateTime());
}

QString snapshotNotice(const SaveResult& result)
{
    return result.ok ? QStringLiteral("Snapshot Saved")
                     : QStringLiteral("Snapshot NOT saved: ") + saveFailureText(result.failure);
}

QString burstFailureNotice(int saved, int frames, SaveFailure firstFailure)
{
    // For example, 3 of 5 saved with DiskFull gives "Burst: 3 of 5 saved, disk full"; 5 of 5 gives
    // an empty string.
    if (saved >= frames)
        return {};
    return QStringLiteral("Burst: %1 of %2 saved, %3").arg(saved).arg(frames).arg(saveFailureText(firstFailure));
}
