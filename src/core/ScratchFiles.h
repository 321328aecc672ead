#pragma once

#include <QString>

// The program's scratch files in its folder: the picture handed to an outside
// program ("temp.bmp"), the picture handed to the print window
// ("tempbufprint1.bmp") and the stream buffer file ("cap$$$.tmp" unless set). Each
// running copy of a program folder has its own: the first copy uses the names as
// they are; copy n (n >= 2, running beside it) puts n before the extension
// ("temp2.bmp", "tempbufprint12.bmp", "cap$$$2.tmp"), so no copy reads, overwrites
// or deletes another copy's file.
inline constexpr char kHandOffFileName[] = "temp.bmp";
inline constexpr char kPrintHandOffFileName[] = "tempbufprint1.bmp";

// The name of path (a bare name or a path) for the running copy copyNumber; only
// the last part of the path changes.
QString scratchFileFor(const QString& path, int copyNumber);

// The scratch file `name` of the program folder for the running copy.
QString scratchFileIn(const QString& programFolder, const char* name, int copyNumber);
