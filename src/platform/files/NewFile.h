#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace platform {

// A file descriptor owned once: closed with its owner.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// True when anything at all has this name: a file, a folder, a pipe, a device, or a
// symbolic link (also one that points nowhere).
bool nameTaken(const QString& path);

// Creates `path` as a new, empty regular file open for writing. What already has the
// name (a file, a link, a pipe, a device) is never opened nor changed: the creation
// fails with code kErrorFileExists. The open never waits.
Result createNewFile(const QString& path, UniqueFd& fd);

// Removes a file this program made with createNewFile, when `path` still names the
// file `fd` holds: a file another program put at the name meanwhile stays.
Result removeOwnNewFile(const QString& path, const UniqueFd& fd);

// Writes a complete new file at `path` and never replaces anything: the content goes
// to a hidden temporary name in the same folder and takes the name only when every
// byte reached the disk and the name is still free, so no copy of this program and
// no other program can lose a file to it and no reader sees half a file. A taken
// name fails with code kErrorFileExists and is left as it is (a caller that numbers
// its names tries the next one); any other failure leaves no file behind. Failures
// are logged here. `write` puts the whole content into the device and says whether
// every write went through.
Result writeNewFile(const QString& path, const std::function<bool(QIODevice&)>& write);
Result writeNewFile(const QString& path, const QByteArray& bytes);

}  // namespace platform
