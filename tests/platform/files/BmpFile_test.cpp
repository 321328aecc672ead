/*
 * Round-trips pictures through platform::writeBmp24 and platform::readBmp24, checks the bytes of a
 * written file against the 24-bit bitmap layout, and feeds the reader cut, foreign and oversized
 * files. Each test writes into its own QTemporaryDir, so its files go away with the test. The
 * writer's FileWrite mode chooses between replacing a file and refusing a taken name, and its
 * Result carries ok and a reason. The reader returns a null QImage on failure and, when given a
 * QString pointer, puts the reason in it.
 */
#include "platform/files/BmpFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Builds an RGB32 picture whose channels change with both x and y, so a shifted, swapped or
// sheared row gives different pixels; for example pixel (2, 1) is qRgb(80, 70, 75).
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 40 % 256, y * 70 % 256, (x + y) * 25 % 256));
    return image;
}

// Reads a little-endian 32-bit field at byte offset at of a file's bytes; the signed form below is
// used for width and height.
quint32 u32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint32 s32(const QByteArray& b, int at) { return qFromLittleEndian<qint32>(b.constData() + at); }

}  // namespace

// Odd widths need row padding, where a wrong stride shears the picture.
TEST(BmpFile, RoundTripsPixelsForEveryRowPadding)
{
    QTemporaryDir dir;
    // Rows of 24-bit pixels are padded to a multiple of 4 bytes: widths 1, 2, 3 and 5 take 3, 6, 9
    // and 15 bytes and pad to 4, 8, 12 and 16, while width 4 fills 12 bytes exactly.
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(4, 4), QSize(5, 3)}) {
        const QImage original = pattern(size.width(), size.height());
        // The same name is reused, so each size's write replaces the previous size's file.
        const QString path = dir.filePath("p.bmp");
        QString error;
        ASSERT_TRUE(platform::writeBmp24(original, path, platform::FileWrite::Replace));
        const QImage back = platform::readBmp24(path, &error);
        ASSERT_FALSE(back.isNull()) << error.toStdString();
        // The test does not fix the reader's format, so the picture read back is converted to
        // RGB32 before it is compared with the original.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), original) << size.width() << "x" << size.height();
    }
}

TEST(BmpFile, WritesABottomUp24BitHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("h.bmp");
    QImage image = pattern(3, 2);
    image.setPixel(0, 1, qRgb(1, 2, 3));  // bottom left: the first pixel in the file
    ASSERT_TRUE(platform::writeBmp24(image, path, platform::FileWrite::Replace));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray b = file.readAll();
    const int stride = 12;  // 3 pixels * 3 bytes, padded to 12
    EXPECT_TRUE(b.startsWith("BM"));
    // Offset 2 holds the whole file size, which must equal the 54 header bytes plus two padded
    // rows: 54 + 2 * 12 = 78.
    EXPECT_EQ(u32(b, 2), quint32(b.size()));
    EXPECT_EQ(b.size(), 54 + 2 * stride);
    // Pixel data starts right after the 54-byte header, and the info header at offset 14 is the
    // 40-byte form.
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(u32(b, 14), 40u);
    // A positive height of 2 marks rows stored bottom first; offset 28 holds 24 bits per pixel and
    // offset 30 a compression of 0, meaning uncompressed.
    EXPECT_EQ(s32(b, 18), 3);
    EXPECT_EQ(s32(b, 22), 2);
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 28), 24);
    EXPECT_EQ(u32(b, 30), 0u);
    // The first pixel bytes are the bottom-left pixel qRgb(1, 2, 3), stored in blue, green, red
    // order.
    EXPECT_EQ(b.mid(54, 3), QByteArray("\x03\x02\x01", 3));
}

TEST(BmpFile, DropsAlphaAndReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.bmp");
    // An 8x8 file is at the name first, so the second write replaces an existing file with a
    // smaller picture.
    ASSERT_TRUE(platform::writeBmp24(pattern(8, 8), path, platform::FileWrite::Replace));
    // An ARGB32 source goes through the writer, and only its colour channels are expected back as
    // opaque RGB.
    QImage translucent(2, 2, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 255));
    translucent.setPixel(1, 1, qRgba(200, 100, 50, 255));
    ASSERT_TRUE(platform::writeBmp24(translucent, path, platform::FileWrite::Replace));
    const QImage back = platform::readBmp24(path);
    ASSERT_EQ(back.size(), QSize(2, 2));
    EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(back.pixel(1, 1), qRgb(200, 100, 50));
}

TEST(BmpFile, ReportsWhyAWriteFails)
{
    QTemporaryDir dir;
    // An empty regular file named plain, so the path plain/sub/x.bmp runs through a file where a
    // folder would have to be, and neither mode can create it.
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const platform::FileWrite mode : {platform::FileWrite::Replace, platform::FileWrite::CreateNew}) {
        const platform::Result noFolder = platform::writeBmp24(pattern(4, 4), dir.filePath("plain/sub/x.bmp"), mode);
        EXPECT_FALSE(noFolder.ok);
        EXPECT_FALSE(noFolder.reason.isEmpty());
        // A null QImage is refused with a reason in both modes, and the check after the loop shows
        // that no x.bmp was left behind.
        const platform::Result noPicture = platform::writeBmp24(QImage(), dir.filePath("x.bmp"), mode);
        EXPECT_FALSE(noPicture.ok);
        EXPECT_FALSE(noPicture.reason.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("x.bmp")));
}

TEST(BmpFile, ReaderRejectsCutAndForeignFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.bmp");
    ASSERT_TRUE(platform::writeBmp24(pattern(6, 6), path, platform::FileWrite::Replace));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cutting off the last 10 bytes keeps a valid header whose pixel rows the file no longer fully
    // holds; the reader must fail and say why.
    file.resize(file.size() - 10);
    file.close();
    QString error;
    EXPECT_TRUE(platform::readBmp24(path, &error).isNull());
    EXPECT_FALSE(error.isEmpty());

    // A PNG file and a missing name both give a null image; these calls pass no reason pointer.
    pattern(6, 6).save(dir.filePath("p.png"));
    EXPECT_TRUE(platform::readBmp24(dir.filePath("p.png")).isNull());
    EXPECT_TRUE(platform::readBmp24(dir.filePath("missing.bmp")).isNull());
}

// A header whose sizes multiply past 64 bits (width and height 0x7fffffff, found by
// fuzzing) is refused; the arithmetic itself is trapped on overflow in this program.
TEST(BmpFile, ReaderRefusesSizesThatOverflowTheirProduct)
{
    QTemporaryDir dir;
    struct Sizes {
        qint32 width;
        qint32 height;
    };
    for (const Sizes sizes : {Sizes{0x7fffffff, 0x7fffffff}, Sizes{0x7fffffff, -0x7fffffff},
                              Sizes{0x40000000, 0x7fffffff}}) {
        // A hand-built header followed by 16 bytes of pixel data, far less than any of these sizes
        // claims; the negative height is the top-row-first form of the same size.
        QByteArray header(54 + 16, '\0');
        header[0] = 'B';
        header[1] = 'M';
        qToLittleEndian<quint32>(54, header.data() + 10);
        qToLittleEndian<quint32>(40, header.data() + 14);
        qToLittleEndian<qint32>(sizes.width, header.data() + 18);
        qToLittleEndian<qint32>(sizes.height, header.data() + 22);
        qToLittleEndian<quint16>(1, header.data() + 26);
        qToLittleEndian<quint16>(24, header.data() + 28);
        const QString path = dir.filePath("huge.bmp");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(header);
        file.close();
        QString error;
        EXPECT_TRUE(platform::readBmp24(path, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
}

// Rows of each format the writer takes without a converted copy, at every width up
// to a few steps of its widest pixel group, so each tail of a row is covered.
TEST(BmpFile, RowsOfEveryDirectFormatAndWidthReadBackEqual)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.bmp");
    for (const QImage::Format format :
         {QImage::Format_RGB888, QImage::Format_BGR888, QImage::Format_RGB32, QImage::Format_ARGB32}) {
        // Widths 1 to 23 reach every remainder of the row length modulo 4 and modulo 8, several
        // times over.
        for (int width = 1; width <= 23; ++width) {
            SCOPED_TRACE(testing::Message() << "format " << format << " width " << width);
            // Each format is made by converting the same RGB32 pattern, so all four compare equal
            // once converted back to RGB32.
            const QImage original = pattern(width, 3).convertToFormat(format);
            ASSERT_TRUE(platform::writeBmp24(original, path, platform::FileWrite::Replace));
            EXPECT_EQ(platform::readBmp24(path).convertToFormat(QImage::Format_RGB32),
                      original.convertToFormat(QImage::Format_RGB32));
        }
    }
}
