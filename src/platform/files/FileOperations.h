#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace platform {

// Error numbers of file operations. The windows show them in their titles and
// messages, so each number is fixed (53 is "file not found" wherever it appears).
inline constexpr int kErrorFileNotFound = 53;
inline constexpr int kErrorFileExists = 58;
inline constexpr int kErrorPermission = 70;
inline constexpr int kErrorFileAccess = 75;

// The error number for an errno value.
int fileErrorNumber(int errnoValue);

// Deletes one file outright (no waste basket). A folder is never deleted.
Result removeFile(const QString& path);
// Renames a file; an existing file at the new name is never replaced (code 58).
Result renameFile(const QString& from, const QString& to);

// Moves a file that the program is about to rebuild with its defaults (a broken
// settings file) out of the way as "<path>.bad", so what the user had survives the
// rebuild. Only a regular file moves (a link, folder, pipe or device stays where it
// is, and the rebuild's write refuses it); the ".bad" of an earlier rebuild gives
// way to it, unless that is a folder.
Result keepAsBad(const QString& path);

}  // namespace platform
