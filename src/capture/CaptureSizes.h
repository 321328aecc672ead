#pragma once

#include "platform/base/Result.h"
#include "core/SettingsModel.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The capture sizes of the connected device: the list the size chooser offers, the
// probe of the sizes a driver accepts, and the per-device cache of what a probe found.

using ResolutionArray = std::array<QString, 16>;

// The name of the cache file in the program folder.
inline constexpr const char* kDevicesDatabaseFile = "/DevicesDatabase.log";
// Entries 5.. take the probed sizes; the five below are the standard sizes.
inline constexpr int kFirstProbedEntry = 5;
// Lines of the cache file kept for the look-up; records further down are not found.
inline constexpr int kMaxCacheLines = 51;

// The five standard sizes in entries 0..4, the rest empty: the list before any
// device's sizes are known.
ResolutionArray standardResolutions();
// Sizes a list holds at most: entries 1..15, entry 0 empty, the way a cache record
// reads back.
inline constexpr int kMaxListedSizes = 15;
// The list of the sizes a device reports ("640x480@24"), in its order; of more sizes
// than fit, the largest (the list is smallest first).
ResolutionArray resolutionsOf(const QList<QSize>& reported);
// The sizes the entries name, in entry order.
QList<QSize> sizesOf(const ResolutionArray& entries);
// "1280x720@24".
QString resolutionEntry(QSize size, int bits);

// What a "Video Size" size check does in each HowToCheckDriver mode.
struct SizeCheckPlan {
    bool skip = false;        // nothing to do: the count is 0 and the sizes count as known
    bool readCache = false;   // look the device up in the cache first
    bool writeCache = false;  // a probe that found sizes appends its record
};
SizeCheckPlan planSizeCheck(int howToCheckDriver, bool resolutionsChecked);

// A device's record found in the cache: the fields of its sizes line (the first
// one empty, as the line starts with ";"), at most 16 of them, and their number.
struct CachedSizes {
    ResolutionArray entries;
    int fieldCount = 0;
};
// The last record of the device in the cache text; none when it is not there.
std::optional<CachedSizes> findCachedSizes(const QByteArray& cacheText, const QString& deviceName);
// True when a record found in the cache lists exactly the sizes the device reports
// now, or when the device reports none. A record of other sizes (from a probe of
// fixed sizes by an older version, or of another camera of the same name) is not
// used: the device is asked again and its new record is appended.
bool cachedSizesCurrent(const CachedSizes& cached, const QList<QSize>& reported);
// The record of a device: its name line and its sizes line, each ended by CR LF.
QByteArray formatCacheRecord(const QString& deviceName, const ResolutionArray& entries);
// Appends a record to the cache file through the safe writer: the old records stay
// as they were, also when the write fails.
platform::Result appendCacheRecord(const QString& path, const QString& deviceName, const ResolutionArray& entries);

// An entry "WxH@bits" read back; bits 0 when the entry has no "@".
struct ResolutionEntry {
    int width = 0;
    int height = 0;
    int bits = 0;
};
ResolutionEntry parseResolutionEntry(const QString& entry);
// The text an entry shows in the chooser: the part before "@".
QString resolutionText(const QString& entry);

// The chooser's items: the non-empty entries in order, each with its index.
struct ResolutionItem {
    QString text;
    int entryIndex = 0;
};
QList<ResolutionItem> resolutionItems(const ResolutionArray& entries);
// The item showing the current frame size, the last such one; -1 when none does.
int preselectedItem(const QList<ResolutionItem>& items, QSize frameSize);

// SelectedColorDepth: 0 "Auto", 1 "I420", 2 "YUY2", or 3 and more a bit depth.
enum ColorDepthChoice : int32_t { kDepthAuto = 0, kDepthI420 = 1, kDepthYuy2 = 2 };
// The bit count sent for a colour-depth choice.
quint16 bitCountFor(int32_t selectedColorDepth);

// The format to send for the chosen entry: an "Auto" depth takes the entry's bits.
struct ChosenFormat {
    QSize size;
    quint16 bitCount = 24;
    int32_t colorDepth = 0;  // the choice after "Auto" took the entry's bits
};
ChosenFormat chosenFormat(const QString& entry, int32_t selectedColorDepth);
// The refusal box's title: "Invallid Videoformat: 1280x720@24".
QString refusedFormatTitle(const ChosenFormat& f);
inline constexpr const char* kRefusedFormatText = "Invalid resolution or color depth selected for this device.";

// The main window's size after a capture-size change, when fit/stretch is off.
struct WindowFit {
    bool grow = false;     // larger than the standard picture: fit the window to it
    QSize outerPixels;     // grow: the window size
    // not grow: the picture returns to the standard size and the window to its minimum
};
WindowFit fitWindowToCapture(QSize capture, QSize video, int panelWidth, int bottomHeight, int allowanceX,
                             int allowanceY);
