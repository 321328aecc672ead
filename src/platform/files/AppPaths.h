#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The program folder as the start-up finds it: its name, or why the program cannot
// work there.
struct ProgramFolder {
    QString path;     // never with a trailing separator (the root folder is empty text)
    QString problem;  // empty when the folder can be used
};

// Why a folder named by these file-system bytes cannot be the program folder, or
// empty text. Every file the program writes is named from this folder: a name that
// does not read back as the same bytes (not valid in the file-system encoding)
// would put them in another place, and a line break or other control character
// cannot stand in the settings file's lines.
QString programFolderProblem(const QByteArray& folderBytes);

// $TOLVEX_HOME when set, else the folder of the executable, from their bytes.
ProgramFolder findProgramFolder();

// findProgramFolder's path.
QString programFolder();

// The command line the start-up reads its switches from: the arguments after the
// program name, joined by single blanks.
QString commandLine();

}  // namespace platform
