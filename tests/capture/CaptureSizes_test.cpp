/*
 * Checks the capture-size helpers: turning the sizes a device reports into a fixed array of
 * entries, writing and reading the per-device cache records in DevicesDatabase.log, choosing per
 * probe mode whether to read or write that cache, and turning a chosen entry into a format,
 * chooser items and a window size. The cases show the layout these helpers share. Slot 0 of a
 * device's list stays empty and its sizes fill slots 1 to 15. A record's sizes line starts with
 * ';', so its first field is empty too. The append tests write into a Sandbox's program folder.
 */
#include "Sandbox.h"
#include "capture/CaptureSizes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Joins every slot with '|', empty ones included, so the count of bars shows the array's length:
// 15 bars mean 16 slots.
QString joined(const ResolutionArray& entries)
{
    QStringList all;
    for (const QString& e : entries)
        all << e;
    return all.join('|');
}

}  // namespace

TEST(CaptureSizes, TheListHoldsTheSizesTheDeviceReports)
{
    // The fixed list fills slots 0 to 4 and leaves the other eleven empty.
    EXPECT_EQ(joined(standardResolutions()),
              "160x120@24|176x144@24|320x240@24|352x288@24|640x480@24|||||||||||");
    // Eighteen ascending sizes, 100x50 up to 1800x900, three more than the fifteen slots after
    // slot 0 can hold.
    QList<QSize> many;
    for (int i = 1; i <= 18; ++i)
        many << QSize(100 * i, 50 * i);
    struct Case {
        const char* what;
        QList<QSize> reported;
        QString entries;
    };
    // In each result slot 0 stays empty; with eighteen sizes the three smallest are dropped and
    // slots 1 to 15 take 400x200 to 1800x900 in order.
    const Case cases[] = {
        {"none", {}, "|||||||||||||||"},
        {"a camera's own sizes, in its order",
         {{640, 480}, {800, 600}, {1280, 720}, {1920, 1080}},
         "|640x480@24|800x600@24|1280x720@24|1920x1080@24" + QString(11, '|')},
        {"more than fit: the largest", many,
         "|400x200@24|500x250@24|600x300@24|700x350@24|800x400@24|900x450@24|1000x500@24|1100x550@24|"
         "1200x600@24|1300x650@24|1400x700@24|1500x750@24|1600x800@24|1700x850@24|1800x900@24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ResolutionArray entries = resolutionsOf(c.reported);
        EXPECT_EQ(joined(entries), c.entries);
        if (c.reported.isEmpty())
            continue;  // nothing is cached then
        // What the list shows comes back from its cache record unchanged.
        const auto cached = findCachedSizes(formatCacheRecord("Cam A", entries), "Cam A");
        ASSERT_TRUE(cached.has_value());
        EXPECT_EQ(joined(cached->entries), c.entries);
        // The round trip must also count as current against the very sizes that built it.
        EXPECT_TRUE(cachedSizesCurrent(*cached, c.reported));
    }
}

TEST(CaptureSizes, ACachedRecordCountsOnlyWhenItListsWhatTheDeviceReports)
{
    const QList<QSize> camera{{640, 480}, {800, 600}, {1280, 720}, {1920, 1080}};
    struct Case {
        const char* what;
        QByteArray record;
        QList<QSize> reported;
        bool current;
    };
    // A record is current only when it lists exactly the reported sizes: the extra sizes of a
    // fixed-size probe fail, and so does one size short. An empty report accepts any record, so
    // that record is kept.
    const Case cases[] = {
        {"the same sizes", ";640x480@24;800x600@24;1280x720@24;1920x1080@24", camera, true},
        {"a fixed-size probe's record of an older version",
         ";160x120@24;176x144@24;320x240@24;352x288@24;640x480@24;800x600@24;1280x720@24", camera, false},
        {"a size missing", ";640x480@24;800x600@24;1280x720@24", camera, false},
        {"a device that reports nothing keeps its record", ";160x120@24;640x480@24", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is wrapped into a name line and a sizes line, each ended by CR LF, the shape
        // formatCacheRecord writes.
        const auto cached = findCachedSizes("Cam A\r\n" + c.record + "\r\n", "Cam A");
        ASSERT_TRUE(cached.has_value());
        EXPECT_EQ(cachedSizesCurrent(*cached, c.reported), c.current);
    }
}

TEST(CaptureSizes, PlanPerMode)
{
    struct Case {
        int mode;
        bool checked;
        bool skip, readCache, writeCache;
    };
    // By cache: a plain run reads and writes the cache, a checked one only rewrites it. Always
    // probes without the cache either way, and Never skips the check whatever checked says.
    const Case cases[] = {
        {kProbeByCache, false, false, true, true},  {kProbeByCache, true, false, false, true},
        {kProbeAlways, false, false, false, false}, {kProbeAlways, true, false, false, false},
        {kProbeNever, false, true, false, false},   {kProbeNever, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " checked " << c.checked);
        const SizeCheckPlan plan = planSizeCheck(c.mode, c.checked);
        EXPECT_EQ(plan.skip, c.skip);
        EXPECT_EQ(plan.readCache, c.readCache);
        EXPECT_EQ(plan.writeCache, c.writeCache);
    }
}

TEST(CaptureSizes, RecordIsTheNameLineThenTheSizesLine)
{
    ResolutionArray entries = standardResolutions();
    entries[5] = "1280x720@24";
    entries[7] = "x";  // shorter than two characters: left out
    // Empty slots and the one-character entry are dropped, and each kept entry is preceded by ';',
    // so the sizes line starts with one.
    EXPECT_EQ(formatCacheRecord("Tolvex Test Pattern", entries),
              "Tolvex Test Pattern\r\n;160x120@24;176x144@24;320x240@24;352x288@24;640x480@24;1280x720@24\r\n");
}

TEST(CaptureSizes, CacheLookUp)
{
    const QByteArray twoDevices = "Cam A\r\n;160x120@24;800x600@24\r\nCam B\r\n;320x240@24\r\n";
    struct Case {
        const char* what;
        QByteArray text;
        QString device;
        int fields;  // -1: not found
        QString entries;
    };
    // fieldCount counts every ';'-separated field, the empty one before the first ';' included, so
    // ';160x120@24;800x600@24' gives 3. Names match whole lines with case, the last matching
    // record counts, an empty line between name and sizes is passed over, and a bare LF also ends
    // a line.
    const Case cases[] = {
        {"first of two", twoDevices, "Cam A", 3, "|160x120@24|800x600@24|||||||||||||"},
        {"second of two", twoDevices, "Cam B", 2, "|320x240@24||||||||||||||"},
        {"unknown device", twoDevices, "Cam C", -1, {}},
        {"case matters", twoDevices, "cam a", -1, {}},
        {"whole line only", twoDevices, "Cam", -1, {}},
        {"later record wins", "Cam A\r\n;1x1@24\r\nCam A\r\n;2x2@24;3x3@24\r\n", "Cam A", 3,
         "|2x2@24|3x3@24|||||||||||||"},
        {"short lines dropped", "\r\nAB\r\nCam A\r\n\r\n;9x9@24\r\n", "Cam A", 2, "|9x9@24||||||||||||||"},
        {"bare line ends", "Cam A\n;4x4@24\n", "Cam A", 2, "|4x4@24||||||||||||||"},
        {"name without sizes line", "Cam A\r\n", "Cam A", -1, {}},
        {"more than sixteen fields", "Cam A\r\n" + QByteArray(";1x1@24").repeated(20) + "\r\n", "Cam A", 21,
         "|" + QStringList(15, "1x1@24").join('|')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = findCachedSizes(c.text, c.device);
        ASSERT_EQ(found.has_value(), c.fields >= 0);
        if (!found)
            continue;
        EXPECT_EQ(found->fieldCount, c.fields);
        // With 21 fields the entries still hold only 16 slots: the empty first field and fifteen
        // sizes.
        EXPECT_EQ(joined(found->entries), c.entries);
    }
}

TEST(CaptureSizes, RecordsBeyondTheFiftyFirstLineAreNotFound)
{
    QByteArray text;
    for (int i = 0; i < 25; ++i)
        text += QByteArray("Device ") + QByteArray::number(i) + "\r\n;1x1@24\r\n";
    text += "Late\r\n;2x2@24\r\n";  // its name is line 51, its sizes line 52
    EXPECT_TRUE(findCachedSizes(text, "Device 24").has_value());
    EXPECT_FALSE(findCachedSizes(text, "Late").has_value());
}

TEST(CaptureSizes, AppendKeepsEarlierRecords)
{
    Sandbox box;
    const QString path = box.programFolder() + "/DevicesDatabase.log";
    QDir().mkpath(box.programFolder());
    ResolutionArray entries = standardResolutions();
    // Slot 5 of the array becomes field 6 of the record, because the sizes line begins with an
    // empty field; hence entries[6] below.
    entries[5] = "800x600@24";
    ASSERT_TRUE(appendCacheRecord(path, "Cam A", entries).ok);
    entries[5] = "1280x720@24";
    ASSERT_TRUE(appendCacheRecord(path, "Cam B", entries).ok);
    const QByteArray text = box.readFile("DevicesDatabase.log");
    // Two records of two lines each give four CR LF pairs, none lost or doubled.
    EXPECT_EQ(text.count("\r\n"), 4);
    EXPECT_EQ(findCachedSizes(text, "Cam A")->entries[6], "800x600@24");
    EXPECT_EQ(findCachedSizes(text, "Cam B")->entries[6], "1280x720@24");
}

TEST(CaptureSizes, AppendStartsOnANewLineAfterALastLineWithoutItsEnd)
{
    Sandbox box;
    const QString path = box.programFolder() + "/DevicesDatabase.log";
    QDir().mkpath(box.programFolder());
    // The earlier record lacks its final CR LF, so an append must first end that line.
    box.writeFile("DevicesDatabase.log", "Other Cam\r\n;160x120@24;176x144@24;320x240@24");
    ResolutionArray entries = standardResolutions();
    entries[5] = "800x600@24";
    ASSERT_TRUE(appendCacheRecord(path, "Tolvex Test Pattern", entries).ok);
    const QByteArray text = box.readFile("DevicesDatabase.log");
    EXPECT_FALSE(text.contains("@24Tolvex")) << text.constData();
    const auto mine = findCachedSizes(text, "Tolvex Test Pattern");
    ASSERT_TRUE(mine.has_value()) << text.constData();
    EXPECT_EQ(mine->entries[6], "800x600@24");
    const auto other = findCachedSizes(text, "Other Cam");
    ASSERT_TRUE(other.has_value());
    // The unfinished sizes line still reads in full: the empty field plus three sizes.
    EXPECT_EQ(other->fieldCount, 4);
    EXPECT_EQ(other->entries[3], "320x240@24");
}

TEST(CaptureSizes, AppendLeavesAnUnreadableCacheAlone)
{
    Sandbox box;
    const QString path = box.programFolder() + "/DevicesDatabase.log";
    QDir().mkpath(path);  // a folder where the file should be
    // Opening the path fails, so the append reports ok as false and the folder in its place stays.
    EXPECT_FALSE(appendCacheRecord(path, "Cam A", standardResolutions()).ok);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(CaptureSizes, EntriesParse)
{
    struct Case {
        QString entry;
        int width, height, bits;
    };
    // Entries read as WIDTHxHEIGHT@BITS; a missing part reads as 0, and text that is no entry
    // gives all zeros.
    const Case cases[] = {
        {"1280x720@24", 1280, 720, 24}, {"640x480", 640, 480, 0},  {"320x240@16", 320, 240, 16},
        {"", 0, 0, 0},                  {"garbage", 0, 0, 0},      {"800x@24", 800, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        const ResolutionEntry e = parseResolutionEntry(c.entry);
        EXPECT_EQ(e.width, c.width);
        EXPECT_EQ(e.height, c.height);
        EXPECT_EQ(e.bits, c.bits);
    }
}

TEST(CaptureSizes, ChosenFormatAndItsBitCount)
{
    struct Case {
        QString entry;
        int32_t depth;
        QSize size;
        quint16 bits;
        int32_t depthAfter;
    };
    // With kDepthAuto the entry's own bit count is used and becomes the colour depth; an entry
    // without one falls back to 24 bits but leaves the depth on auto. YUY2 and I420 force 16 and
    // 32 bits and keep their depth, and an explicit 32 is used as given.
    const Case cases[] = {
        {"640x480@24", kDepthAuto, {640, 480}, 24, 24}, {"640x480@24", kDepthYuy2, {640, 480}, 16, kDepthYuy2},
        {"640x480@24", kDepthI420, {640, 480}, 32, kDepthI420}, {"640x480", kDepthAuto, {640, 480}, 24, kDepthAuto},
        {"1280x720@16", kDepthAuto, {1280, 720}, 16, 16},       {"1280x720@24", 32, {1280, 720}, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        const ChosenFormat f = chosenFormat(c.entry, c.depth);
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(f.bitCount, c.bits);
        EXPECT_EQ(f.colorDepth, c.depthAfter);
    }
    // Depth 0 yields a refused format, and its title names the entry.
    EXPECT_EQ(refusedFormatTitle(chosenFormat("1280x720@24", 0)), "Invallid Videoformat: 1280x720@24");
}

TEST(CaptureSizes, ChooserItemsAndPreselection)
{
    ResolutionArray entries;
    entries[1] = "160x120@24";
    entries[2] = "640x480@24";
    entries[4] = "1280x720";
    entries[6] = "640x480@16";
    // Only filled slots become items, in slot order; each shows its size without the bit count and
    // keeps its slot in entryIndex.
    const QList<ResolutionItem> items = resolutionItems(entries);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].text, "160x120");
    EXPECT_EQ(items[0].entryIndex, 1);
    EXPECT_EQ(items[2].text, "1280x720");
    EXPECT_EQ(items[2].entryIndex, 4);
    // Both 640x480 entries match, and item 3 from slot 6 wins over item 1 from slot 2.
    EXPECT_EQ(preselectedItem(items, {640, 480}), 3) << "the last matching entry";
    EXPECT_EQ(preselectedItem(items, {1280, 720}), 2);
    EXPECT_EQ(preselectedItem(items, {40, 480}), -1) << "a size inside another is no match";
}

TEST(CaptureSizes, WindowFit)
{
    // The outer size puts 96 and 22 beside the capture width and 52 and 48 around its height. It
    // grows only for a capture larger than the current 352x288, not for a smaller or equal one.
    const WindowFit wide = fitWindowToCapture({1280, 720}, {352, 288}, 96, 52, 22, 48);
    EXPECT_TRUE(wide.grow);
    EXPECT_EQ(wide.outerPixels, QSize(96 + 1280 + 22, 52 + 720 + 48));
    EXPECT_FALSE(fitWindowToCapture({320, 240}, {352, 288}, 96, 52, 22, 48).grow);
    EXPECT_FALSE(fitWindowToCapture({352, 288}, {352, 288}, 96, 52, 22, 48).grow);
}
