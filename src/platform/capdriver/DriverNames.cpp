/*
 * Two helpers over the capture layer: one lists driver names by index until the first index that
 * reports nothing, the other copies a connected driver's name through a fixed NUL-filled buffer.
 */
#include "platform/capdriver/DriverNames.h"

#include "platform/capdriver/CaptureSystem.h"

#include <algorithm>

namespace platform::capdriver {

namespace {

constexpr int kDriverNameBuffer = 128;

}  // namespace

QStringList driverNames(CaptureSystem& capture, const std::function<void()>& yield)
{
    QStringList names;
    for (int i = 0; i < kMaxDrivers; ++i) {
        QString name, version;
        // Stops at the first failing index, so any driver after a gap is not listed.
        if (!capture.capGetDriverDescriptionA(i, name, version))
            break;
        names << name.trimmed();
        if (yield)
            yield();
    }
    return names;
}

QString GetCapDriverName(CaptureSystem& capture, CaptureHandle handle)
{
    // The buffer starts as all NULs, so when nothing is reported the text ends at position 0 and
    // comes back empty.
    QString buffer(kDriverNameBuffer, QChar(0));
    QString reported;
    if (capture.capDriverGetName(handle, reported, kDriverNameBuffer))
        buffer.replace(0, std::min<qsizetype>(reported.size(), kDriverNameBuffer), reported.left(kDriverNameBuffer));
    const qsizetype end = buffer.indexOf(QChar(0));
    return end < 0 ? QString() : buffer.left(end);
}

}  // namespace platform::capdriver
