/*
 * Builds the file names pictures are saved under and keeps the shared file counter. A name is the
 * folder, DefaultFilename and a stamp that is either date-time text or the counter's digits.
 * nextPictureName assembles it, then nextFreePictureName makes it free, either by stepping the
 * counter round its ring or by adding "-01", "-02"... The counter passes by reference and advances
 * once per counter-stamped name built, so callers keep it between saves. counterAfterSavedFiles
 * finds where the counter resumes, from names already in the save folders.
 */
#include "core/PictureSavingNames.h"

#include "core/DateFormat.h"
#include "core/SaveModes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>

QString counterText(qint64 counter)
{
    // qAbs on the widened qint64 keeps the sign out of the padding: -5 gives "-00005", 42 gives
    // "00042", and six or more digits stay as they are.
    const QString digits = QString::number(qAbs(counter)).rightJustified(5, '0');
    return counter < 0 ? "-" + digits : digits;
}

QString nameDateText(const QString& pattern, const QDateTime& now)
{
    const QString used = pattern.isEmpty() ? QString(kDefaultDatePattern) : pattern;
    QString text = formatDateTime(now, used);
    text.replace('/', '-');
    text.replace(':', '-');
    return text;
}

QString nameTimeText(const QDateTime& now) { return formatDateTime(now, kNameTimePattern); }

QString nameDateTimeStamp(const QString& pattern, const QDateTime& now)
{
    return nameDateText(pattern, now) + "_" + nameTimeText(now);
}

QString fileNameStamp(const SettingsModel& s, bool counterNamed, int32_t& counter, const QDateTime& now)
{
    if (!counterNamed)
        return nameDateTimeStamp(s.DateFormat, now);
    // The stamp takes the value before the advance, so with counter 41 the name ends in "00041"
    // and the caller's counter becomes 42.
    const QString stamp = counterText(counter);
    counter = advanceCounter(counter, s.MaxSaveLimit);
    return stamp;
}

int32_t advanceCounter(int32_t counter, int32_t maxSaveLimit)
{
    // A limit below 1 cannot come from a repaired settings file; it would divide by zero.
    const qint64 limit = maxSaveLimit >= 1 ? maxSaveLimit : kDefaultMaxSaveLimit;
    // Widening to qint64 keeps counter + 1 from overflowing at INT32_MAX, and the modulo keeps
    // results in 0..limit-1; with limit 99999, the value 99998 wraps to 0.
    return static_cast<int32_t>((qint64(counter) + 1) % limit);
}

QString pictureFolder(const SettingsModel& s, const QString& callerFolder)
{
    if (!callerFolder.isEmpty())
        return callerFolder;
    switch (s.SaveMode) {
    case kModeAutoSave: return s.AutoSavePath;
    case kModeMotionSave: return s.MotionPicsPath;
    default: return s.PicturePath;
    }
}

QString pictureExtension(const SettingsModel& s)
{
    return s.SaveBitmapType != kSaveAsJpeg ? QStringLiteral(".bmp") : QStringLiteral(".jpg");
}

bool nameInUse(const QString& path)
{
    const QFileInfo info(path);
    // QFileInfo::exists follows links and is false for a link that points nowhere, so isSymLink is
    // tested too and a dangling link still blocks the name.
    return info.exists() || info.isSymLink();
}

PictureName nextPictureName(const SettingsModel& s, const QString& folder, int32_t& counter,
                            const QDateTime& now)
{
    const int option = s.SaveFileNameOptions;
    const bool counterNamed = option >= kNameCounter;
    const QString stamp = fileNameStamp(s, counterNamed, counter, now);
    const QString ext = pictureExtension(s);
    PictureName name;
    // Burst names carry a counter stamp but are made free by a suffix, not by trying further
    // counter values.
    name.numbered = counterNamed && option != kNameBurst;  // as nextFreePictureName decides
    switch (option) {
    case kNameDateTime:
    case kNameCounter:
        name.path = folder + "/" + s.DefaultFilename + stamp + ext;
        break;
    case kNameBurst:
        name.path = folder + "/Burst" + nameDateTimeStamp(s.DateFormat, now) + "_frame" + stamp + ext;
        break;
    // kNameDeviceDateTime and any unlisted value land here; an unlisted value of 4 or more still
    // gets the counter stamp, e.g. "Cam1Pic00042.jpg".
    default:
        name.path = folder + "/" + s.DefaultFilename + QString::number(s.CaptureDevice) + "Pic" +
                    stamp + ext;
        break;
    }
    return name;
}

QString firstFreeCounterName(int32_t& counter, int32_t maxSaveLimit, const std::function<QString(int32_t&)>& build,
                             const NameTaken& taken)
{
    const int32_t ring = maxSaveLimit >= 1 ? maxSaveLimit : kDefaultMaxSaveLimit;
    const int32_t start = counter;
    for (int32_t tried = 0; tried < ring; ++tried) {
        // build advances counter as a side effect, so each round tests a new value. With counter
        // 5, where 00005 is taken and 00006 is free, the result ends in 00006 and counter is left
        // at 7.
        const QString name = build(counter);
        if (!taken(name))
            return name;
    }
    // Restoring start undoes the full lap of advances, so a failed search leaves the counter where
    // it began.
    counter = start;
    return {};
}

QString nextFreePictureName(const SettingsModel& s, const QString& folder, int32_t& counter, const QDateTime& now,
                            const NameTaken& taken)
{
    const bool numbered = s.SaveFileNameOptions >= kNameCounter && s.SaveFileNameOptions != kNameBurst;
    if (!numbered)
        return firstFreePath(nextPictureName(s, folder, counter, now).path, taken);
    return firstFreeCounterName(
        counter, s.MaxSaveLimit, [&](int32_t& c) { return nextPictureName(s, folder, c, now).path; }, taken);
}

QString firstFreePath(const QString& path, const NameTaken& taken)
{
    if (!taken(path))
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString ext = suffix.isEmpty() ? QString() : "." + suffix;
    // The suffix is what follows the last dot of the file name, so "/p/Cam08.15.30.jpg" gives the
    // first candidate "/p/Cam08.15.30-01.jpg"; a name without a dot gets "-01" at its end.
    const QString base = path.left(path.size() - ext.size());
    for (int n = 1;; ++n) {
        const QString candidate = base + "-" + QString::number(n).rightJustified(2, '0') + ext;
        if (!taken(candidate))
            return candidate;
    }
}

int32_t counterAfterHighestSaved(const QStringList& fileNames, const QString& defaultFilename, int32_t maxSaveLimit)
{
    // Group 1 captures the final run of five or more digits, and the optional
    // device-number-and-Pic/Video part lets snapshot and video names count. For DefaultFilename
    // "Cam", "cam1Pic00041.JPG" matches, since case is ignored, and yields 41.
    const QRegularExpression counterName(
        QStringLiteral("^%1(?:\\d+(?:Pic|Video))?(\\d{5,})\\.(?:jpg|bmp|avi)$")
            .arg(QRegularExpression::escape(defaultFilename)),
        QRegularExpression::CaseInsensitiveOption);
    qint64 highest = -1;
    for (const QString& fileName : fileNames) {
        const QRegularExpressionMatch m = counterName.match(fileName);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qint64 counter = m.captured(1).toLongLong(&ok);
        // toLongLong fails on digit runs too long for qint64, and values above INT32_MAX cannot be
        // a counter, so both are passed over.
        if (ok && counter <= INT32_MAX)
            highest = std::max(highest, counter);
    }
    // highest stays -1 when nothing matched, giving 0; a highest of 41 gives 42, and limit - 1
    // wraps to 0.
    return highest >= 0 ? advanceCounter(static_cast<int32_t>(highest), maxSaveLimit) : 0;
}

QStringList namesInSaveFolders(const SettingsModel& s)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& folder : {s.PicturePath, s.AutoSavePath, s.MotionPicsPath, s.VideoPath, s.MotionRecordingPath}) {
        if (folder.isEmpty())
            continue;
        // canonicalFilePath resolves links and is empty for a folder that does not exist, so
        // missing folders are skipped and two settings naming one folder read it once.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen.insert(canonical);
        const QDir dir(canonical);
        // Every kind of entry: a pipe or a link at a counter name holds its number too.
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& entry : entries)
            if (entry.startsWith(s.DefaultFilename))
                names.append(entry);
    }
    return names;
}

int32_t counterAfterSavedFiles(const SettingsModel& s)
{
    return counterAfterHighestSaved(namesInSaveFolders(s), s.DefaultFilename, s.MaxSaveLimit);
}

bool counterToBeFoundAgain(const SettingsModel& before, const SettingsModel& after)
{
    if (after.FileCounter != before.FileCounter)
        return false;
    return before.PicturePath != after.PicturePath || before.AutoSavePath != after.AutoSavePath ||
           before.MotionPicsPath != after.MotionPicsPath || before.VideoPath != after.VideoPath ||
           before.MotionRecordingPath != after.MotionRecordingPath || before.DefaultFilename != after.DefaultFilename ||
           before.SaveFileNameOptions != after.SaveFileNameOptions || before.MaxSaveLimit != after.MaxSaveLimit;
}
