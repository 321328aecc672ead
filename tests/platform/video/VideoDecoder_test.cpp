// The clip decoder: the fraction of their size pictures are decoded at, and the
// frames it gives when they are.
#include "ClipFixture.h"
#include "platform/video/VideoDecoder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

// Pictures decoded at a fraction of their size only where they are shown at half
// their size or less, never smaller than shown.
TEST(VideoDecoder, PicturesShownSmallAreDecodedAtTheLargestFractionThatHoldsTheShownSize)
{
    const struct {
        QSize full, shown;
        int max, expected;
    } cases[] = {
        {{1280, 720}, {400, 300}, 3, 1},   // 640x360 holds 400x300; 320x180 does not
        {{640, 480}, {400, 300}, 3, 0},    // 320x240 would be enlarged
        {{640, 480}, {320, 240}, 3, 1},
        {{1920, 1080}, {400, 300}, 3, 1},  // 480x270 is too short for 300
        {{1920, 1080}, {200, 100}, 3, 3},
        {{1920, 1080}, {200, 100}, 0, 0},  // a codec without reduced decoding
        {{1281, 721}, {641, 361}, 3, 1},   // odd sizes round up
        {{1280, 720}, {}, 3, 0},
        {{}, {400, 300}, 3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeReduction(c.full, c.shown, c.max), c.expected)
            << c.full.width() << "x" << c.full.height() << " shown " << c.shown.width() << "x" << c.shown.height();
}

// A clip shown at half its size gives the same pictures as one decoded whole and
// then scaled, frame for frame, forward and after a jump back.
TEST(VideoDecoder, AClipShownSmallShowsItsFramesInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.avi");
    ClipSpec spec;
    spec.size = QSize(320, 240);
    ASSERT_TRUE(writeClip(path, spec));
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.open(path).ok);
    for (qint64 index : {0, 5, 6, 29, 3}) {
        const QImage small = decoder.frame(index, QSize(100, 75));
        ASSERT_EQ(small.size(), QSize(100, 75)) << index;
        EXPECT_NEAR(greyAtCentre(small), std::min<int>(255, 8 * int(index)), 3) << index;
    }
    EXPECT_EQ(decoder.frameSize(), QSize(320, 240));
    const QImage whole = decoder.frame(7, {});
    EXPECT_EQ(whole.size(), QSize(320, 240));
    EXPECT_NEAR(greyAtCentre(whole), 56, 3);
}
