#include "platform/files/InstanceLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock()
{
    release();
}

namespace {
constexpr int kMostCopies = 99;
}

QString InstanceLock::lockFileName(const QString& programFolder, int copyNumber)
{
    return programFolder + (copyNumber <= 1 ? QStringLiteral("/.tolvex.lock")
                                            : QStringLiteral("/.tolvex%1.lock").arg(copyNumber));
}

bool InstanceLock::acquire(const QString& programFolder)
{
    release();
    return take(lockFileName(programFolder)) != Taking::HeldByAnother;
}

int InstanceLock::acquireCopyNumber(const QString& programFolder)
{
    release();
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        switch (take(lockFileName(programFolder, copy))) {
        case Taking::Taken: return copy;
        case Taking::NoLock: return copy == 1 ? 1 : kMostCopies + 1;
        case Taking::HeldByAnother: break;
        }
    }
    return kMostCopies + 1;
}

InstanceLock::Taking InstanceLock::take(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A copy that ends removes the file while it still holds the lock: a lock taken
    // on a file that is no longer in the folder is taken again on the new one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return Taking::NoLock;  // no lock can be made here: the folder counts as free
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Taking::HeldByAnother : Taking::NoLock;
        }
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::stat(name.constData(), &named) == 0 && opened.st_ino == named.st_ino
            && opened.st_dev == named.st_dev) {
            fd_ = fd;
            path_ = path;
            return Taking::Taken;
        }
        ::close(fd);
    }
    return Taking::NoLock;
}

bool InstanceLock::held() const
{
    return fd_ >= 0;
}

void InstanceLock::release()
{
    if (fd_ < 0)
        return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace platform
