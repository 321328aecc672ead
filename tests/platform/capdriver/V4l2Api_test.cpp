#include "platform/capdriver/V4l2Api.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

// The program does not link libv4l2: the library is opened when a camera is first
// opened, and every function the program calls is found in it.
TEST(V4l2Api, OpensTheLibraryAndFindsEveryFunction)
{
    const platform::Result loaded = v4l2::load();
    ASSERT_TRUE(loaded) << loaded.reason.toStdString();
#define TOLVEX_EXPECT_FOUND(name) EXPECT_NE(v4l2::fn().name, nullptr) << #name;
    TOLVEX_V4L2_FUNCTIONS(TOLVEX_EXPECT_FOUND)
#undef TOLVEX_EXPECT_FOUND
    errno = 0;
    EXPECT_EQ(v4l2::fn().v4l2_open("/nonexistent/video0", O_RDWR), -1);
    EXPECT_EQ(errno, ENOENT);
}
