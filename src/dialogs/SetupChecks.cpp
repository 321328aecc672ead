/*
 * Validates the setup dialog's boxes before OK stores them. checkSetupForm runs the number, time
 * and file-name checks first. It then checks each folder row in dialog order, turning its text
 * into an absolute path and listing the folders still to be made. Last, it tests that the longest
 * file name the settings can produce fits the file system of every working folder. The first
 * failure ends the run as one refusal that names its box. File-system access goes through a
 * FolderProbe: systemFolderProbe supplies the real one, and callers can pass their own.
 */
#include "dialogs/SetupChecks.h"

#include "core/PictureSavingNames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

// One folder row: a member pointer to its text in SetupForm, the box name used in refusals, and
// the caption shown in messages.
struct FolderBox {
    QString SetupForm::*text;
    const char* box;
    const char* caption;
    bool emptyAllowed;  // an empty text is stored (the "Save As" default); else short texts are ignored
};

// In the order of the dialog's rows.
constexpr FolderBox kFolderBoxes[] = {
    {&SetupForm::Text1, "Text1", "Snapshots:", false},
    {&SetupForm::Text2, "Text2", "AutoSave pics:", false},
    {&SetupForm::Text7, "Text7", "MotionSave pics:", false},
    {&SetupForm::Text6, "Text6", "Video recordings:", false},
    {&SetupForm::Text8, "Text8", "\"Save As\" default:", true},
    {&SetupForm::Text9, "Text9", "Motion recording:", false},
};

// A non-empty "Save As" text counts; other rows need at least kShortestFolderText characters, and
// shorter texts are passed over unchecked.
bool storedByOk(const FolderBox& row, const QString& trimmed)
{
    return row.emptyAllowed ? !trimmed.isEmpty() : trimmed.size() >= kShortestFolderText;
}

QString folderRefusal(const QString& box, const QString& path, const QString& reason)
{
    return QStringLiteral("%1 the folder %2 cannot be used: %3.").arg(folderBoxCaption(box), path, reason);
}

std::optional<SetupRefusal> numberRefusal(const SetupForm& f)
{
    const double period = boxNumber(f.Text3);
    // The scan refresh period must be a whole int16 of at least 1, so 0 and negatives are refused.
    if (period < 1 || !wholeInt16(period))
        return SetupRefusal{"Text3", setuptext::kScanRefreshInvalid};
    if (!wholeInt32(boxNumber(f.txtRecDuration)))
        return SetupRefusal{"txtRecDuration", setuptext::kRecordTimeInvalid};
    if (!acceptedTime(f.txtStartTime))
        return SetupRefusal{"txtStartTime", setuptext::kStartTimeInvalid};
    if (!acceptedTime(f.txtStopTime))
        return SetupRefusal{"txtStopTime", setuptext::kStopTimeInvalid};
    if (!wholeInt32(boxNumber(f.txtCounter)))
        return SetupRefusal{"txtCounter", setuptext::kCounterInvalid};
    // Each forbidden character is listed once; "a/b" plus a tab gives "\"/\", control character
    // 9".
    if (const QString bad = forbiddenFileNameCharacters(f.txtFilename.trimmed()); !bad.isEmpty()) {
        QStringList shown;
        for (const QChar c : bad)
            shown << (c == '/' ? QStringLiteral("\"/\"") : QStringLiteral("control character %1").arg(c.unicode()));
        return SetupRefusal{"txtFilename", QStringLiteral("Filename: invalid: %1 cannot stand in a file name.")
                                               .arg(shown.join(QStringLiteral(", ")))};
    }
    return std::nullopt;
}

// The nearest existing folder of path: where a missing folder will be made.
QString existingPart(QString path, const FolderProbe& probe)
{
    // A path whose kind is Missing or Other is walked up. Reaching the root or an empty parent
    // without finding a folder yields empty, and the caller then skips the row.
    while (probe.kind(path) != FolderProbe::Kind::Folder) {
        const QString parent = QFileInfo(path).path();
        if (parent == path || parent.isEmpty())
            return QString();
        path = parent;
    }
    return path;
}

// Pictures and videos are saved into the working folders (not the "Save As" default,
// where the user names each file).
std::optional<SetupRefusal> nameLengthRefusal(const SetupForm& f, const QString& programFolder, const FolderProbe& probe,
                                              const QString& datePattern)
{
    const int longest = longestSavedNameBytes(f, datePattern);
    for (const FolderBox& row : kFolderBoxes) {
        if (row.emptyAllowed)
            continue;
        const QString text = (f.*row.text).trimmed();
        // An empty box is measured in the program folder.
        const QString folder = existingPart(text.isEmpty() ? programFolder : absoluteFolder(text, programFolder), probe);
        if (folder.isEmpty())
            continue;
        // pathconf gives -1 when the limit is unknown or the call fails; that, zero and a missing
        // nameMax all fall back to 255 bytes.
        long limit = probe.nameMax ? probe.nameMax(folder) : 255;
        if (limit <= 0)
            limit = 255;
        if (longest > limit)
            return SetupRefusal{"txtFilename",
                                QStringLiteral("Filename: too long: the longest file name it gives has %1 characters; "
                                               "the file system of %2 takes at most %3.")
                                    .arg(longest)
                                    .arg(folder)
                                    .arg(limit)};
    }
    return std::nullopt;
}

}  // namespace

QString folderBoxCaption(const QString& box)
{
    for (const FolderBox& row : kFolderBoxes)
        if (box == QLatin1String(row.box))
            return row.caption;
    return box;
}

QString folderNotMadeMessage(const QString& box, const QString& path, const QString& reason)
{
    return QStringLiteral("%1 the folder %2 could not be made: %3.").arg(folderBoxCaption(box), path, reason);
}

QString absoluteFolder(const QString& text, const QString& programFolder)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(trimmed));
}

FolderProbe systemFolderProbe()
{
    FolderProbe probe;
    probe.kind = [](const QString& path) {
        const QFileInfo info(path);
        // A link whose target does not exist counts as Other, so a dangling link is never taken as
        // a place to make a folder.
        if (!info.exists())
            return info.isSymLink() ? FolderProbe::Kind::Other : FolderProbe::Kind::Missing;
        return info.isDir() ? FolderProbe::Kind::Folder : FolderProbe::Kind::Other;
    };
    // Making a file in a folder takes write and search permission on it.
    probe.writable = [](const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0; };
    probe.nameMax = [](const QString& path) { return ::pathconf(QFile::encodeName(path).constData(), _PC_NAME_MAX); };
    return probe;
}

FolderCheck checkFolder(const QString& path, const FolderProbe& probe)
{
    using Kind = FolderProbe::Kind;
    switch (probe.kind(path)) {
    case Kind::Folder:
        if (!probe.writable(path))
            return {FolderCheck::Verdict::Refuse, QStringLiteral("no permission to write in it")};
        return {FolderCheck::Verdict::Use, {}};
    case Kind::Other: return {FolderCheck::Verdict::Refuse, QStringLiteral("%1 is a file, not a folder").arg(path)};
    case Kind::Missing: break;
    }
    // For a missing path, the nearest existing ancestor decides. A writable folder means Create,
    // e.g. /home/u/pics/new/deep under a writable /home/u/pics; a file or an unwritable folder
    // means Refuse.
    QString part = path;
    for (;;) {
        const QString parent = QFileInfo(part).path();
        if (parent == part || parent.isEmpty())
            return {FolderCheck::Verdict::Refuse, QStringLiteral("no part of its path exists")};
        part = parent;
        switch (probe.kind(part)) {
        case Kind::Missing: continue;
        case Kind::Other: return {FolderCheck::Verdict::Refuse, QStringLiteral("%1 is a file, not a folder").arg(part)};
        case Kind::Folder:
            if (!probe.writable(part))
                return {FolderCheck::Verdict::Refuse, QStringLiteral("no permission to make it in %1").arg(part)};
            return {FolderCheck::Verdict::Create, {}};
        }
    }
}

platform::Result makeFolder(const QString& path)
{
    std::error_code error;
    // create_directories makes every missing level at once, and the error_code form reports
    // failure instead of throwing.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return platform::Result::failure(QString::fromStdString(error.message()));
    return platform::Result::success();
}

QString forbiddenFileNameCharacters(const QString& text)
{
    QString found;
    for (const QChar c : text) {
        // The slash, control characters below 0x20 and DEL are forbidden; every other character
        // passes.
        const bool forbidden = c == '/' || c.unicode() < 0x20 || c.unicode() == 0x7f;
        if (forbidden && !found.contains(c))
            found.append(c);
    }
    return found;
}

int longestSavedNameBytes(const SetupForm& form, const QString& datePattern)
{
    const QByteArray name = QFile::encodeName(form.txtFilename.trimmed());
    // A Wednesday in September: the longest day and month names of a pattern.
    const QDateTime longestDay(QDate(2000, 9, 27), QTime(23, 59, 59));
    const int stamp = int(QFile::encodeName(nameDateTimeStamp(datePattern, longestDay)).size());
    const auto start = wholeInt32(boxNumber(form.txtCounter));
    const auto limit = wholeInt32(boxNumber(form.txtMaxPicLimit));
    // The counter's width comes from the largest value it could show: the typed start, the typed
    // limit minus one, or kMaxSaveLimitTop minus one.
    const qint64 highest = std::max<qint64>({start ? *start : 0, limit ? qint64(*limit) - 1 : 0, kMaxSaveLimitTop - 1});
    const int counter = int(counterText(highest).size());
    constexpr int kDevice = 1;              // the device number, 0 to 9
    constexpr int kExtension = 4;           // ".jpg", ".bmp", ".avi"
    constexpr int kTakenSuffix = 3;         // "-01" after a taken date name
    constexpr int kWriterTemporary = 7;     // the safe writer's ".XXXXXX" beside the file
    // sizeof("Video") counts the trailing NUL, hence the - 1. "Video" is longer than "Pic", so one
    // device digit plus "Video" plus the stamp covers both device-numbered forms.
    const int longest = std::max({kDevice + int(sizeof("Video")) - 1 + stamp, stamp, counter});
    // For example, name "Cam" (3 bytes) with a 20-byte stamp and a 5-character counter gives
    // max(26, 20, 5) = 26, and 3 + 26 + 4 + 3 + 7 = 43 bytes.
    return int(name.size()) + longest + kExtension + kTakenSuffix + kWriterTemporary;
}

SetupChecked checkSetupForm(const SetupForm& form, const QString& programFolder, const FolderProbe& probe,
                            const QString& datePattern)
{
    SetupChecked out;
    out.form = form;
    // Number checks run first; when one refuses, the form comes back untouched.
    if ((out.refusal = numberRefusal(form)))
        return out;
    for (const FolderBox& row : kFolderBoxes) {
        const QString trimmed = (form.*row.text).trimmed();
        // Rows that storedByOk rejects stay as typed and are not checked.
        if (!storedByOk(row, trimmed))
            continue;
        const QString path = absoluteFolder(trimmed, programFolder);
        const FolderCheck check = checkFolder(path, probe);
        if (check.verdict == FolderCheck::Verdict::Refuse) {
            out.refusal = SetupRefusal{row.box, folderRefusal(row.box, path, check.reason)};
            return out;
        }
        if (check.verdict == FolderCheck::Verdict::Create)
            out.create.append({row.box, path});
        // The stored text becomes the absolute, cleaned path, so the length check below and the
        // caller both see that path.
        out.form.*row.text = path;
    }
    // This runs only after every folder row has passed, and it works on the rewritten form; its
    // result, empty or not, is the final refusal.
    out.refusal = nameLengthRefusal(out.form, programFolder, probe, datePattern);
    return out;
}
