#pragma once

#include "core/SettingsModel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Values of SaveFileNameOptions. Any other value names like kNameDeviceDateTime,
// and every value from kNameCounter up stamps with the counter instead of the time.
enum PictureNaming : int {
    kNameDeviceDateTime = 0,  // <Filename><DeviceNr>Pic<Date>_<Time>
    kNameDateTime = 1,        // <Filename><Date>_<Time>
    kNameCounter = 2,         // <Filename><Counter>
    kNameBurst = 3,           // Burst<Date>_<Time>_frame<Counter>, only while a burst runs
};

// MaxSaveLimit's repaired value, used when the setting holds no usable limit.
inline constexpr int32_t kDefaultMaxSaveLimit = 99999;

// The counter with at least five digits: 42 -> "00042", 123456 -> "123456".
QString counterText(qint64 counter);

// The date part of a name in the user's pattern (the default one when empty).
// A "/" or ":" the pattern produces becomes "-", so a name never turns into a path.
QString nameDateText(const QString& pattern, const QDateTime& now);
// The time part of a name, "08.15.30".
QString nameTimeText(const QDateTime& now);
// "<date>_<time>", e.g. "26-12-09_08.15.30".
QString nameDateTimeStamp(const QString& pattern, const QDateTime& now);

// The stamp of a picture or video name: the counter text, after which counter
// advances, or "<date>_<time>". One formatter for every file the program names.
QString fileNameStamp(const SettingsModel& s, bool counterNamed, int32_t& counter, const QDateTime& now);

// The counter after one counter-named file: it wraps to 0 at maxSaveLimit.
int32_t advanceCounter(int32_t counter, int32_t maxSaveLimit);

// The folder a picture goes to: the caller's folder when given, else by SaveMode
// (1 AutoSavePath, 2 MotionPicsPath, every other mode PicturePath).
QString pictureFolder(const SettingsModel& s, const QString& callerFolder);

// ".bmp" when SaveBitmapType is nonzero, else ".jpg".
QString pictureExtension(const SettingsModel& s);

// Says whether anything (a file, a folder, a pipe, a link, also one that points
// nowhere) has a name. The program's new files never take such a name.
using NameTaken = std::function<bool(const QString& path)>;
bool nameInUse(const QString& path);

struct PictureName {
    QString path;
    // A counter name: when it is taken, the next counter value is tried. Any other
    // name is made free by a "-01", "-02"... before the extension.
    bool numbered = false;
};

// The name of the next picture in `folder` under SaveFileNameOptions, whether or not
// it is free. A counter name advances `counter` (the name carries the value before
// the advance).
PictureName nextPictureName(const SettingsModel& s, const QString& folder, int32_t& counter,
                            const QDateTime& now);

// The first free name of a ring of counter names: `build` makes the name of the
// counter's value and advances the counter; a name that `taken` reports in use is
// passed over, so a run never replaces a file, its own from an earlier round of the
// ring included. When a whole ring (maxSaveLimit names) is taken the result is
// empty and the counter is as it was.
QString firstFreeCounterName(int32_t& counter, int32_t maxSaveLimit, const std::function<QString(int32_t&)>& build,
                             const NameTaken& taken);

// The next picture name that is free: nextPictureName, with a taken counter name
// passed over (firstFreeCounterName) and any other name made free (firstFreePath).
// Empty when every name of the counter's ring is taken.
QString nextFreePictureName(const SettingsModel& s, const QString& folder, int32_t& counter, const QDateTime& now,
                            const NameTaken& taken = nameInUse);

// The counter a run starts with, and the one Setup sets again when a folder or the
// naming changed: the value after the highest counter number in use among
// `fileNames` (pictures and videos share the counter, and every folder the counter
// serves counts), 0 when there is none; it wraps at maxSaveLimit. When a file was
// edited or a folder changed, the numbers in use still say where the count stands.
// A counter name is DefaultFilename, optionally a device number and "Pic" or
// "Video", then at least five digits, then ".jpg", ".bmp" or ".avi".
int32_t counterAfterHighestSaved(const QStringList& fileNames, const QString& defaultFilename, int32_t maxSaveLimit);

// The names of the files in the folders pictures and videos are saved into
// (snapshots, auto-save, motion pictures, videos and motion recordings) that start
// with DefaultFilename; each folder is read once.
QStringList namesInSaveFolders(const SettingsModel& s);

// counterAfterHighestSaved over the save folders of `s`.
int32_t counterAfterSavedFiles(const SettingsModel& s);

// Whether the counter must be found again after the setup dialog's OK: a folder the
// counter serves, the file name, the naming option or the limit changed, and the
// user left the counter's own box as it was (a number the user typed stands).
bool counterToBeFoundAgain(const SettingsModel& before, const SettingsModel& after);

// `path` when no file has that name, else the first free one of "<base>-01<ext>",
// "<base>-02<ext>", ...
QString firstFreePath(const QString& path, const NameTaken& taken = nameInUse);
