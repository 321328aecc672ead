#include "platform/files/NewFile.h"

#include "platform/base/SystemReason.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FilesLog.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Every new file is made with these: never follow a link, never wait on a pipe or a
// device, never open what is there already.
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the user's umask

bool diskFull(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

QString errnoText(int error)
{
    return diskFull(error) ? QStringLiteral("disk full (%1)").arg(systemReason(error)) : systemReason(error);
}

Result failure(const QString& path, int error)
{
    const QString reason = QStringLiteral("cannot write %1: %2").arg(path, errnoText(error));
    // A taken name is a normal step for a caller that numbers its names.
    if (error != EEXIST)
        qCWarning(lcFiles).noquote() << reason;
    return Result::failure(reason, fileErrorNumber(error));
}

// A hidden name beside the file, unused at the moment it is made: the file's own
// name when that fits the folder's name limit, a short one otherwise.
QString temporaryName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString suffix =
        QStringLiteral(".%1").arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QChar('0'));
    QString name = "." + info.fileName() + suffix;
    if (QFile::encodeName(name).size() > NAME_MAX)
        name = QStringLiteral(".tolvex-new") + suffix;
    return folder + "/" + name;
}

// Opens a new temporary file beside `path`; the fd is invalid on failure and errno says why.
UniqueFd openTemporary(const QString& path, QString& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(path);
        UniqueFd fd(::open(QFile::encodeName(temporary).constData(), kNewFileFlags, kNewFileMode));
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    return UniqueFd();
}

// Writes through `write` into fd and brings every byte to the disk; errno of a failure.
int writeAll(int fd, const std::function<bool(QIODevice&)>& write)
{
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return errno != 0 ? errno : EIO;
    errno = 0;
    const bool written = write(file) && file.flush();
    if (!written)
        return errno != 0 ? errno : EIO;
    file.close();
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// Copies the finished temporary into the new file at `to`, for a file system that
// neither renames without replacing nor links.
int copyInto(int from, int to)
{
    if (::lseek(from, 0, SEEK_SET) != 0)
        return errno;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return errno;
            done += put;
        }
    }
    return ::fdatasync(to) == 0 ? 0 : errno;
}

// Gives the finished temporary the name `path` when that is free; errno of a failure
// (EEXIST: the name is taken). The temporary is gone afterwards either way.
int publish(const QString& temporary, int temporaryFd, const QString& path)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    int error = 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // No rename without replacing here: a hard link refuses a taken name as well.
        error = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
        if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
            // Nor links: the content is copied into a file made exclusively.
            UniqueFd target;
            const Result made = createNewFile(path, target);
            error = made ? copyInto(temporaryFd, target.get()) : (made.code == kErrorFileExists ? EEXIST : EIO);
            if (made && error != 0)
                removeOwnNewFile(path, target);
        }
    }
    ::unlink(from.constData());
    return error;
}

}  // namespace

void UniqueFd::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

bool nameTaken(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 || errno != ENOENT;
}

Result createNewFile(const QString& path, UniqueFd& fd)
{
    fd.reset(::open(QFile::encodeName(path).constData(), kNewFileFlags, kNewFileMode));
    return fd.valid() ? Result::success() : failure(path, errno);
}

Result removeOwnNewFile(const QString& path, const UniqueFd& fd)
{
    struct stat own {
    }, named{};
    const QByteArray name = QFile::encodeName(path);
    if (!fd.valid() || ::fstat(fd.get(), &own) != 0 || ::lstat(name.constData(), &named) != 0)
        return Result::failure(QStringLiteral("%1 is not this program's new file").arg(path));
    if (own.st_dev != named.st_dev || own.st_ino != named.st_ino)
        return Result::failure(QStringLiteral("%1 is another file now; it stays").arg(path));
    if (::unlink(name.constData()) != 0)
        return Result::failure(QStringLiteral("cannot remove %1: %2").arg(path, systemReason(errno)));
    return Result::success();
}

Result writeNewFile(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // A taken name is refused before any work, and again at the end, when the
    // finished file takes it only if it is still free.
    if (nameTaken(path))
        return failure(path, EEXIST);
    QString temporary;
    UniqueFd fd = openTemporary(path, temporary);
    if (!fd.valid())
        return failure(path, errno);
    const int written = writeAll(fd.get(), write);
    if (written != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
        return failure(path, written);
    }
    const int published = publish(temporary, fd.get(), path);
    return published == 0 ? Result::success() : failure(path, published);
}

Result writeNewFile(const QString& path, const QByteArray& bytes)
{
    return writeNewFile(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

}  // namespace platform
