/*
 * Writes a stamped local copy of the latest frame and sends it to an FTP server. DoTheFTP refuses
 * to start while an upload runs, repairs FtpFilename, uses ftpLocalCopyPath to choose where the
 * copy goes and writeFtpCopy to write it, and only then calls upload. upload makes a fresh clsFTP
 * client, connects it and hands over to send, which stores the picture under a temporary name and
 * renames it onto the real one. Every failure becomes one notice text, which the main window
 * shows. The progress window exists only during upload and is fed by cFTP_FileTransferProgress.
 */
#include "automation/DoTheFTP.h"

#include "automation/clsFTP.h"
#include "automation/frmProgress.h"
#include "platform/files/BmpFile.h"
#include "platform/net/FtpLog.h"
#include "settings/JpegWriter.h"
#include "settings/MainWindowLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// A shorter FtpFilename, such as "a.j" (3 characters), is replaced by the default name.
constexpr int kMinFilenameLength = 4;
// Progress widths run from 0 to this value.
constexpr int kFullBar = 100;

// Files of the program folder that a picture copy must never replace.
const QStringList& programFiles()
{
    // Built once, on the first call; names are matched case-insensitively, so "TOLVEX.INI" is
    // protected too.
    static const QStringList names{
        "Tolvex.ini", "Tolvex2.ini", "TolvexPrint.ini", "DevicesDatabase.log",
        "user1.wav", "user2.wav", "user3.wav", "user4.wav",
        "sound1.bin", "sound2.bin", "sound3.bin", "sound4.bin"};
    return names;
}

// Only files directly in the program folder count, so "sub/Tolvex.ini" is allowed. Both folders
// are cleaned so that "/opt/t/." equals "/opt/t". The executable's name is matched
// case-sensitively.
bool isProgramFile(const QString& path, const QString& programFolder, const QString& programName)
{
    const QFileInfo info(path);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(programFolder))
        return false;
    const QString name = info.fileName();
    return programFiles().contains(name, Qt::CaseInsensitive) || (!programName.isEmpty() && name == programName);
}

// A case-sensitive match on the lower-case phrase in the failure's reason text.
bool saysDiskFull(const QString& reason)
{
    return reason.contains(QLatin1String("disk full"));
}

// A full disk is reported ahead of whatever error code came with it.
QString jpegFailure(const JpegResult& result)
{
    if (saysDiskFull(result.reason))
        return QStringLiteral("disk full");
    switch (result.error) {
    case JpegError::EncoderUnavailable:
        return QStringLiteral("the JPEG encoder could not start");
    case JpegError::NoPicture:
        return QStringLiteral("there is no picture");
    case JpegError::EncodeFailed:
        return QStringLiteral("the picture could not be encoded");
    default:
        return QStringLiteral("the file could not be written");
    }
}

// Runs the pending events once, so the window stays responsive around the blocking steps of
// upload.
void yield()
{
    QCoreApplication::processEvents();
}

}  // namespace

// Changes the setting itself, so the repaired name is what later code and a later save see.
void repairFtpFilename(SettingsModel& s)
{
    if (s.FtpFilename.size() < kMinFilenameLength)
        s.FtpFilename = kDefaultFtpFilename;
}

// Example: with AppPath "/opt/t", "pub/cam.jpg" gives "/opt/t/cam.jpg". "pub/" names no file and
// is refused. ".." cleans to "/opt", which lies outside "/opt/t/", so it is refused too.
FtpCopyPlace ftpLocalCopyPath(const SettingsModel& s, const QString& programName)
{
    const QString name = s.FtpFilename.trimmed();
    const QString program = QDir::cleanPath(s.AppPath);
    // A relative name's folders are the server's ("pub/cam.jpg" goes into the remote
    // folder pub): the local copy is the file name alone, in the program folder.
    const QString path = QDir::isAbsolutePath(name) ? QDir::cleanPath(name)
                                                    : QDir::cleanPath(program + "/" + QFileInfo(name).fileName());
    if (!QDir::isAbsolutePath(name) && (QFileInfo(name).fileName().isEmpty() || !path.startsWith(program + "/")))
        return {false, path, QStringLiteral("FTP copy not saved: \"%1\" names no file").arg(name)};
    // Without a given name, the running executable's file name is the one protected.
    const QString executable = programName.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : programName;
    if (isProgramFile(path, program, executable))
        return {false, path, QStringLiteral("FTP copy not saved: \"%1\" is a file of the program").arg(name)};
    return {true, path, QString()};
}

// The folder is checked first, so a missing folder is named in the failure. A bitmap is chosen
// when ".bmp" appears anywhere in the name, so "cam.bmp.jpg" is still written as a bitmap. A
// failure is logged, and its reason is prefixed for the notice.
platform::Result writeFtpCopy(const QImage& picture, const QString& path, const QString& ftpFilename, int quality)
{
    QString why;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        why = QStringLiteral("the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(folder));
    } else if (ftpFilename.toLower().contains(".bmp")) {
        if (picture.isNull())
            why = QStringLiteral("there is no picture");
        else if (const platform::Result written = platform::writeBmp24(picture, path, platform::FileWrite::Replace);
                 !written)
            why = saysDiskFull(written.reason) ? QStringLiteral("disk full")
                                               : QStringLiteral("the file could not be written");
    } else if (const JpegResult result = SavePictureAsJPG(path, quality, picture, platform::FileWrite::Replace);
               !result) {
        why = jpegFailure(result);
    }
    if (why.isEmpty())
        return platform::Result::success();
    qCWarning(lcFtp).noquote() << "FTP copy" << path << "not written:" << why;
    return platform::Result::failure(QStringLiteral("FTP copy not saved: %1").arg(why));
}

// Example: 512 of 1024 bytes gives 50, and 1023 of 1024 rounds 99.9 up to 100. More bytes than the
// total clamp to 100, and a negative count clamps to 0.
int progressBarWidth(qint64 current, qint64 total)
{
    if (total <= 0)
        return kFullBar;
    const double width = std::nearbyint(double(current) * kFullBar / double(total));
    return int(std::clamp(width, 0.0, double(kFullBar)));
}

// Example: "pub/cam.jpg" travels as "pub/cam.jpg.part".
QString ftpTemporaryName(const QString& remote)
{
    return remote + QStringLiteral(".part");
}

// None and Cancelled give an empty text, which the callers take as nothing to show. Refused quotes
// only the last line of the server's reply. Other falls through to the failure's own reason.
QString ftpNoticeText(const platform::FtpResult& failure, const QString& host)
{
    switch (platform::ftpTrouble(failure)) {
    case platform::FtpTrouble::None:
    case platform::FtpTrouble::Cancelled: return QString();
    case platform::FtpTrouble::NoNetwork: return QStringLiteral("FTP upload failed: there is no network connection.");
    case platform::FtpTrouble::ServerNotFound: return QStringLiteral("FTP upload failed: the server \"%1\" was not found.").arg(host);
    case platform::FtpTrouble::Unreachable: return QStringLiteral("FTP upload failed: the server \"%1\" cannot be reached.").arg(host);
    case platform::FtpTrouble::LoginRefused:
        return QStringLiteral("FTP upload failed: the server refused the login; check the login and the password.");
    case platform::FtpTrouble::TimedOut: return QStringLiteral("FTP upload failed: the server did not answer in time.");
    case platform::FtpTrouble::ConnectionLost: return QStringLiteral("FTP upload failed: the connection to the server was lost.");
    case platform::FtpTrouble::RemoteDiskFull: return QStringLiteral("FTP upload failed: the server's disk is full.");
    case platform::FtpTrouble::Refused:
        return QStringLiteral("FTP upload failed: the server refused the picture (%1).").arg(failure.reply.section('\n', -1));
    case platform::FtpTrouble::LocalFile: return QStringLiteral("FTP upload failed: the picture's copy could not be read.");
    case platform::FtpTrouble::Other: break;
    }
    return QStringLiteral("FTP upload failed: %1.").arg(failure.reason);
}

// Only references are kept, so the settings and the main window link must outlive the uploader.
FtpUploader::FtpUploader(SettingsModel& settings, MainWindowLink& mainWindow, QWidget* owner, StampPicture stamp,
                         platform::FtpWorker* worker)
    : s_(settings)
    , main_(mainWindow)
    , owner_(owner)
    , stamp_(std::move(stamp))
    , worker_(worker)
{
}

FtpUploader::~FtpUploader() = default;

// uploading_ is set before upload turns the event loop, so a call that arrives from an event in
// between is refused rather than nested.
void FtpUploader::DoTheFTP(const QImage& frame)
{
    if (s_.FtpEnabled == 0)
        return;
    if (uploading_) {
        qCInfo(lcFtp) << "An upload is still running; this picture is not sent";
        return;
    }
    uploading_ = true;
    // The stamp draws on this copy, not on the caller's frame.
    QImage picture = frame;
    if (s_.EmbedTime != 0 && stamp_)
        stamp_(picture);
    repairFtpFilename(s_);
    // No program name is given here, so the running executable's name is protected.
    const FtpCopyPlace copy = ftpLocalCopyPath(s_);
    platform::Result written = platform::Result::failure(copy.error);
    if (copy.ok)
        written = writeFtpCopy(picture, copy.path, s_.FtpFilename, s_.JPGQuality);
    else
        qCWarning(lcFtp).noquote() << copy.error;
    // Without a fresh copy an older one would be sent as the latest picture.
    const QString error = written ? upload(copy.path) : written.reason;
    // Cleared before the message is shown, so a new upload can start even while the notice is up.
    uploading_ = false;
    if (!error.isEmpty())
        main_.ShowMessage(error);
}

// Each call replaces the previous client, which destroys it. The progress signal is connected
// before the client setup runs and before anything is transferred.
QString FtpUploader::upload(QString localCopy)
{
    yield();
    cFTP = std::make_unique<clsFTP>(worker_);
    connect(cFTP.get(), &clsFTP::FileTransferProgress, this, &FtpUploader::cFTP_FileTransferProgress);
    if (clientSetup_)
        clientSetup_(*cFTP);
    if (s_.FtpProgress != 0) {
        progress_ = new frmProgress(owner_);
        progress_->show();
    }
    QString error;
    // CloseConnection is called on both branches. A failed open reports the client's last failure.
    if (cFTP->OpenConnection(s_.FtpHost, s_.FtpLogin, s_.FtpPassword)) {
        error = send(localCopy);
        cFTP->CloseConnection();
    } else {
        cFTP->CloseConnection();
        error = ftpNoticeText(cFTP->lastFailure(), s_.FtpHost);
    }
    // progress_ is a QPointer, so a window already deleted elsewhere is skipped here.
    if (progress_) {
        yield();
        progress_->close();
        delete progress_;
    }
    return error;
}

// The picture goes to a temporary name first and replaces the real one only when
// the server has all of it; a failed transfer takes its fragment away again when
// the connection still allows it. The picture on the server is never deleted: a
// server that refuses the rename (an account without the right to rename, or one
// that will not rename onto an existing file) gets the finished picture stored
// under its name directly, and the temporary copy is taken away after it.
QString FtpUploader::send(const QString& localCopy)
{
    // The trimmed name is written back into the settings, and the remote and temporary names both
    // come from it.
    s_.FtpFilename = s_.FtpFilename.trimmed();
    const QString remote = s_.FtpFilename;
    QString local = localCopy;
    QString temporary = ftpTemporaryName(remote);
    if (!cFTP->FTPUploadFile(local, temporary)) {
        const platform::FtpResult failure = cFTP->lastFailure();
        const platform::FtpTrouble trouble = platform::ftpTrouble(failure);
        // After a cancel, a time-out or a refusal, the fragment is left on the server. Otherwise
        // its deletion is tried, and a failed deletion is only logged.
        if (trouble != platform::FtpTrouble::Cancelled && trouble != platform::FtpTrouble::TimedOut && trouble != platform::FtpTrouble::Refused
            && !cFTP->DeleteFTPFile(temporary))
            qCInfo(lcFtp).noquote() << "The unfinished upload" << temporary << "stays on the server";
        return ftpNoticeText(failure, s_.FtpHost);
    }
    if (cFTP->RenameFTPFile(temporary, remote))
        return QString();
    // Only a refusal by the server leads to storing the picture directly. A lost connection or any
    // other failure of the rename ends the upload with its notice.
    if (!cFTP->lastFailure().serverRefused())
        return ftpNoticeText(cFTP->lastFailure(), s_.FtpHost);
    qCInfo(lcFtp).noquote() << "The server refused to rename" << temporary << "- the picture is stored under its name";
    // local is reset from localCopy so the direct store uses the same local path as the first
    // transfer.
    local = localCopy;
    QString direct = remote;
    // The real name is overwritten only now, after the server has accepted the whole picture under
    // the temporary name.
    if (!cFTP->FTPUploadFile(local, direct))
        return ftpNoticeText(cFTP->lastFailure(), s_.FtpHost);
    if (!cFTP->DeleteFTPFile(temporary))
        qCInfo(lcFtp).noquote() << "The temporary copy" << temporary << "stays on the server";
    return QString();
}

// Ignored when progress is switched off or the window is gone.
void FtpUploader::cFTP_FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes)
{
    if (s_.FtpProgress != 0 && progress_)
        progress_->setBarWidth(progressBarWidth(lCurrentBytes, lTotalBytes));
}
