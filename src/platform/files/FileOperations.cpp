/*
 * Deletes, renames and sets aside files through POSIX calls on the path's local encoding, turning
 * errno into a Result with the system's message and a fixed file error number. keepAsBad builds on
 * renameFile, so a set-aside file never lands on another file's name.
 */
#include "platform/files/FileOperations.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The text is the name, a colon and strerror's message, e.g. "a.ini: No such file or directory"
// with code 53 for ENOENT.
Result errnoFailure(const QString& what, int errnoValue)
{
    return Result::failure(what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errnoValue)),
                           fileErrorNumber(errnoValue));
}

}  // namespace

int fileErrorNumber(int errnoValue)
{
    // EBUSY and ETXTBSY count as permission errors; any other unlisted errno, EACCES included,
    // gives 75.
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR: return kErrorFileNotFound;
    case EEXIST: return kErrorFileExists;
    case EBUSY:
    case ETXTBSY: return kErrorPermission;
    default: return kErrorFileAccess;
    }
}

Result removeFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return errnoFailure(path, errno);
    // lstat looks at a link itself, so a link to a folder is unlinked while a real folder is
    // refused with EISDIR.
    if (S_ISDIR(info.st_mode))
        return errnoFailure(path, EISDIR);
    if (::unlink(name.constData()) != 0)
        return errnoFailure(path, errno);
    return Result::success();
}

Result renameFile(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Result::success();
    // EINVAL or ENOSYS means the no-replace flag is unsupported; any other error, EEXIST included,
    // ends here.
    if (errno != EINVAL && errno != ENOSYS)
        return errnoFailure(from, errno);
    // A file system without the no-replace rename: a hard link refuses an existing
    // name just as well, then the old name goes.
    if (::link(source.constData(), target.constData()) != 0)
        return errnoFailure(from, errno);
    if (::unlink(source.constData()) != 0)
        return errnoFailure(from, errno);
    return Result::success();
}

Result keepAsBad(const QString& path)
{
    const QString kept = path + ".bad";
    const QByteArray target = QFile::encodeName(kept);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errnoFailure(path, errno);
    if (!S_ISREG(st.st_mode))
        return Result::failure(path + QStringLiteral(" is not a regular file (a folder, a link, a pipe, a device or "
                                                     "a socket)"),
                               kErrorFileAccess);
    // An earlier ".bad" that is not a folder is removed so the no-replace rename can take its
    // name.
    if (::lstat(target.constData(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(target.constData()) != 0)
        return errnoFailure(kept, errno);
    if (const Result moved = renameFile(path, kept); !moved)
        return moved;
    return Result::success();
}

}  // namespace platform
