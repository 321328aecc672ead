/*
 * Checks the synthetic capture device's scenes, chosen through TOLVEX_SYNTH_SCENE: a plain still
 * colour, a timed event that recolours the whole frame, colour steps that switch back and forth,
 * and moving bars when no scene is set. Each frame is read by setting the shared test clock and
 * then grabbing, so a frame is checked as a function of clock time. Reconnects and restarts show
 * that no hidden state replays or shifts a scene. Plain tests at the end pin the colour helpers
 * with worked values.
 */
#include "CaptureTestSupport.h"

#include "platform/capdriver/SceneRenderer.h"
#include "platform/capdriver/SyntheticDevice.h"

using namespace captest;

namespace {

class CaptureSceneTest : public CaptureTest {
protected:
    void SetUp() override { env.set("TOLVEX_CAPTURE_DRIVERS", "synthetic"); }

    // Sets the clock before grabbing, so the frame returned is the one rendered for that exact
    // time.
    QImage frameAt(CaptureHandle h, qint64 ms)
    {
        clock->set(ms);
        return grabbed(h);
    }
};

// True when no pixel of a is the same as in b.
bool differsEverywhere(const QImage& a, const QImage& b)
{
    // A size mismatch counts as differing, so a frame of another size passes without a pixel
    // comparison.
    if (a.size() != b.size())
        return true;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) == b.pixel(x, y))
                return false;
    return true;
}

}  // namespace

TEST_F(CaptureSceneTest, StillNeverMoves)
{
    env.set("TOLVEX_SYNTH_SCENE", "still");
    const CaptureHandle h = connectedWindow();
    const QImage first = frameAt(h, 0);
    // Both a millisecond later and an hour later still give the first frame.
    for (const qint64 ms : {1, 999, 60000, 3600000})
        EXPECT_EQ(frameAt(h, ms), first) << ms;
}

TEST_F(CaptureSceneTest, StillColourIsTheGivenOneAndEachDeviceHasItsOwn)
{
    env.set("TOLVEX_SYNTH_SCENE", "still:FF8000");
    env.set("TOLVEX_SYNTH_DEVICES", "3");
    QList<QRgb> colours;
    for (int i = 0; i < 3; ++i) {
        const QImage frame = grabbed(connectedWindow(i));
        const QRgb c = frame.pixel(0, 0);
        // Opposite corners must match, so the still scene fills the picture with one colour.
        EXPECT_EQ(frame.pixel(frame.width() - 1, frame.height() - 1), c) << "one plain picture";
        EXPECT_FALSE(colours.contains(c)) << i;
        colours << c;
    }
    // Only device 0 shows the colour given in the scene; the others only have to differ from it
    // and from each other.
    EXPECT_EQ(colours[0], qRgb(0xFF, 0x80, 0x00));
}

TEST_F(CaptureSceneTest, EventChangesTheWholeFrameOnlyWhileItLasts)
{
    env.set("TOLVEX_SYNTH_SCENE", "event:at=5,for=2");
    env.set("TOLVEX_SYNTH_FORMAT", "160x120");
    const CaptureHandle h = connectedWindow();
    const QImage before = frameAt(h, 0);
    // With at=5,for=2 the event covers 5000 up to 6999 ms: 4999 is just before it, 7000 is the
    // first calm frame again, and 90000 shows it does not repeat.
    for (const qint64 ms : {4999, 7000, 7001, 90000})
        EXPECT_EQ(frameAt(h, ms), before) << ms;
    const QImage during = frameAt(h, 5000);
    EXPECT_TRUE(differsEverywhere(during, before));
    EXPECT_EQ(frameAt(h, 6999), during);
}

TEST_F(CaptureSceneTest, StepsTurnThePictureToAndFroAndEndAfterTheirCount)
{
    // With at=2, every=2 and count=3, the changes fall at 2000 (on), 4000 (off) and 6000 (on).
    // After the third one the stepped colour stays, as the rows at 8000 and 60000 show.
    env.set("TOLVEX_SYNTH_SCENE", "steps:at=2,every=2,by=000302,count=3");
    env.set("TOLVEX_SYNTH_FORMAT", "160x120");
    const CaptureHandle h = connectedWindow();
    const QRgb still = frameAt(h, 0).pixel(0, 0);
    const QRgb stepped = qRgb(qRed(still), qGreen(still) + 3, qBlue(still) + 2);
    const struct {
        qint64 ms;
        QRgb colour;
    } rows[] = {{1999, still}, {2000, stepped}, {3999, stepped}, {4000, still},
                {6000, stepped}, {8000, stepped}, {60000, stepped}};
    for (const auto& r : rows) {
        const QImage frame = frameAt(h, r.ms);
        EXPECT_EQ(frame.pixel(0, 0), r.colour) << r.ms;
        EXPECT_EQ(frame.pixel(159, 119), r.colour) << r.ms;
    }
    // A channel is held at its end.
    EXPECT_EQ(steppedColour(qRgb(250, 10, 255), qRgb(10, 10, 1)), qRgb(255, 20, 255));
}

TEST_F(CaptureSceneTest, ReconnectNeverReplaysTheEvent)
{
    env.set("TOLVEX_SYNTH_SCENE", "event:at=5,for=2");
    const CaptureHandle h = connectedWindow();
    const QImage calm = frameAt(h, 1000);
    ASSERT_NE(frameAt(h, 6000), calm);
    // The reconnect happens at 8000, so 13000 is five seconds after it. A calm frame there shows
    // the event is not counted again from the new connection.
    clock->set(8000);
    ASSERT_TRUE(cap().capDriverDisconnect(h));
    ASSERT_TRUE(cap().capDriverConnect(h, 0));
    EXPECT_EQ(frameAt(h, 8000), calm);
    EXPECT_EQ(frameAt(h, 13000), calm);
}

TEST_F(CaptureSceneTest, BarsMoveWithTimeAndArePureFunctionsOfIt)
{
    const CaptureHandle h = connectedWindow();
    const QImage a = frameAt(h, 1000);
    const QImage b = frameAt(h, 1500);
    EXPECT_NE(a, b);
    EXPECT_EQ(frameAt(h, 1000), a);

    // A new run at the same clock time must give the same frame, so the bars depend only on time
    // and not on how long the program has run.
    restart();
    EXPECT_EQ(frameAt(connectedWindow(), 1000), a) << "a new run at the same time shows the same frame";
}

TEST_F(CaptureSceneTest, BarsShowTheStandardColoursAtTheTop)
{
    env.set("TOLVEX_SYNTH_FORMAT", "640x480");
    const QImage frame = frameAt(connectedWindow(), 0);
    const QRgb expected[] = {0xBFBFBF, 0xBFBF00, 0x00BFBF, 0x00BF00, 0xBF00BF, 0xBF0000, 0x0000BF};
    // Samples each of the seven equal-width bars 45 pixels from its left edge, at row 200 of 480.
    // The mask drops alpha, so only the colour is compared.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(frame.pixel(640 * i / 7 + 45, 200) & 0xFFFFFF, expected[i]) << i;
}

TEST(SceneRendererTest, BrightnessShiftsEveryColourWithinRange)
{
    EXPECT_EQ(withBrightness(qRgb(100, 0, 250), 0), qRgb(100, 0, 250));
    // A brightness of 20 adds 51 to each channel here, and 250+51 is held at 255; at -100 every
    // channel is held at 0.
    EXPECT_EQ(withBrightness(qRgb(100, 0, 250), 20), qRgb(151, 51, 255));
    EXPECT_EQ(withBrightness(qRgb(100, 0, 250), -100), qRgb(0, 0, 0));
}

TEST(SceneRendererTest, EventColourDiffersInEveryChannel)
{
    // Black, white and mid-grey are included, so the event colour must move away from both channel
    // ends and from the middle.
    for (const QRgb c : {qRgb(0, 0, 0), qRgb(0x80, 0x80, 0x80), qRgb(0x33, 0x66, 0x99), qRgb(255, 255, 255)}) {
        const QRgb e = eventColour(c);
        EXPECT_NE(qRed(e), qRed(c));
        EXPECT_NE(qGreen(e), qGreen(c));
        EXPECT_NE(qBlue(e), qBlue(c));
    }
}

TEST(SceneRendererTest, TenDevicesTenStillColours)
{
    QSet<QRgb> colours;
    for (int i = 0; i < 10; ++i)
        colours.insert(stillColour(SyntheticScene{}, i));
    EXPECT_EQ(colours.size(), 10);
}
