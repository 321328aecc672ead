/*
 * Builds, compares and stores capture-size lists as arrays of 16 "WxH@bits" entries: the standard
 * list, the list from a device's reported sizes, and the per-device cache. The cache is kept as
 * text records, each a name line followed by a sizes line of fields split by ";". The file also
 * parses entries back and turns them into chooser items. It works out the colour depth and bit
 * count sent for a choice, and decides whether the main window grows to a new capture size.
 */
#include "capture/CaptureSizes.h"

#include "capture/CaptureLog.h"
#include "platform/files/SaveFile.h"
#include "platform/files/SmallFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The bit depth written into every entry built here.
constexpr int kStandardBits = 24;
constexpr const char* kLineEnd = "\r\n";
// Lines this short carry no device name or sizes and are passed over.
constexpr int kShortestCacheLine = 2;

// The number at the start of text, as far as it goes; 0 when there is none.
int leadingNumber(const QString& text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    // Stops at the first non-digit: "480abc" gives 480, "x12" gives 0.
    return digits == 0 ? 0 : text.left(digits).toInt();
}

QStringList storedCacheLines(const QByteArray& cacheText)
{
    // Splits on CR LF, CR or LF alike, so a file with any of these line ends reads the same.
    static const QRegularExpression lineEnd("\r\n|\r|\n");
    QStringList stored;
    for (const QString& line : QString::fromUtf8(cacheText).split(lineEnd)) {
        // Lines of two characters or fewer, such as the blank one after the last line end, are
        // dropped before counting, so only the first kMaxCacheLines longer lines are kept.
        if (line.size() <= kShortestCacheLine)
            continue;
        if (stored.size() == kMaxCacheLines)
            break;
        stored.append(line);
    }
    return stored;
}

}  // namespace

ResolutionArray standardResolutions()
{
    ResolutionArray entries;
    const QSize standard[] = {{160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480}};
    // Only entries 0..4 are filled; entries 5..15 stay empty strings.
    for (int i = 0; i < kFirstProbedEntry; ++i)
        entries[i] = resolutionEntry(standard[i], kStandardBits);
    return entries;
}

ResolutionArray resolutionsOf(const QList<QSize>& reported)
{
    ResolutionArray entries;
    // Keeps the last kMaxListedSizes reported sizes: of 20 sizes, mid(5) keeps sizes 5..19.
    const QList<QSize> kept = reported.mid(std::max<qsizetype>(0, reported.size() - kMaxListedSizes));
    // Entries start at 1 and entry 0 stays empty, the way a cache record reads back with its
    // leading ";".
    for (int i = 0; i < int(kept.size()); ++i)
        entries[1 + i] = resolutionEntry(kept[i], kStandardBits);
    return entries;
}

QList<QSize> sizesOf(const ResolutionArray& entries)
{
    QList<QSize> sizes;
    for (const QString& entry : entries) {
        // Empty entries are skipped, so two arrays with gaps in different places still give equal
        // lists when their sizes match in order.
        if (entry.isEmpty())
            continue;
        const ResolutionEntry parsed = parseResolutionEntry(entry);
        sizes.append(QSize(parsed.width, parsed.height));
    }
    return sizes;
}

bool cachedSizesCurrent(const CachedSizes& cached, const QList<QSize>& reported)
{
    // An empty report accepts any record. Both sides go through sizesOf, so only widths and
    // heights are compared, in order, and not the bits or the entry positions.
    return reported.isEmpty() || sizesOf(cached.entries) == sizesOf(resolutionsOf(reported));
}

QString resolutionEntry(QSize size, int bits)
{
    return QStringLiteral("%1x%2@%3").arg(size.width()).arg(size.height()).arg(bits);
}

SizeCheckPlan planSizeCheck(int howToCheckDriver, bool resolutionsChecked)
{
    SizeCheckPlan plan;
    plan.skip = howToCheckDriver == kProbeNever;
    // The cache is read only while the resolutions are not yet checked, but in cache mode a
    // probe's record is always written.
    plan.readCache = howToCheckDriver == kProbeByCache && !resolutionsChecked;
    plan.writeCache = howToCheckDriver == kProbeByCache;
    return plan;
}

std::optional<CachedSizes> findCachedSizes(const QByteArray& cacheText, const QString& deviceName)
{
    const QStringList lines = storedCacheLines(cacheText);
    std::optional<CachedSizes> found;
    // A name on the last stored line has no sizes line after it and is not a record.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != deviceName)
            continue;
        const QStringList fields = lines[i + 1].split(';');
        CachedSizes sizes;
        // Fields past the 16th are dropped from entries but still counted in fieldCount.
        for (qsizetype k = 0; k < fields.size() && k < qsizetype(sizes.entries.size()); ++k)
            sizes.entries[k] = fields[k];
        sizes.fieldCount = int(fields.size());
        // A later match overwrites an earlier one, so the last record of the device is the one
        // returned.
        found = sizes;
    }
    return found;
}

QByteArray formatCacheRecord(const QString& deviceName, const ResolutionArray& entries)
{
    QByteArray record = deviceName.toUtf8() + kLineEnd;
    for (const QString& entry : entries)
        if (entry.size() >= 2)
            record += ';' + entry.toUtf8();
    return record + kLineEnd;
}

platform::Result appendCacheRecord(const QString& path, const QString& deviceName, const ResolutionArray& entries)
{
    const platform::SmallFileRead old = platform::readSmallFile(path);
    if (!old.result.ok && !old.missing) {
        // Writing anyway would drop the records that could not be read.
        qCWarning(lcCapture).noquote() << "capture-size cache not extended:" << old.result.reason;
        return old.result;
    }
    // A record starts on a line of its own, also after a last line without its end.
    QByteArray text = old.bytes;
    if (!text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r'))
        text += kLineEnd;
    return platform::writeFileSafely(path, text + formatCacheRecord(deviceName, entries));
}

ResolutionEntry parseResolutionEntry(const QString& entry)
{
    ResolutionEntry parsed;
    // Without an "x", width, height and bits all stay 0.
    const qsizetype x = entry.indexOf('x');
    if (x < 0)
        return parsed;
    parsed.width = leadingNumber(entry.left(x));
    // "@" is searched for only after the "x": "640x480@24" has x at 3 and "@" at 7, giving height
    // "480" from mid(4, 3) and bits "24".
    const qsizetype at = entry.indexOf('@', x + 1);
    // An entry without "@" has its height up to the end.
    parsed.height = leadingNumber(at < 0 ? entry.mid(x + 1) : entry.mid(x + 1, at - x - 1));
    parsed.bits = at < 0 ? 0 : leadingNumber(entry.mid(at + 1));
    return parsed;
}

QString resolutionText(const QString& entry)
{
    // section gives the whole entry when it has no "@".
    return entry.section('@', 0, 0);
}

QList<ResolutionItem> resolutionItems(const ResolutionArray& entries)
{
    QList<ResolutionItem> items;
    for (int i = 0; i < int(entries.size()); ++i)
        if (!entries[i].isEmpty())
            items.append({resolutionText(entries[i]), i});
    return items;
}

int preselectedItem(const QList<ResolutionItem>& items, QSize frameSize)
{
    const QString current = QStringLiteral("%1x%2").arg(frameSize.width()).arg(frameSize.height());
    int selected = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].text == current)
            selected = i;
    return selected;
}

quint16 bitCountFor(int32_t selectedColorDepth)
{
    // Values below I420, such as Auto (0), give 24 bits; I420 gives 32 and YUY2 16; 3 and more are
    // sent as their own bit count, so 8 gives 8.
    if (selectedColorDepth < kDepthI420)
        return kStandardBits;
    if (selectedColorDepth == kDepthI420)
        return 32;
    if (selectedColorDepth == kDepthYuy2)
        return 16;
    return quint16(selectedColorDepth);
}

ChosenFormat chosenFormat(const QString& entry, int32_t selectedColorDepth)
{
    const ResolutionEntry parsed = parseResolutionEntry(entry);
    ChosenFormat f;
    f.colorDepth = selectedColorDepth;
    // With Auto, an entry with "@" supplies its bits: "320x240@16" sets colorDepth 16 and so
    // bitCount 16. An entry without "@" keeps Auto and bitCount 24.
    if (f.colorDepth == kDepthAuto && entry.contains('@'))
        f.colorDepth = parsed.bits;
    f.size = QSize(parsed.width, parsed.height);
    f.bitCount = bitCountFor(f.colorDepth);
    return f;
}

QString refusedFormatTitle(const ChosenFormat& f)
{
    return QStringLiteral("Invallid Videoformat: %1x%2@%3").arg(f.size.width()).arg(f.size.height()).arg(f.bitCount);
}

WindowFit fitWindowToCapture(QSize capture, QSize video, int panelWidth, int bottomHeight, int allowanceX,
                             int allowanceY)
{
    WindowFit fit;
    // Only the width decides: a capture 800 wide grows a window showing a 640-wide picture,
    // whatever the heights.
    fit.grow = capture.width() > video.width();
    if (fit.grow)
        fit.outerPixels = QSize(panelWidth + capture.width() + allowanceX, bottomHeight + capture.height() + allowanceY);
    return fit;
}
