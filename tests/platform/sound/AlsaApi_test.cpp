#include "platform/sound/AlsaApi.h"

#include <gtest/gtest.h>

#include <cerrno>

// The program does not link libasound: the library is opened when a sound is first
// played or recorded, and every function the program calls is found in it.
TEST(AlsaApi, OpensTheLibraryAndFindsEveryFunction)
{
    const platform::Result loaded = alsa::load();
    ASSERT_TRUE(loaded) << loaded.reason.toStdString();
#define TOLVEX_EXPECT_FOUND(name) EXPECT_NE(alsa::fn().name, nullptr) << #name;
    TOLVEX_ALSA_FUNCTIONS(TOLVEX_EXPECT_FOUND)
#undef TOLVEX_EXPECT_FOUND
    EXPECT_EQ(alsa::reason(-ENOENT), "No such file or directory");
}
