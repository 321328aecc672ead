/*
 * Finds the program folder from $TOLVEX_HOME, or else from the executable's location, working on
 * the raw file-system bytes. findProgramFolder resolves the bytes and passes them to
 * programFolderProblem. Only names that pass are decoded, cleaned and stripped of a trailing
 * slash.
 */
#include "platform/files/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <climits>
#include <unistd.h>

namespace platform {

namespace {

// The executable's folder as the file system names it.
QByteArray executableFolderBytes()
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target);
    // readlink writes no terminating zero; a length filling the whole buffer may be cut short, so
    // Qt's folder is used instead.
    if (length <= 0 || size_t(length) >= sizeof target)
        return QFile::encodeName(QCoreApplication::applicationDirPath());
    QByteArray path(target, length);
    const qsizetype slash = path.lastIndexOf('/');
    // A slash at the start (e.g. "/tolvex") or none at all gives the root.
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Shows the bytes of a name that cannot be text: printable ASCII as it is, every
// other byte as \xNN.
QString shownBytes(const QByteArray& bytes)
{
    QString shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so every backslash in the shown text begins an escape.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            shown += QChar(byte);
        else
            shown += QStringLiteral("\\x%1").arg(byte, 2, 16, QChar('0'));
    }
    return shown;
}

}  // namespace

QString programFolderProblem(const QByteArray& folderBytes)
{
    if (!folderBytes.startsWith('/'))
        return QStringLiteral("the program folder \"%1\" is not a full path").arg(shownBytes(folderBytes));
    // Bytes that do not decode and re-encode to the same bytes are rejected; files named from them
    // would land elsewhere.
    if (QFile::encodeName(QFile::decodeName(folderBytes)) != folderBytes)
        return QStringLiteral("the name of the program folder \"%1\" is not valid text in this system's "
                              "encoding (UTF-8)")
            .arg(shownBytes(folderBytes));
    for (const char c : folderBytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return QStringLiteral("the name of the program folder \"%1\" holds a line break or another "
                                  "control character")
                .arg(shownBytes(folderBytes));
    }
    return {};
}

ProgramFolder findProgramFolder()
{
    QByteArray bytes = qgetenv("TOLVEX_HOME");
    if (bytes.isEmpty())
        bytes = executableFolderBytes();
    else if (!bytes.startsWith('/'))
        bytes = QFile::encodeName(QDir::currentPath()) + '/' + bytes;
    ProgramFolder folder;
    folder.problem = programFolderProblem(bytes);
    if (!folder.problem.isEmpty())
        return folder;
    folder.path = QDir::cleanPath(QFile::decodeName(bytes));
    // cleanPath keeps "/" for the root; chopping it leaves empty text.
    if (folder.path.endsWith('/'))
        folder.path.chop(1);
    return folder;
}

QString programFolder()
{
    return findProgramFolder().path;
}

QString commandLine()
{
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program's own name.
    if (!args.isEmpty())
        args.removeFirst();
    return args.join(' ');
}

}  // namespace platform
