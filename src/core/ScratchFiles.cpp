/*
 * Gives each running copy its own scratch file names by putting the copy number before the
 * extension.
 */
#include "core/ScratchFiles.h"

QString scratchFileFor(const QString& path, int copyNumber)
{
    if (copyNumber <= 1)
        return path;
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    qsizetype dot = path.lastIndexOf(u'.');
    // A dot in a folder name is not an extension either: "/a.b/temp" with copy 2 gives
    // "/a.b/temp2".
    if (dot <= nameStart)  // no extension (a leading dot is part of the name)
        dot = path.size();
    return path.left(dot) + QString::number(copyNumber) + path.mid(dot);
}

QString scratchFileIn(const QString& programFolder, const char* name, int copyNumber)
{
    return scratchFileFor(programFolder + u'/' + QLatin1String(name), copyNumber);
}
