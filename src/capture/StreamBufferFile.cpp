/*
 * Decides which file the stream-file pump may use as its buffer and refuses any file there that is
 * not a bitmap of the pump's form. chooseBufferFile tries the setting's file, then the default one
 * in the program folder, both named per running copy. StreamBufferFiles::choose keeps that choice
 * until the setting or program folder changes. markWritten records each file written, and
 * removeWritten deletes only those that still pass isBufferBitmap.
 */
#include "capture/StreamBufferFile.h"

#include "core/ScratchFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// The 14-byte file header plus the 40-byte info header; the check reads nothing beyond these.
constexpr qint64 kHeadersSize = 54;
constexpr quint32 kInfoHeaderSize = 40;
constexpr quint16 kBitsPerPixel = 24;

template <typename T>
T at(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

// Nothing there (the pump makes it), or a bitmap the pump wrote before.
bool usable(const QString& path)
{
    const QFileInfo info(path);
    // A dangling link does not exist but is a link, so it goes to isBufferBitmap, which refuses
    // links.
    if (!info.exists() && !info.isSymLink())
        return true;
    return isBufferBitmap(path);
}

}  // namespace

bool isBufferBitmap(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() < kHeadersSize)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kHeadersSize);
    // The size field at 2 must equal the file size, the info header size at 14 must be 40, bits
    // per pixel at 28 must be 24, and compression at 30 must be 0.
    return head.size() == kHeadersSize && head.startsWith("BM") && at<quint32>(head, 2) == info.size()
           && at<quint32>(head, 14) == kInfoHeaderSize && at<quint16>(head, 28) == kBitsPerPixel
           && at<quint32>(head, 30) == 0;
}

BufferFileChoice chooseBufferFile(const QString& settingAsStored, const QString& appPath, int copyNumber)
{
    const QString fallback = scratchFileIn(appPath, kDefaultBufferFileName, copyNumber);
    const QString setting = settingAsStored.isEmpty() ? QString() : scratchFileFor(settingAsStored, copyNumber);
    // An empty setting uses the default file only when it is usable; otherwise there is no file
    // and no warning.
    if (setting.isEmpty())
        return {usable(fallback) ? fallback : QString(), {}, {}};
    if (usable(setting))
        return {setting, {}, {}};
    const QString passedOver =
        QStringLiteral("the stream buffer file %1 exists and is not a buffer bitmap of this program").arg(setting);
    // When the setting names the default file itself, that file was already refused, so it is not
    // tried twice.
    if (setting != fallback && usable(fallback))
        return {fallback, passedOver + QStringLiteral("; using %1 instead").arg(fallback),
                QStringLiteral("Stream buffer: using %1").arg(kDefaultBufferFileName)};
    return {QString(), passedOver + QStringLiteral("; no buffer file is used"), {}};
}

const BufferFileChoice& StreamBufferFiles::choose(const QString& setting, const QString& appPath, bool& isNew,
                                                  int copyNumber)
{
    // copyNumber is not compared, so a change in it alone keeps the old choice.
    isNew = !chosen_ || setting != setting_ || appPath != appPath_;
    if (isNew) {
        chosen_ = true;
        setting_ = setting;
        appPath_ = appPath;
        choice_ = chooseBufferFile(setting, appPath, copyNumber);
    }
    return choice_;
}

void StreamBufferFiles::markWritten(const QString& path)
{
    if (!written_.contains(path))
        written_.append(path);
}

void StreamBufferFiles::removeWritten()
{
    // A written file since replaced by something else fails the check and is left in place.
    for (const QString& path : written_)
        if (isBufferBitmap(path))
            QFile::remove(path);
    written_.clear();
}
