/*
 * Checks driverNames and GetCapDriverName against a CaptureSystem that has only the synthetic
 * driver enabled. The fixture's devices sets the driver variables and then builds a new
 * CaptureSystem, so each count takes effect through that construction; the variables stay set for
 * the process. driverNames returns one name per device and calls an optional yield once after
 * each. GetCapDriverName names only the device a window is connected to.
 */
#include "platform/capdriver/DriverNames.h"
#include "platform/capdriver/CaptureSystem.h"
#include "platform/capdriver/CaptureTypes.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using platform::capdriver::CaptureSystem;
using platform::capdriver::driverNames;
using platform::capdriver::GetCapDriverName;

namespace {

struct DriverNamesTest : ::testing::Test {
    std::unique_ptr<CaptureSystem> capture;

    // Each call replaces the previous CaptureSystem with one built from the variables just set.
    void devices(const QByteArray& count)
    {
        qputenv("TOLVEX_CAPTURE_DRIVERS", "synthetic");
        qputenv("TOLVEX_SYNTH_DEVICES", count);
        qputenv("TOLVEX_SYNTH_CONNECT_FAIL", "0");
        capture = std::make_unique<CaptureSystem>();
    }
};

}  // namespace

TEST_F(DriverNamesTest, TheNamesByDriverIndexWithOneYieldAfterEachDriver)
{
    const struct {
        const char* count;
        QStringList names;
    } cases[] = {
        {"0", {}},
        {"1", {"Tolvex Test Pattern"}},
        {"2", {"Tolvex Test Pattern", "Tolvex Test Pattern 2"}},
    };
    for (const auto& c : cases) {
        devices(c.count);
        int yields = 0;
        // The yield counter must equal the number of names, so zero devices means zero yields. The
        // call without a yield must return the same list.
        EXPECT_EQ(driverNames(*capture, [&] { ++yields; }), c.names) << c.count;
        EXPECT_EQ(yields, c.names.size()) << c.count;
        EXPECT_EQ(driverNames(*capture), c.names) << c.count << ": without a yield";
    }
}

// The window gets a name only while connected: empty before connecting, empty for the non-window
// handle 0, and empty after disconnecting. Connecting to index 1 gives the second device's name.
TEST_F(DriverNamesTest, DriverNameOfAConnectedWindowOnly)
{
    devices("2");
    QWidget parent;
    const auto handle = capture->capCreateCaptureWindowA("VykTolvex", 0, 0, 0, 352, 288, &parent, 0);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(GetCapDriverName(*capture, handle), "");
    ASSERT_TRUE(capture->capDriverConnect(handle, 1));
    EXPECT_EQ(GetCapDriverName(*capture, handle), "Tolvex Test Pattern 2");
    EXPECT_EQ(GetCapDriverName(*capture, 0), "");
    capture->capDriverDisconnect(handle);
    EXPECT_EQ(GetCapDriverName(*capture, handle), "");
}
