/*
 * Tests writing pictures as JPEG files: the round trip through several pixel formats, quality
 * clamping, non-ASCII names, replacing an existing file, and failures that report an error and
 * leave no file. They also check which results carry a message box text, and that the convertor
 * reads rows by their byte stride. Pictures are built with known colours or with seeded noise.
 * They are read back and compared channel by channel within a tolerance, since JPEG loses detail.
 */
#include "settings/JpegWriter.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Four quadrants of plain colour: red, green / blue, white.
QImage quadrants(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    // Painted in RGB32 and converted only at the end, so every format gets the same content. w - w
    // / 2 covers odd sizes: for w = 5 the left part is 2 wide and the right part 3.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, QColor(220, 30, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 200, 40));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(20, 40, 210));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::white);
    p.end();
    return img.convertToFormat(format);
}

QImage noise(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same picture on every run, so file sizes can be compared between
    // qualities. The random channel makes the picture hard to compress.
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 3) & 255, (y * 5) & 255, rng.bounded(256)));
    return img;
}

// Alpha is ignored. Each of red, green and blue must be within the tolerance.
bool near(QRgb a, QColor b, int tolerance = 24)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(JpegWriter, RoundTripKeepsSizeOrientationAndColours)
{
    QTemporaryDir dir;
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                  QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        const QString path = dir.filePath(QString("pic%1.jpg").arg(int(format)));
        ASSERT_TRUE(SavePictureAsJPG(path, 75, quadrants(352, 288, format), platform::FileWrite::Replace)) << format;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "jpeg");
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), QSize(352, 288)) << format;
        // The expected colours go through the same format conversion, so the Grayscale8 case is
        // compared against grey values.
        const QImage expected = quadrants(352, 288, format).convertToFormat(QImage::Format_RGB32);
        // Points 4 pixels in from each edge fall inside one quadrant each, away from the borders
        // where colours blur.
        for (QPoint corner : {QPoint(4, 4), QPoint(347, 4), QPoint(4, 283), QPoint(347, 283)})
            EXPECT_TRUE(near(back.pixel(corner), expected.pixelColor(corner)))
                << "format " << format << " at " << corner.x() << "," << corner.y() << ": "
                << QColor(back.pixel(corner)).name().toStdString();
    }
}

TEST(JpegWriter, QualityChangesTheFileAndIsClamped)
{
    QTemporaryDir dir;
    const QImage img = noise(320, 240);
    auto save = [&](int quality) {
        const QString path = dir.filePath(QString("q%1.jpg").arg(quality));
        EXPECT_TRUE(SavePictureAsJPG(path, quality, img, platform::FileWrite::Replace)) << quality;
        return readAll(path);
    };
    // Sizes must rise with quality. Files written at 0 and -20 must equal the one at 1, and the
    // one at 500 must equal the one at 100, which shows the quality is clamped to 1 to 100.
    const QByteArray q75 = save(75), q100 = save(100), q1 = save(1);
    EXPECT_LT(q75.size(), q100.size());
    EXPECT_LT(q1.size(), q75.size());
    EXPECT_EQ(save(0), q1);
    EXPECT_EQ(save(-20), q1);
    EXPECT_EQ(save(500), q100);
}

TEST(JpegWriter, NonAsciiNameIsWrittenExactly)
{
    QTemporaryDir dir;
    const QString name = QString::fromUtf8("Schnappschuss äöü カメラ €.jpg");
    ASSERT_TRUE(SavePictureAsJPG(dir.filePath(name), 75, quadrants(64, 48), platform::FileWrite::Replace));
    // The directory must hold exactly this name, with no altered spelling beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({name}));
    EXPECT_EQ(QImage(dir.filePath(name)).size(), QSize(64, 48));
}

TEST(JpegWriter, ExistingFileIsReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.jpg");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(200000, 'x'));
    }
    ASSERT_TRUE(SavePictureAsJPG(path, 75, quadrants(100, 80), platform::FileWrite::Replace));
    const QByteArray now = readAll(path);
    EXPECT_LT(now.size(), 200000);
    // A JPEG file starts with the bytes FF D8.
    EXPECT_TRUE(now.startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage(path).size(), QSize(100, 80));
    // Only the replaced file is left, with no second file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"old.jpg"}));
}

TEST(JpegWriter, FailedSavesReportAndLeaveNoFile)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("not-a-folder");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // One path runs through a regular file and the other lies under /proc, so neither can be
    // created.
    for (const QString& path : {blocker + "/pic.jpg", QString("/proc/tolvex-test.jpg")}) {
        const JpegResult r = SavePictureAsJPG(path, 75, quadrants(64, 48), platform::FileWrite::Replace);
        EXPECT_FALSE(r) << path.toStdString();
        EXPECT_EQ(r.error, JpegError::WriteFailed) << path.toStdString();
        EXPECT_TRUE(r.reason.contains(path)) << r.reason.toStdString();
        // Write failures carry a reason naming the path, but no box text.
        EXPECT_TRUE(r.boxText().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    EXPECT_EQ(readAll(blocker), "x");

    const QString kept = dir.filePath("kept.jpg");
    ASSERT_TRUE(SavePictureAsJPG(kept, 75, quadrants(64, 48), platform::FileWrite::Replace));
    const QByteArray before = readAll(kept);
    // A null picture gives NoPicture and leaves the existing file byte for byte as it was.
    EXPECT_EQ(SavePictureAsJPG(kept, 75, QImage(), platform::FileWrite::Replace).error, JpegError::NoPicture);
    EXPECT_EQ(readAll(kept), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"kept.jpg", "not-a-folder"}));
}

TEST(JpegWriter, OnlyAMissingEncoderHasABox)
{
    // EncoderUnavailable is the only error with box text.
    EXPECT_EQ(JpegResult{JpegError::EncoderUnavailable}.boxText(), "Error loading GDI+!");
    for (JpegError e : {JpegError::None, JpegError::NoPicture, JpegError::EncodeFailed, JpegError::WriteFailed})
        EXPECT_TRUE(JpegResult{e}.boxText().isEmpty());
}

TEST(GDIPlusJPGConvertor, PaddedRowsAreHonoured)
{
    // A 3-pixel-wide picture in rows of 16 bytes; the padding holds a loud colour
    // that must not leak into the picture.
    std::vector<uint32_t> pixels(4 * 2, 0xFFFF00FF);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels[y * 4 + x] = 0xFF208040;
    // Encodes width 3, height 2 and a 16-byte row stride, with isReady required first.
    GDIPlusJPGConvertor convertor;
    ASSERT_TRUE(convertor.isReady());
    const QByteArray jpeg =
        convertor.encode({3, 2, 16, reinterpret_cast<const unsigned char*>(pixels.data())}, 90);
    const QImage back = QImage::fromData(jpeg, "JPEG");
    ASSERT_EQ(back.size(), QSize(3, 2));
    for (int x = 0; x < 3; ++x)
        EXPECT_TRUE(near(back.pixel(x, 1), QColor(0x20, 0x80, 0x40), 40)) << x;
    // A stride of 8 bytes is shorter than the 12 bytes three pixels need, so encoding gives an
    // empty result.
    EXPECT_TRUE(convertor.encode({3, 2, 8, reinterpret_cast<const unsigned char*>(pixels.data())}, 90).isEmpty());
}

}  // namespace
