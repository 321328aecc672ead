/*
 * Checks the capture configuration parsers, parseScene for synthetic scene text and parseSizes for
 * size lists, and CaptureConfig::fromEnvironment, which reads environment variables into a
 * CaptureConfig. Each environment test holds a ScopedEnv, so the variables it sets apply only
 * within that test. fromEnvironment keeps a default for any value it cannot use and reports each
 * fallback, either into a notes list it is given or as one line on standard error. Table rows name
 * their input through SCOPED_TRACE or a streamed message, so a failing row can be found.
 */
#include "CaptureTestSupport.h"

#include "platform/capdriver/CaptureConfig.h"

using namespace captest;

namespace {

// One table row: the scene text, whether it parses, and the fields expected when it does. The last
// four fields are ignored for refused rows.
struct SceneCase {
    const char* text;
    bool valid;
    SyntheticScene::Kind kind;
    std::optional<QRgb> colour;
    qint64 atMs;
    qint64 forMs;
};

}  // namespace

// Event times are given in seconds and read as milliseconds ("at=1.25" gives 1250, "for=0.5" gives
// 500), and the keys may come in either order. Other forms leave the event fields at 10000 and
// 5000. Colour digits are read in either case. The parser refuses empty text, unknown names, a
// colour that is not six hex digits, an event without for, a negative or non-numeric value, and an
// unknown key.
TEST(CaptureConfigTest, ReadsEveryFormOfSceneAndRefusesTheRest)
{
    using K = SyntheticScene::Kind;
    const SceneCase cases[] = {
        {"bars", true, K::Bars, std::nullopt, 10000, 5000},
        {"still", true, K::Still, std::nullopt, 10000, 5000},
        {"still:FF8000", true, K::Still, qRgb(0xFF, 0x80, 0x00), 10000, 5000},
        {"still:00ff7f", true, K::Still, qRgb(0x00, 0xFF, 0x7F), 10000, 5000},
        {"event:at=5,for=2", true, K::Event, std::nullopt, 5000, 2000},
        {"event:for=0.5,at=1.25", true, K::Event, std::nullopt, 1250, 500},
        {"", false, K::Bars, std::nullopt, 0, 0},
        {"Bars!", false, K::Bars, std::nullopt, 0, 0},
        {"still:FF80", false, K::Bars, std::nullopt, 0, 0},
        {"still:GG8000", false, K::Bars, std::nullopt, 0, 0},
        {"event:at=5", false, K::Bars, std::nullopt, 0, 0},
        {"event:at=5,for=-1", false, K::Bars, std::nullopt, 0, 0},
        {"event:at=x,for=2", false, K::Bars, std::nullopt, 0, 0},
        {"event:at=5,for=2,by=3", false, K::Bars, std::nullopt, 0, 0},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto scene = parseScene(c.text);
        // ASSERT rather than EXPECT, so that an unexpected empty result is never dereferenced
        // below.
        ASSERT_EQ(scene.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(scene->kind, c.kind);
        EXPECT_EQ(scene->stillColour, c.colour);
        EXPECT_EQ(scene->eventAtMs, c.atMs);
        EXPECT_EQ(scene->eventForMs, c.forMs);
    }
}

TEST(CaptureConfigTest, ReadsTheStepsSceneAndRefusesBrokenOnes)
{
    // "every=2" sets both stepEveryMs and stepAtMs to 2000, so with no at the first step comes
    // after one interval. by is six hex digits read as a colour.
    const auto steps = parseScene("steps:every=2,by=000302,count=12");
    ASSERT_TRUE(steps.has_value());
    EXPECT_EQ(steps->kind, SyntheticScene::Kind::Steps);
    EXPECT_EQ(steps->stepEveryMs, 2000);
    EXPECT_EQ(steps->stepAtMs, 2000);
    EXPECT_EQ(steps->stepBy, qRgb(0x00, 0x03, 0x02));
    EXPECT_EQ(steps->stepCount, 12);
    // With at given it overrides the first step (6000), and without count stepCount stays 0.
    const auto endless = parseScene("steps:by=100000,every=0.5,at=6");
    ASSERT_TRUE(endless.has_value());
    EXPECT_EQ(endless->stepEveryMs, 500);
    EXPECT_EQ(endless->stepAtMs, 6000);
    EXPECT_EQ(endless->stepCount, 0);
    // The parser refuses: no keys, a missing every or by, every of zero, a four-digit by, a
    // negative or non-numeric count, a negative at, a for key (which only event takes), and a key
    // without a value.
    for (const char* broken : {"steps:", "steps:every=2", "steps:by=000302", "steps:every=0,by=000302",
                               "steps:every=2,by=0302", "steps:every=2,by=000302,count=-1",
                               "steps:every=2,by=000302,count=x", "steps:every=2,by=000302,at=-1", "steps:every=2,by=000302,for=1",
                               "steps:every=2,by"})
        EXPECT_FALSE(parseScene(broken).has_value()) << broken;
}

TEST(CaptureConfigTest, ReadsSizeListsAndRefusesBrokenOnes)
{
    // Either x or X separates width and height, spaces around items are dropped, and a repeated
    // size is kept once.
    EXPECT_EQ(parseSizes("640x480,1280x720"), (QList<QSize>{{640, 480}, {1280, 720}}));
    EXPECT_EQ(parseSizes(" 320X240 , 320x240 "), (QList<QSize>{{320, 240}}));
    // The parser refuses empty text, a lone comma, a missing height, any bad item even after a
    // good one, a zero or negative width, and the oversized 99999x1.
    for (const char* broken : {"", ",", "640x", "640x480,abc", "0x480", "-640x480", "99999x1"})
        EXPECT_FALSE(parseSizes(broken).has_value()) << broken;
}

TEST(CaptureConfigTest, DefaultsWhenNothingIsSet)
{
    // An empty ScopedEnv with no variables set gives the defaults: all drivers, one device, the
    // default scene, seven sizes, 640x480, no connect failures and no trace.
    ScopedEnv env;
    const CaptureConfig c = CaptureConfig::fromEnvironment();
    EXPECT_EQ(c.drivers, CaptureConfig::Drivers::All);
    EXPECT_EQ(c.syntheticDevices, 1);
    EXPECT_EQ(c.scene, SyntheticScene{});
    EXPECT_EQ(c.syntheticSizes, (QList<QSize>{{160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480},
                                              {1280, 720}, {1920, 1080}}));
    EXPECT_EQ(c.syntheticFormat, QSize(640, 480));
    EXPECT_EQ(c.connectFailures, 0);
    EXPECT_FALSE(c.failAllConnects);
    EXPECT_TRUE(c.tracePath.isEmpty());
}

TEST(CaptureConfigTest, ReadsEveryVariable)
{
    ScopedEnv env;
    env.set("TOLVEX_CAPTURE_DRIVERS", "synthetic");
    env.set("TOLVEX_SYNTH_DEVICES", "3");
    env.set("TOLVEX_SYNTH_SCENE", "still:102030");
    env.set("TOLVEX_SYNTH_SIZES", "320x240,1280x720");
    env.set("TOLVEX_SYNTH_FORMAT", "1280x720");
    env.set("TOLVEX_SYNTH_CONNECT_FAIL", "2");
    env.set("TOLVEX_CAPTURE_TRACE", "/tmp/trace.log");
    const CaptureConfig c = CaptureConfig::fromEnvironment();
    EXPECT_EQ(c.drivers, CaptureConfig::Drivers::Synthetic);
    EXPECT_EQ(c.syntheticDevices, 3);
    // "still:102030" is read as the colour with red 0x10, green 0x20 and blue 0x30.
    EXPECT_EQ(c.scene.stillColour, qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(c.syntheticSizes, (QList<QSize>{{320, 240}, {1280, 720}}));
    EXPECT_EQ(c.syntheticFormat, QSize(1280, 720));
    EXPECT_EQ(c.connectFailures, 2);
    EXPECT_EQ(c.tracePath, "/tmp/trace.log");
}

TEST(CaptureConfigTest, UnreadableValuesKeepTheirDefaults)
{
    ScopedEnv env;
    env.set("TOLVEX_CAPTURE_DRIVERS", "dshow");
    env.set("TOLVEX_SYNTH_DEVICES", "many");
    env.set("TOLVEX_SYNTH_SCENE", "snow");
    env.set("TOLVEX_SYNTH_SIZES", "big");
    // -3 is a number but is still refused, so connectFailures keeps 0.
    env.set("TOLVEX_SYNTH_CONNECT_FAIL", "-3");
    const CaptureConfig c = CaptureConfig::fromEnvironment();
    EXPECT_EQ(c.drivers, CaptureConfig::Drivers::All);
    EXPECT_EQ(c.syntheticDevices, 1);
    EXPECT_EQ(c.scene, SyntheticScene{});
    EXPECT_EQ(c.syntheticSizes, CaptureConfig::defaultSyntheticSizes());
    EXPECT_EQ(c.connectFailures, 0);
}

// With sizes 320x240 and 1280x720 and no format set, the default 640x480 is not in the list, so
// the first listed size is used. An explicit 800x600 that is not listed falls back the same way.
TEST(CaptureConfigTest, FirstFormatTheDeviceWouldNotAcceptFallsBackToOneItDoes)
{
    ScopedEnv env;
    env.set("TOLVEX_SYNTH_SIZES", "320x240,1280x720");
    EXPECT_EQ(CaptureConfig::fromEnvironment().syntheticFormat, QSize(320, 240));
    env.set("TOLVEX_SYNTH_FORMAT", "800x600");
    EXPECT_EQ(CaptureConfig::fromEnvironment().syntheticFormat, QSize(320, 240));
}

// "all" switches on failAllConnects, and a device count of 25 is capped at 10.
TEST(CaptureConfigTest, ConnectFailAllAndDeviceCountCap)
{
    ScopedEnv env;
    env.set("TOLVEX_SYNTH_CONNECT_FAIL", "all");
    env.set("TOLVEX_SYNTH_DEVICES", "25");
    const CaptureConfig c = CaptureConfig::fromEnvironment();
    EXPECT_TRUE(c.failAllConnects);
    EXPECT_EQ(c.syntheticDevices, 10);
}

// Each value that cannot be used is named once, with the value used instead, so a
// typing error in a test set-up does not pass unnoticed.
TEST(CaptureConfigTest, EveryFallbackIsNamedOnStandardError)
{
    // The single variable a row sets, its value, and the exact note expected for it.
    struct Case {
        const char* name;
        const char* value;
        const char* note;
    };
    const Case cases[] = {
        {"TOLVEX_SYNTH_FORMAT", "0x0", "TOLVEX_SYNTH_FORMAT=\"0x0\" cannot be used; using 640x480"},
        {"TOLVEX_SYNTH_SCENE", "snow", "TOLVEX_SYNTH_SCENE=\"snow\" cannot be used; using bars"},
        {"TOLVEX_CAPTURE_DRIVERS", "dshow", "TOLVEX_CAPTURE_DRIVERS=\"dshow\" cannot be used; using all"},
        {"TOLVEX_SYNTH_SIZES", "0x0",
         "TOLVEX_SYNTH_SIZES=\"0x0\" cannot be used; using "
         "160x120,176x144,320x240,352x288,640x480,1280x720,1920x1080"},
        {"TOLVEX_SYNTH_DEVICES", "many", "TOLVEX_SYNTH_DEVICES=\"many\" cannot be used; using 1"},
        {"TOLVEX_SYNTH_DEVICES", "25", "TOLVEX_SYNTH_DEVICES=25 is above 10; using 10"},
        {"TOLVEX_SYNTH_CONNECT_FAIL", "-3", "TOLVEX_SYNTH_CONNECT_FAIL=\"-3\" cannot be used; using 0"},
        {"TOLVEX_AUDIO", "pulse", "TOLVEX_AUDIO=\"pulse\" cannot be used; using alsa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ScopedEnv for each row, so only that one variable is set and exactly one note
        // results.
        ScopedEnv env;
        env.set(c.name, c.value);
        QStringList notes;
        // The overload that takes notes collects the text. The one without notes writes the same
        // text plus a newline to standard error, which gtest captures below.
        CaptureConfig::fromEnvironment(notes);
        EXPECT_EQ(notes, QStringList{c.note});

        testing::internal::CaptureStderr();
        CaptureConfig::fromEnvironment();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.note) + "\n");
    }

    // A format that is a valid size but not in the size list gets its own note, naming the list
    // and the size used. A format that is in the list gives no note at all.
    ScopedEnv env;
    env.set("TOLVEX_SYNTH_SIZES", "320x240,1280x720");
    env.set("TOLVEX_SYNTH_FORMAT", "800x600");
    QStringList notes;
    CaptureConfig::fromEnvironment(notes);
    EXPECT_EQ(notes, QStringList{"TOLVEX_SYNTH_FORMAT=800x600 is not one of the sizes 320x240,1280x720; "
                                 "using 320x240"});
    env.set("TOLVEX_SYNTH_FORMAT", "1280x720");
    notes.clear();
    CaptureConfig::fromEnvironment(notes);
    EXPECT_TRUE(notes.isEmpty());
}
