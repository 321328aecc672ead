/*
 * Tests saveImage, which writes the fixture's WorkPicture as a BMP or JPEG into a folder chosen by
 * the caller or by the save mode. Each fixture starts from fixed settings, folders under a Sandbox
 * root, a plain 320 x 240 picture and a counter of 0. The tests cover file names (counter and
 * date-time), the stamp drawn into the picture, memory reuse and format round trips, and how
 * failures are sorted into SaveFailure kinds with their notices. They also check that an existing
 * name, pipe or link is never written over or opened. findStamp scans a saved picture for the
 * stamp's dark text with a bright edge and for any change below it.
 */
#include "FullDisk.h"
#include "core/SaveModes.h"
#include "Sandbox.h"
#include "capture/PictureSaving.h"
#include "core/PictureSavingNames.h"
#include "platform/files/BmpFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QMap>

#include <cerrno>
#include <sys/stat.h>

namespace {

// A fixed time, so file names and stamp text come out the same on every run.
const QDateTime kNow(QDate(2026, 12, 9), QTime(8, 15, 30));
// The fill colour of every plain test picture, compared pixel for pixel after reading a file back.
constexpr QRgb kGrey = 0xff808080;

QImage greyPicture(int width = 320, int height = 240)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kGrey);
    return image;
}

// Checks each channel separately against the tolerance. With tolerance 40, dark means all channels
// below 40 and bright means all above 215.
bool isDark(QRgb c, int tolerance) { return qRed(c) < tolerance && qGreen(c) < tolerance && qBlue(c) < tolerance; }
bool isBright(QRgb c, int tolerance)
{
    return qRed(c) > 255 - tolerance && qGreen(c) > 255 - tolerance && qBlue(c) > 255 - tolerance;
}

struct StampFindings {
    int darkWithBrightUpperLeft = 0;  // black text pixels with the white edge beside them
    int changedBelow = 0;             // pixels changed below the stamp's line
    // The first bright row and column stay at -1 when no bright pixel is found.
    int firstBrightRow = -1;
    int firstBrightColumn = -1;
};

StampFindings findStamp(const QImage& picture, int tolerance)
{
    StampFindings f;
    // Converting to RGB32 lets pixel() be compared the same way whether the picture came from a
    // BMP or a JPEG.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // From row 40 down, any near-black or near-white pixel at the fixed tolerance of 90
            // counts as drawing outside the stamp's line. The plain fill counts as neither.
            if (y >= 40 && (isDark(c, 90) || isBright(c, 90)))
                ++f.changedBelow;
            // The smallest bright row and the smallest bright column are tracked separately, so
            // they need not come from the same pixel.
            if (isBright(c, tolerance) && (f.firstBrightRow < 0 || y < f.firstBrightRow))
                f.firstBrightRow = y;
            if (isBright(c, tolerance) && (f.firstBrightColumn < 0 || x < f.firstBrightColumn))
                f.firstBrightColumn = x;
            // A dark pixel counts as stamp text when its upper-left neighbour is bright at a
            // looser tolerance. With tolerance 40 this means a neighbour above 175 in every
            // channel, the offset white edge.
            if (x > 0 && y > 0 && isDark(c, tolerance) && isBright(img.pixel(x - 1, y - 1), tolerance + 40))
                ++f.darkWithBrightUpperLeft;
        }
    }
    return f;
}

class SaveImageTest : public ::testing::Test {
protected:
    // Every test starts with a counter of 0, counter-free naming options unless the test sets its
    // own, and the three mode folders created under the sandbox.
    void SetUp() override
    {
        s.DefaultFilename = "Cam";
        s.DateFormat = "yy-mm-dd";
        s.MaxSaveLimit = 99999;
        s.JPGQuality = 75;
        s.SaveBitmapType = 1;
        s.StampText = "Tolvex ";
        s.PicturePath = folder("CamSnapshots");
        s.AutoSavePath = folder("CamAutoPics");
        s.MotionPicsPath = folder("CamMotionPics");
        picture.image = greyPicture();
    }

    // mkpath also succeeds when the folder already exists, so the same name can be asked for more
    // than once.
    QString folder(const QString& name) const
    {
        const QString path = box.root() + "/" + name;
        QDir().mkpath(path);
        return path;
    }

    // An unreadable or missing file reads as an empty array, so a before/after comparison still
    // works when no file exists.
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Sorted by name and without hidden files. The test that looks for temporary files lists
    // hidden ones separately.
    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // A regular file where a folder should be: no user, root included, can write below it.
    QString folderBelowAFile() const
    {
        // The QFile closes when it leaves scope, leaving an empty regular file named "plain" that
        // the returned path would need as its folder.
        QFile plain(box.root() + "/plain");
        EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
        return box.root() + "/plain/pictures";
    }

    Sandbox box;
    SettingsModel s;
    WorkPicture picture;
    // Passed by reference to saveImage, which advances it past the name it used.
    int32_t counter = 0;
};

}  // namespace

TEST_F(SaveImageTest, CounterNameIsWrittenAndAdvancesTheCounter)
{
    s.SaveFileNameOptions = kNameCounter;
    // Counter 7 gives the five-digit name Cam00007, and the counter is 8 afterwards.
    counter = 7;
    const SaveResult r = saveImage(s, picture, counter, s.PicturePath, kNow);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(r.path, s.PicturePath + "/Cam00007.bmp");
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(platform::readBmp24(r.path).convertToFormat(QImage::Format_RGB32), greyPicture());
    EXPECT_EQ(snapshotNotice(r), "Snapshot Saved");
}

TEST_F(SaveImageTest, FolderFollowsTheModeWhenTheCallerGivesNone)
{
    const struct {
        int mode;
        QString expected;
    } cases[] = {{kModeManual, s.PicturePath}, {kModeAutoSave, s.AutoSavePath}, {kModeMotionSave, s.MotionPicsPath}, {kModeMotionRecord, s.PicturePath}};
    for (const auto& c : cases) {
        s.SaveMode = int16_t(c.mode);
        const SaveResult r = saveImage(s, picture, counter, QString(), kNow);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        EXPECT_EQ(QFileInfo(r.path).absolutePath(), c.expected) << "mode " << c.mode;
    }
    s.SaveMode = kModeMotionSave;
    const QString given = folder("elsewhere");
    // A folder passed by the caller wins over the one the mode would choose.
    EXPECT_EQ(QFileInfo(saveImage(s, picture, counter, given, kNow).path).absolutePath(), given);
}

TEST_F(SaveImageTest, StampIsBlackWithAWhiteEdgeAtTheTopLeftOfTheBmp)
{
    s.EmbedTime = 1;
    const SaveResult r = saveImage(s, picture, counter, QString(), kNow);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    const StampFindings f = findStamp(platform::readBmp24(r.path), 40);
    EXPECT_GT(f.darkWithBrightUpperLeft, 20);
    // The first bright pixel lies within 3 pixels of the top and the left edges, and more than 20
    // text pixels carry the white edge.
    EXPECT_LE(f.firstBrightRow, 3);
    EXPECT_LE(f.firstBrightColumn, 3);
    EXPECT_EQ(f.changedBelow, 0);
    // The stamp went into the work picture itself, as drawing on it is persistent.
    EXPECT_NE(picture.image, greyPicture());
}

// A stamped picture lends its memory to the next frame the work picture takes, so a
// save does not fill fresh memory each time; the frame shared with the preview is
// never drawn on.
TEST_F(SaveImageTest, StampReusesTheWorkPicturesMemoryAndLeavesTheFrameAlone)
{
    s.EmbedTime = 1;
    const QImage frame = greyPicture();
    // The frame is shared with the test, as a preview frame would be. After the first stamped
    // save, the work picture's memory address is recorded.
    picture.take(frame);
    ASSERT_TRUE(saveImage(s, picture, counter, QString(), kNow).ok);
    const uchar* memory = picture.image.constBits();
    for (int save = 0; save < 3; ++save) {
        picture.take(frame);
        const SaveResult r = saveImage(s, picture, counter, QString(), kNow);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        // Each later take of the same frame followed by a stamped save must reuse that same
        // memory, while the frame itself stays plain.
        EXPECT_EQ(picture.image.constBits(), memory);
        EXPECT_GT(findStamp(platform::readBmp24(r.path), 40).darkWithBrightUpperLeft, 20);
    }
    EXPECT_EQ(frame, greyPicture());

    // A stamped picture that someone else still holds keeps its pixels.
    const QImage held = picture.image;
    const QImage heldCopy = held.copy();
    picture.take(greyPicture(320, 240));
    ASSERT_TRUE(saveImage(s, picture, counter, QString(), kNow).ok);
    EXPECT_EQ(held, heldCopy);
}

// Each kind of picture the program saves is written as the same bitmap, whether its
// rows are written directly or converted first.
TEST_F(SaveImageTest, BmpOfEveryPictureFormatReadsBackEqual)
{
    // A 37-pixel width makes 111 bytes per 24-bit row, which is not a multiple of 4, so BMP row
    // padding is exercised.
    QImage source(37, 11, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(x * 7 % 256, y * 23 % 256, (x + y) * 5 % 256));
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
                                        QImage::Format_BGR888, QImage::Format_RGB16, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        // The expected picture is the converted one, so losses in formats such as RGB16 are
        // already counted in the comparison.
        const QImage converted = source.convertToFormat(format);
        picture.take(converted);
        const SaveResult r = saveImage(s, picture, counter, QString(), kNow);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        EXPECT_EQ(platform::readBmp24(r.path).convertToFormat(QImage::Format_RGB32),
                  converted.convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(SaveImageTest, NoStampWhenItIsSwitchedOff)
{
    // With EmbedTime left at the model's own value, the file read back equals the plain picture.
    const SaveResult r = saveImage(s, picture, counter, QString(), kNow);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(platform::readBmp24(r.path).convertToFormat(QImage::Format_RGB32), greyPicture());
}

TEST_F(SaveImageTest, EmptyStampTextBecomesTolvex)
{
    s.EmbedTime = 1;
    s.StampText.clear();
    ASSERT_TRUE(saveImage(s, picture, counter, QString(), kNow).ok);
    // The empty stamp text is replaced in the settings object itself, not only for this save.
    EXPECT_EQ(s.StampText, "Tolvex ");
    EXPECT_TRUE(stampText(s, kNow).startsWith("Tolvex "));
}

TEST_F(SaveImageTest, StampFontChangesPersistOnTheWorkPicture)
{
    s.EmbedTime = 1;
    s.EmbedFontBold = 1;
    s.EmbedFontSize = 20;
    ASSERT_TRUE(saveImage(s, picture, counter, QString(), kNow).ok);
    // The font is set on the work picture at the first stamped save. The smaller, non-bold
    // settings that follow leave it as it was.
    EXPECT_TRUE(picture.font.bold());
    EXPECT_EQ(picture.font.pointSize(), 20);
    s.EmbedFontBold = 0;
    s.EmbedFontSize = 7;
    picture.image = greyPicture();
    ASSERT_TRUE(saveImage(s, picture, counter, QString(), kNow).ok);
    EXPECT_TRUE(picture.font.bold());
    EXPECT_EQ(picture.font.pointSize(), 20);
}

TEST_F(SaveImageTest, MissingFolderIsAFailureNotASilentLoss)
{
    const QString missing = folderBelowAFile();
    const struct {
        QString target;
        const char* notice;
    } cases[] = {
        {missing, "Snapshot NOT saved: the folder does not exist"},
        {QString(), "Snapshot NOT saved: no folder is set"},
    };
    for (const auto& c : cases) {
        // Both an unmakeable folder and an empty path fail. The reason keeps the target path for
        // the log, and no folder is created.
        s.PicturePath = c.target;
        const SaveResult r = saveImage(s, picture, counter, QString(), kNow);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(snapshotNotice(r), c.notice);
        EXPECT_TRUE(r.reason.contains(c.target)) << r.reason.toStdString();  // the log has the whole path
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SaveImageTest, FullDiskIsToldInAFewWordsAndTheOldPictureStays)
{
    s.SaveFileNameOptions = kNameCounter;
    for (int16_t bitmap : {int16_t(1), int16_t(0)}) {
        s.SaveBitmapType = bitmap;
        // Each format removes its earlier file and restarts the counter at 0, so the first save
        // takes Cam00000 and the failing one moves on to Cam00001.
        const QString path = s.PicturePath + (bitmap ? "/Cam00000.bmp" : "/Cam00000.jpg");
        QFile::remove(path);
        counter = 0;
        ASSERT_TRUE(saveImage(s, picture, counter, QString(), kNow).ok);
        const QByteArray before = contentOf(path);
        picture.image = greyPicture(640, 480);
        picture.image.fill(Qt::blue);
        counter = 0;
        SaveResult r;
        {
            // While this scope lasts, writing the larger 640 x 480 picture is expected to fail as
            // a full disk.
            FileSizeLimitScope fullDisk(4096);
            r = saveImage(s, picture, counter, QString(), kNow);
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, SaveFailure::DiskFull) << r.reason.toStdString();
        EXPECT_EQ(snapshotNotice(r), "Snapshot NOT saved: disk full");
        // The taken name was passed over; the picture that did not fit left nothing.
        EXPECT_EQ(r.path, s.PicturePath + (bitmap ? "/Cam00001.bmp" : "/Cam00001.jpg"));
        EXPECT_TRUE(r.reason.contains(r.path)) << r.reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(r.path));
        // The file that already held Cam00000 keeps its bytes, and the failed Cam00001 is not left
        // behind.
        EXPECT_EQ(contentOf(path), before);
        picture.image = greyPicture();
    }
}

TEST_F(SaveImageTest, WriteFailureKindsFromTheSystemsReason)
{
    const QString here = s.PicturePath;
    const QString gone = box.root() + "/gone";
    // qt_error_string gives the system's text for an error number, the same text a real write
    // failure would carry.
    const auto reason = [](int number) { return "cannot write /x/Cam00000.jpg: " + qt_error_string(number); };
    const struct {
        QString folder;
        QString reason;
        SaveFailure kind;
        const char* text;
    } cases[] = {
        {gone, reason(ENOSPC), SaveFailure::FolderMissing, "the folder does not exist"},
        {here, reason(EACCES), SaveFailure::NoPermission, "no permission"},
        {here, reason(EPERM), SaveFailure::NoPermission, "no permission"},
        {here, reason(EROFS), SaveFailure::NoPermission, "no permission"},
        {here, reason(ENOSPC), SaveFailure::DiskFull, "disk full"},
        {here, reason(EFBIG), SaveFailure::DiskFull, "disk full"},
        {here, reason(EDQUOT), SaveFailure::DiskFull, "disk full"},
        {here, reason(EISDIR), SaveFailure::WriteFailed, "write error"},
        {here, QString(), SaveFailure::WriteFailed, "write error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeFailureKind(c.folder, c.reason), c.kind) << c.reason.toStdString();
        EXPECT_EQ(saveFailureText(c.kind), c.text);
    }
}

TEST_F(SaveImageTest, BurstNoticeCountsTheSavedFrames)
{
    // A burst that saved every frame gives an empty notice.
    EXPECT_EQ(burstFailureNotice(10, 10, SaveFailure::None), "");
    EXPECT_EQ(burstFailureNotice(0, 10, SaveFailure::FolderMissing), "Burst: 0 of 10 saved, the folder does not exist");
    EXPECT_EQ(burstFailureNotice(3, 10, SaveFailure::DiskFull), "Burst: 3 of 10 saved, disk full");
}

TEST_F(SaveImageTest, FailedWriteIsReported)
{
    s.SaveFileNameOptions = kNameCounter;
    // A folder at the first counter name is skipped like a file, and the 16-byte limit then makes
    // the write of Cam00001 fail.
    QDir().mkpath(s.PicturePath + "/Cam00000.bmp");  // a folder in the way is passed over
    SaveResult r;
    {
        FileSizeLimitScope fullDisk(16);
        r = saveImage(s, picture, counter, QString(), kNow);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.path, s.PicturePath + "/Cam00001.bmp");
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_TRUE(QFileInfo(s.PicturePath + "/Cam00000.bmp").isDir());
}

namespace {

// A global list, because qInstallMessageHandler takes a plain function that cannot capture.
QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings.append(text);
}

}  // namespace

TEST_F(SaveImageTest, AFailedWriteIsLoggedOnceInBothFormats)
{
    s.SaveFileNameOptions = kNameCounter;
    for (const int16_t type : {int16_t(kSaveAsBitmap), int16_t(kSaveAsJpeg)}) {
        s.SaveBitmapType = type;
        const QString file = s.PicturePath + (type == kSaveAsJpeg ? "/Cam00000.jpg" : "/Cam00000.bmp");
        counter = 0;
        g_warnings.clear();
        // The previous handler is put back right after the save, so warnings outside the save keep
        // their usual output.
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        SaveResult r;
        {
            FileSizeLimitScope fullDisk(16);
            r = saveImage(s, picture, counter, QString(), kNow);
        }
        qInstallMessageHandler(previous);
        EXPECT_FALSE(r.ok);
        // Exactly one warning names the failed file, once for BMP and once for JPEG.
        EXPECT_EQ(g_warnings.filter(file).size(), 1) << g_warnings.join('\n').toStdString();
    }
}

TEST_F(SaveImageTest, NothingToSaveIsAFailure)
{
    // A null image fails even with the stamp switched on, and no file is written.
    picture.image = QImage();
    s.EmbedTime = 1;
    const SaveResult r = saveImage(s, picture, counter, QString(), kNow);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(filesIn(s.PicturePath).isEmpty());
}

TEST_F(SaveImageTest, TwoPicturesInOneSecondGiveTwoFiles)
{
    for (int option : {kNameDeviceDateTime, kNameDateTime}) {
        s.SaveFileNameOptions = int16_t(option);
        const QString into = folder(QString("option%1").arg(option));
        picture.image = greyPicture();
        const SaveResult first = saveImage(s, picture, counter, into, kNow);
        picture.image.fill(Qt::blue);
        const SaveResult second = saveImage(s, picture, counter, into, kNow);
        ASSERT_TRUE(first.ok && second.ok);
        EXPECT_EQ(filesIn(into).size(), 2) << "option " << option;
        // The second name in the same second is the first with "-01" placed before ".bmp".
        // chopped(4) removes ".bmp".
        EXPECT_EQ(second.path, first.path.chopped(4) + "-01.bmp");
        // The first file still holds the plain fill, so the blue second picture did not overwrite
        // it.
        EXPECT_EQ(platform::readBmp24(first.path).pixel(5, 5), kGrey);
    }
}

// The ring of counter names never replaces a picture, its own from the round before
// included: with every name of the ring in use nothing is saved, and that is said.
TEST_F(SaveImageTest, AFullCounterRingReplacesNothing)
{
    s.SaveFileNameOptions = kNameCounter;
    // A limit of 1 makes a ring of the single name Cam00000.
    s.MaxSaveLimit = 1;
    const SaveResult first = saveImage(s, picture, counter, QString(), kNow);
    ASSERT_TRUE(first.ok);
    const QByteArray kept = contentOf(first.path);
    picture.image.fill(Qt::blue);
    const SaveResult second = saveImage(s, picture, counter, QString(), kNow);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.failure, SaveFailure::NoFreeName);
    EXPECT_EQ(snapshotNotice(second), "Snapshot NOT saved: every file name is in use");
    EXPECT_EQ(filesIn(s.PicturePath), QStringList{"Cam00000.bmp"});
    EXPECT_EQ(contentOf(first.path), kept);
    // The failed save leaves the counter at 0, the ring's only position.
    EXPECT_EQ(counter, 0);
}

// Two copies of the program saving into one folder, each with its own counter that
// starts at the same number, never replace each other's pictures: each name in use
// is passed over, so every picture saved is still there as it was written.
TEST_F(SaveImageTest, TwoCountersNeverReplaceEachOthersPictures)
{
    for (const int16_t bitmap : {int16_t(1), int16_t(0)}) {
        s.SaveBitmapType = bitmap;
        s.SaveFileNameOptions = kNameCounter;
        const QString into = folder(bitmap ? "bmp" : "jpeg");
        // Both copies start at 3 and save in turn. Each round and copy gets its own colour, so
        // every file's content differs.
        int32_t counters[2] = {3, 3};
        QMap<QString, QByteArray> saved;
        for (int round = 0; round < 6; ++round) {
            for (int copy = 0; copy < 2; ++copy) {
                picture.image = greyPicture();
                picture.image.fill(qRgb(40 * round, 120 * copy, 200));
                const SaveResult r = saveImage(s, picture, counters[copy], into, kNow);
                ASSERT_TRUE(r.ok) << r.reason.toStdString();
                ASSERT_FALSE(saved.contains(r.path)) << "copy " << copy << " replaced " << r.path.toStdString();
                saved.insert(r.path, contentOf(r.path));
            }
        }
        EXPECT_EQ(filesIn(into).size(), 12);
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            EXPECT_EQ(contentOf(it.key()), it.value()) << it.key().toStdString();
        // Hidden files are counted too, so a leftover temporary file would raise the count above
        // 12.
        EXPECT_EQ(QDir(into).entryList(QDir::Hidden | QDir::Files).size(), 12) << "a temporary file was left";
    }
}

// A pipe (or a link, or anything else) at the next counter name is passed over: it
// is never opened, so the save does not wait on it, and it stays as it is.
TEST_F(SaveImageTest, APipeAtTheNextNameIsPassedOverAndLeftAlone)
{
    s.SaveFileNameOptions = kNameCounter;
    for (const int16_t bitmap : {int16_t(1), int16_t(0)}) {
        s.SaveBitmapType = bitmap;
        const QString into = folder(bitmap ? "pipe-bmp" : "pipe-jpeg");
        const QString ext = bitmap ? ".bmp" : ".jpg";
        const QString pipe = into + "/Cam00000" + ext;
        // A pipe takes Cam00000 and a dangling link takes Cam00001, so the save must skip both and
        // write Cam00002, leaving the counter at 3.
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(into + "/nowhere", into + "/Cam00001" + ext));
        counter = 0;
        const SaveResult r = saveImage(s, picture, counter, into, kNow);
        ASSERT_TRUE(r.ok) << r.reason.toStdString();
        EXPECT_EQ(r.path, into + "/Cam00002" + ext);
        EXPECT_EQ(counter, 3);
        struct stat info {};
        // lstat looks at the name itself without following it, confirming the pipe is still a
        // pipe.
        ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        EXPECT_FALSE(QFileInfo::exists(into + "/nowhere")) << "the link was followed";
    }
}

TEST_F(SaveImageTest, JpegCounterNameAndStamp)
{
    s.SaveBitmapType = 0;
    s.SaveFileNameOptions = kNameCounter;
    s.EmbedTime = 1;
    counter = 7;
    const SaveResult r = saveImage(s, picture, counter, s.PicturePath, kNow);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(r.path, s.PicturePath + "/Cam00007.jpg");
    EXPECT_EQ(counter, 8);
    const QImage back(r.path, "JPEG");
    ASSERT_EQ(back.size(), QSize(320, 240));
    // The JPEG checks use a looser tolerance and a lower count than the BMP ones, because lossy
    // compression blurs the text edges.
    const StampFindings f = findStamp(back, 70);
    EXPECT_GT(f.darkWithBrightUpperLeft, 10);
    EXPECT_LE(f.firstBrightRow, 3);
    EXPECT_LE(f.firstBrightColumn, 3);
    EXPECT_EQ(f.changedBelow, 0);
}

TEST_F(SaveImageTest, FailedJpegWriteIsReported)
{
    s.SaveBitmapType = 0;
    s.SaveFileNameOptions = kNameCounter;
    SaveResult r;
    {
        FileSizeLimitScope fullDisk(16);
        r = saveImage(s, picture, counter, QString(), kNow);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reason.contains("Cam00000.jpg")) << r.reason.toStdString();
    // A failed JPEG write names the file in its reason, and boxText stays empty.
    EXPECT_TRUE(r.boxText.isEmpty());
}
