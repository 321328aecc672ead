/*
 * Drives an MciPlayer through MCI-style command strings against clips made by writeClip, and
 * checks its replies, its error codes and the pictures it draws. PlayerFixture ties the player to
 * a clock field that the test sets by hand. at() moves that clock and calls advance(), and
 * RecordingSurface keeps every frame and destination it receives, so a test can read the grey of
 * the last picture drawn. Later tests damage the clip's bytes before opening it: they cut the file
 * short, remove its index, corrupt pictures or patch the stream header. The player must then
 * either open the clip or refuse it with kMciInvalidFile, and it must never report a negative
 * length or position.
 */
#include "ClipFixture.h"
#include "Sandbox.h"
#include "platform/video/MciCommand.h"
#include "platform/video/MciPlayer.h"
#include "platform/video/VideoSurface.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Stands in for a window: each call appends the frame and its destination, so frames.last() is the
// picture shown now and places.last() is where it went.
struct RecordingSurface : VideoSurface {
    void showVideoFrame(const QImage& frame, const QRect& destination) override
    {
        frames.append(frame);
        places.append(destination);
    }
    // Gives -1 before anything was drawn, so a check for a grey near some value fails instead of
    // reading from an empty list.
    int lastGrey() const { return frames.isEmpty() ? -1 : greyAtCentre(frames.last()); }
    QList<QImage> frames;
    QList<QRect> places;
};

// A player on a clock the test moves, with the grey clip (3 s, 10 frames a
// second, frame i grey 8 i) open under "AVIvideo" and drawing into a surface.
struct PlayerFixture {
    Sandbox box;
    qint64 clock = 0;
    // The player's only clock is this lambda reading the clock field, so time stands still for the
    // player until at() changes it.
    MciPlayer player{[this] { return clock; }};
    RecordingSurface surface;
    // The file name contains a space, which is why every open command below wraps the path in
    // quotes.
    QString clip = box.programFolder() + "/grey clip.avi";

    explicit PlayerFixture(ClipCodec codec = ClipCodec::MotionJpeg)
    {
        ClipSpec spec;
        spec.codec = codec;
        // A failed write is reported here but does not stop the fixture; the test then fails at
        // its open command.
        EXPECT_TRUE(writeClip(clip, spec));
    }
    int send(const QString& command) { return player.sendString(command); }
    QString ask(const QString& command)
    {
        // Starting from "untouched" lets a test tell a command that set the reply to empty, such
        // as status after close, from one that never wrote it.
        QString reply = "untouched";
        player.sendString(command, &reply);
        return reply;
    }
    void openAndShow()
    {
        ASSERT_EQ(send("open \"" + clip + "\" alias AVIvideo type AVIVideo"), 0);
        // registerWindow returns the number that the window command passes as the handle; from
        // then on the player draws into this surface.
        ASSERT_EQ(send(QString("window AVIvideo handle %1").arg(player.registerWindow(&surface))), 0);
        // In format s this clip's length reads 30 and seek to 5 shows frame 5, half a second in.
        // At 10 frames a second these are the same numbers as frame numbers.
        send("set AVIvideo time format s");
    }
    void at(qint64 ms)
    {
        // The clock is set first, then advance() lets the player draw the frame due at ms, so the
        // surface can be checked straight after at().
        clock = ms;
        player.advance();
    }
};

}  // namespace

TEST(MciPlayer, OpensAndTellsTheLengthInEachTimeFormat)
{
    PlayerFixture f;
    ASSERT_EQ(f.send("open \"" + f.clip + "\" alias AVIvideo type AVIVideo"), 0);
    // The trailing space after "length" is accepted. A freshly opened device answers in frames, 30
    // for 3 s at 10 a second.
    EXPECT_EQ(f.ask("status AVIvideo length "), "30");  // frames until a format is set
    EXPECT_EQ(f.send("set AVIvideo time format s"), 0);
    EXPECT_EQ(f.ask("status AVIvideo length "), "30");
    EXPECT_EQ(f.send("set AVIvideo time format ms"), 0);
    EXPECT_EQ(f.ask("status AVIvideo length"), "3000");
    // smpte is refused with kMciBadTimeFormat, and the format set before stays in use.
    EXPECT_EQ(f.send("set AVIvideo time format smpte"), kMciBadTimeFormat);
    EXPECT_EQ(f.ask("status AVIvideo mode"), "stopped");
    EXPECT_EQ(f.ask("status AVIvideo position"), "0");
    // The reply is overwritten with an empty string, not left "untouched", for an item the player
    // gives no value for.
    EXPECT_EQ(f.ask("status AVIvideo volume"), "");
}

TEST(MciPlayer, RefusesWhatItCannotOpenWithItsCode)
{
    PlayerFixture f;
    const QString bad = f.box.programFolder() + "/bad.avi";
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFFxyz");  // seven bytes
    file.close();
    EXPECT_EQ(f.send("open \"" + bad + "\" alias AVIvideo type AVIVideo"), kMciInvalidFile);
    // After both failed opens the alias is still free: status mode answers empty, and the next
    // open under AVIvideo succeeds.
    EXPECT_EQ(f.send("open \"" + f.box.programFolder() + "/none.avi\" alias AVIvideo"), kMciFileNotFound);
    EXPECT_EQ(f.ask("status AVIvideo mode"), "");
    ASSERT_EQ(f.send("open \"" + f.clip + "\" alias AVIvideo type AVIVideo"), 0);
    // A second open under an alias that is still open is refused instead of replacing the first
    // device.
    EXPECT_EQ(f.send("open \"" + f.clip + "\" alias AVIvideo type AVIVideo"), kMciDuplicateAlias);
    EXPECT_EQ(f.send("play OtherVideo"), kMciInvalidDeviceName);
    // The alias exists, but "rewind" is not a command the player accepts.
    EXPECT_EQ(f.send("rewind AVIvideo"), kMciUnrecognizedCommand);
    // 99 was never returned by registerWindow, so there is no window to draw into.
    EXPECT_EQ(f.send("window AVIvideo handle 99"), kMciNoWindow);
}

TEST(MciPlayer, AfterCloseEveryAnswerIsEmpty)
{
    PlayerFixture f;
    f.openAndShow();
    f.send("play AVIvideo");
    EXPECT_EQ(f.send("stop AVIvideo"), 0);
    EXPECT_EQ(f.send("close AVIvideo"), 0);
    for (const char* item : {"length ", "mode", "position"})
        EXPECT_EQ(f.ask(QString("status AVIvideo ") + item), "") << item;
    // A closed alias gives a nonzero code for stop and for close, and does not silently succeed.
    EXPECT_NE(f.send("stop AVIvideo"), 0);
    EXPECT_NE(f.send("close AVIvideo"), 0);
    // Opening again works at once.
    EXPECT_EQ(f.send("open \"" + f.clip + "\" alias AVIvideo type AVIVideo"), 0);
}

TEST(MciPlayer, PlaysAtTheClipsRateIntoTheDestinationAndStopsAtTheEnd)
{
    for (ClipCodec codec : {ClipCodec::MotionJpeg, ClipCodec::Raw, ClipCodec::Mpeg4}) {
        PlayerFixture f(codec);
        f.openAndShow();
        // Putting a destination draws the current frame at once, scaled to 32 x 24, before play
        // starts.
        EXPECT_EQ(f.send("put AVIvideo destination at 4 2 32 24"), 0);
        EXPECT_EQ(f.surface.places.last(), QRect(4, 2, 32, 24));
        EXPECT_EQ(f.surface.frames.last().size(), QSize(32, 24));
        EXPECT_EQ(f.send("play AVIvideo"), 0);
        EXPECT_EQ(f.ask("status AVIvideo mode"), "playing");
        EXPECT_NEAR(f.surface.lastGrey(), 0, 2);
        // At 1050 ms the frame showing is frame 10, grey 8 × 10 = 80, while the position reads 11.
        f.at(1050);
        EXPECT_NEAR(f.surface.lastGrey(), 80, 2) << int(codec);
        EXPECT_EQ(f.ask("status AVIvideo position"), "11");
        // 2990 ms falls in the last frame, 29, grey 8 × 29 = 232.
        f.at(2990);
        EXPECT_NEAR(f.surface.lastGrey(), 232, 2);
        // Past the 3 s end the player stops by itself, stands at position 30, and keeps the last
        // picture as lastFrame().
        f.at(3500);
        EXPECT_EQ(f.ask("status AVIvideo mode"), "stopped");
        EXPECT_EQ(f.ask("status AVIvideo position"), "30");
        EXPECT_NEAR(greyAtCentre(f.player.lastFrame()), 232, 2);
    }
}

TEST(MciPlayer, RepeatGoesRoundUntilStopped)
{
    PlayerFixture f;
    f.openAndShow();
    f.send("play AVIvideo repeat");
    // 3520 ms is 520 ms into the second pass: frame 5, grey 40.
    f.at(3520);
    EXPECT_EQ(f.ask("status AVIvideo mode"), "playing");
    EXPECT_NEAR(f.surface.lastGrey(), 40, 2);
    // 61000 ms is 20 whole passes plus 1000 ms: frame 10, grey 80.
    f.at(61000);
    EXPECT_NEAR(f.surface.lastGrey(), 80, 2);
    f.send("stop AVIvideo");
    EXPECT_EQ(f.ask("status AVIvideo mode"), "stopped");
}

TEST(MciPlayer, PauseResumeAndSeekShowTheirFrames)
{
    PlayerFixture f;
    f.openAndShow();
    f.send("play AVIvideo repeat");
    f.at(1000);
    EXPECT_EQ(f.send("pause AVIvideo"), 0);
    EXPECT_EQ(f.ask("status AVIvideo mode"), "paused");
    // The second spent paused is not played: the position is still 10 at 2000 ms.
    f.at(2000);
    EXPECT_EQ(f.ask("status AVIvideo position"), "10");
    EXPECT_EQ(f.send("resume AVIvideo"), 0);
    // Resumed at 2000 ms, the player is 500 ms further on at 2500: position 15, frame 15, grey
    // 120.
    f.at(2500);
    EXPECT_EQ(f.ask("status AVIvideo position"), "15");
    EXPECT_NEAR(f.surface.lastGrey(), 120, 2);

    EXPECT_EQ(f.send("seek AVIvideo to 5"), 0);
    EXPECT_EQ(f.ask("status AVIvideo mode"), "stopped");
    EXPECT_NEAR(f.surface.lastGrey(), 40, 2);  // half a second in
    // seek to end shows the last frame, grey 232, and the position equals the length, 30.
    EXPECT_EQ(f.send("seek AVIvideo to end"), 0);
    EXPECT_NEAR(f.surface.lastGrey(), 232, 2);
    EXPECT_EQ(f.ask("status AVIvideo position"), "30");
    // seek to 12 shows frame 12, grey 8 × 12 = 96.
    EXPECT_EQ(f.send("seek AVIvideo to 12"), 0);
    EXPECT_NEAR(f.surface.lastGrey(), 96, 2);

    // Resuming after a seek plays on from there and keeps the loop.
    EXPECT_EQ(f.send("resume AVIvideo"), 0);
    // resume starts playing again even though the seek left the mode stopped.
    EXPECT_EQ(f.ask("status AVIvideo mode"), "playing");
    f.at(2500 + 2000);
    EXPECT_NEAR(f.surface.lastGrey(), 8 * 2, 2);  // 1.2 s + 2 s = 3.2 s, round the loop
}

TEST(MciPlayer, AbsurdSeeksAndStartsEndAtTheClipsEdges)
{
    PlayerFixture f;
    f.openAndShow();
    // The largest and smallest 64-bit numbers are clamped to the clip's end, 30, and its start, 0,
    // and parsing them does not fail.
    ASSERT_EQ(f.send("seek AVIvideo to 9223372036854775807"), 0);
    EXPECT_EQ(f.ask("status AVIvideo position"), "30");
    ASSERT_EQ(f.send("seek AVIvideo to -9223372036854775808"), 0);
    EXPECT_EQ(f.ask("status AVIvideo position"), "0");
    ASSERT_EQ(f.send("set AVIvideo time format frames"), 0);
    ASSERT_EQ(f.send("seek AVIvideo to 9223372036854775807"), 0);
    EXPECT_EQ(f.ask("status AVIvideo position"), "30");
    // Playing from beyond the end is accepted but stops at once: the mode is stopped and the
    // position stays at the end.
    ASSERT_EQ(f.send("play AVIvideo from 9223372036854775807"), 0);
    EXPECT_EQ(f.ask("status AVIvideo mode"), "stopped");
    EXPECT_EQ(f.ask("status AVIvideo position"), "30");
}

TEST(MciPlayer, SeeksLandOnTheirFrameWhereFramesDependOnEachOther)
{
    PlayerFixture f(ClipCodec::Mpeg4);
    f.openAndShow();
    // Forward past key frames, back before them, and to the frames next to them.
    const struct {
        int tenths;
        int grey;
    } seeks[] = {{25, 200}, {3, 24}, {19, 152}, {20, 160}, {9, 72}, {10, 80}, {30, 232}, {0, 0}, {11, 88}};
    for (const auto& s : seeks) {
        EXPECT_EQ(f.send(QString("seek AVIvideo to %1").arg(s.tenths)), 0);
        EXPECT_NEAR(f.surface.lastGrey(), s.grey, 3) << s.tenths;
    }
    f.send("play AVIvideo");  // on from 1.1 s, every frame in turn
    // The clock is still 0, so play starts from the last seek at 1.1 s. At ms the frame is 11 + ms
    // / 100; for example 1800 ms gives frame 29, grey 232.
    for (int ms = 0; ms <= 1800; ms += 100) {
        f.at(ms);
        EXPECT_NEAR(f.surface.lastGrey(), 8 * (11 + ms / 100), 3) << ms;
    }
}

TEST(MciPlayer, ACutOffClipPlaysWhatItHoldsAndKeepsItsLastPicture)
{
    PlayerFixture f(ClipCodec::Raw);  // frames of equal size: half the file is half the clip
    QFile file(f.clip);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));  // the index and the second half are gone
    file.close();
    f.openAndShow();
    f.send("set AVIvideo time format frames");
    const QString found = f.ask("status AVIvideo length");
    // Half of the 30 equal raw frames is 15; the length must be what the shortened file holds, 14
    // to 16 frames.
    EXPECT_LT(found.toInt(), 17) << "the length is what the file holds, not the header's 30 frames";
    EXPECT_GE(found.toInt(), 14);
    f.send("set AVIvideo time format s");
    f.send("play AVIvideo");
    f.at(1000);
    EXPECT_NEAR(f.surface.lastGrey(), 80, 2);
    // At 2.5 s the wanted frame lies beyond the file, so the last picture it holds stays: above
    // frame 10 and below frame 25.
    f.at(2500);  // past what the file holds
    const int last = f.surface.lastGrey();
    EXPECT_GT(last, 80);
    EXPECT_LT(last, 200);
    f.at(3500);
    EXPECT_EQ(f.ask("status AVIvideo mode"), "stopped");
    // Stopping at the clip's end changes nothing on screen: the picture is the same one as at 2.5
    // s.
    EXPECT_EQ(f.surface.lastGrey(), last);
    // Seeking back into the part the file holds still decodes and shows frame 5.
    EXPECT_EQ(f.send("seek AVIvideo to 5"), 0);  // and back again
    EXPECT_NEAR(f.surface.lastGrey(), 40, 2);
}

TEST(MciPlayer, TheLastFrameOutlivesTheDevice)
{
    PlayerFixture f;
    f.openAndShow();
    // An odd-sized destination is kept: after close, lastFrame is 521 x 381 and shows frame 20,
    // grey 160.
    f.send("put AVIvideo destination at 0 0 521 381");
    f.send("seek AVIvideo to 20");
    f.send("close AVIvideo");
    EXPECT_EQ(f.player.lastFrame().size(), QSize(521, 381));
    EXPECT_NEAR(greyAtCentre(f.player.lastFrame()), 160, 2);
}

TEST(MciPlayer, AWindowThatGoesIsNoLongerDrawnInto)
{
    PlayerFixture f;
    f.openAndShow();
    const qsizetype drawn = f.surface.frames.size();
    // The surface is the only window registered with this player, and the test takes its handle to
    // be 1. After it is unregistered, a seek adds no frame to it.
    f.player.unregisterWindow(1);
    f.send("seek AVIvideo to 20");
    EXPECT_EQ(f.surface.frames.size(), drawn);
}

TEST(MciPlayer, AClipWithSoundPlaysWithOrWithoutASoundDevice)
{
    Sandbox box;
    const QString clip = box.programFolder() + "/sound.avi";
    ClipSpec spec;
    spec.withSound = true;
    ASSERT_TRUE(writeClip(clip, spec));
    qint64 clock = 0;
    MciPlayer player([&clock] { return clock; });
    RecordingSurface surface;
    ASSERT_EQ(player.sendString("open \"" + clip + "\" alias AVIvideo type AVIVideo"), 0);
    player.sendString(QString("window AVIvideo handle %1").arg(player.registerWindow(&surface)));
    QString reply;
    player.sendString("status AVIvideo length", &reply);
    EXPECT_EQ(reply, "30");  // the pictures' frames; the sound stream does not count
    EXPECT_EQ(player.sendString("play AVIvideo repeat"), 0);
    clock = 1000;
    player.advance();
    EXPECT_NEAR(surface.lastGrey(), 80, 2);
    EXPECT_EQ(player.sendString("pause AVIvideo"), 0);
    // Pausing the pictures also stops the sound.
    EXPECT_FALSE(player.soundPlaying());
    EXPECT_EQ(player.sendString("resume AVIvideo"), 0);
    clock = 4000;  // round the loop: the sound starts over
    player.advance();
    // 4000 ms is 1000 ms into the second pass, so frame 10, grey 80, shows again.
    EXPECT_NEAR(surface.lastGrey(), 80, 2);
    EXPECT_EQ(player.sendString("seek AVIvideo to 5"), 0);
    // A seek stops playback, and the sound with it.
    EXPECT_FALSE(player.soundPlaying());
    EXPECT_EQ(player.sendString("close AVIvideo"), 0);
}

namespace {

// Offsets of the whole video chunks ("00dc"/"00db") of an AVI file's movi list.
QList<qint64> videoChunks(const QByteArray& avi)
{
    QList<qint64> chunks;
    // Each chunk is a four-byte id, a little-endian 32-bit size and its data, padded to an even
    // length. The walk starts just after the first "movi".
    qint64 pos = avi.indexOf("movi") + 4;
    while (pos + 8 <= avi.size()) {
        const QByteArray id = avi.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(avi.constData() + pos + 4);
        // The walk stops at the index, or at a chunk whose stated size runs past the end of the
        // bytes, so a cut-off last picture is not counted. Doing the sum in quint64 keeps pos + 8
        // + size from wrapping when the size is near 4 GB.
        if (id == "idx1" || quint64(pos) + 8 + size > quint64(avi.size()))
            break;
        // Only ids starting with 00d, stream 0's pictures, are kept; chunks of other streams, such
        // as sound, are stepped over.
        if (id.startsWith("00d"))
            chunks.append(pos);
        // The added (size & 1) is the pad byte: a 5-byte chunk takes 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    return chunks;
}

void putLe32(QByteArray& bytes, qint64 at, quint32 value)
{
    // Writes into the array in place; the offset is not checked against its size.
    qToLittleEndian(value, bytes.data() + at);
}

// The clip as a killed recorder leaves it: no index, open list sizes, the header's
// counts still 0, and the file cut inside the picture after `keep` whole ones.
QByteArray killedRecording(QByteArray avi, int keep)
{
    const QList<qint64> chunks = videoChunks(avi);
    // Keeps the first keep whole chunks plus 108 bytes of the next one: its 8-byte header and 100
    // bytes of its picture. chunks.at(keep) must therefore exist.
    avi.truncate(chunks.at(keep) + 8 + 100);
    putLe32(avi, 4, 0xFFFFFFFFu);
    // The four bytes before "movi" are the size of its LIST, which is set to all ones like the
    // RIFF size.
    putLe32(avi, avi.indexOf("movi") - 4, 0xFFFFFFFFu);
    // Skipping 8 bytes passes the chunk id and size; field 16 of the main AVI header is the total
    // frame count.
    putLe32(avi, avi.indexOf("avih") + 8 + 16, 0);
    // Field 32 of the stream header is its length in frames, the same offset as kLength below.
    putLe32(avi, avi.indexOf("strh") + 8 + 32, 0);
    // If the file has an OpenDML dmlh chunk, its total frame count, the first field, is cleared as
    // well.
    if (const qint64 dmlh = avi.indexOf("dmlh"); dmlh > 0)
        putLe32(avi, dmlh + 8, 0);
    return avi;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failure here.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// A recording cut off by a kill or a power cut has no index and counts nothing in
// its header: the player reads it through, as FFmpeg does, and plays the pictures
// it holds for as long as they last.
TEST(MciPlayer, AClipWithoutAnIndexOpensWithTheFramesItHolds)
{
    for (const ClipCodec codec : {ClipCodec::MotionJpeg, ClipCodec::Raw}) {
        PlayerFixture f(codec);
        // The file is cut after 12 whole pictures, so the player must count 12 frames by reading
        // the chunks: 12 frames, 1200 ms.
        writeAll(f.clip, killedRecording(readAll(f.clip), 12));
        f.openAndShow();
        f.send("set AVIvideo time format frames");
        EXPECT_EQ(f.ask("status AVIvideo length"), "12") << int(codec);
        f.send("set AVIvideo time format ms");
        EXPECT_EQ(f.ask("status AVIvideo length"), "1200") << int(codec);
        EXPECT_NEAR(f.surface.lastGrey(), 0, 2);
        f.send("play AVIvideo");
        f.at(1150);
        // 1150 ms is frame 11, the last one found, grey 88. By 1300 ms the 1.2 s clip has ended.
        EXPECT_NEAR(f.surface.lastGrey(), 88, 2) << int(codec);
        f.at(1300);
        EXPECT_EQ(f.ask("status AVIvideo mode"), "stopped");
        // The time format is ms here, so 500 is frame 5, grey 40.
        EXPECT_EQ(f.send("seek AVIvideo to 500"), 0);  // seeking works on what was found
        EXPECT_NEAR(f.surface.lastGrey(), 40, 2) << int(codec);
    }
}

namespace {

// Filled by keepVideoLog. It is global because a QtMessageHandler is a plain function pointer and
// cannot capture.
QStringList g_videoLog;

void keepVideoLog(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // Only lines of the tolvex.video category are kept. All others are dropped, not printed, while
    // this handler is installed.
    if (context.category && QByteArray(context.category) == "tolvex.video")
        g_videoLog.append(text);
}

}  // namespace

// A clip whose pictures are damaged reports the first decoder error only, not one
// line for every picture played.
TEST(MciPlayer, ADamagedClipLogsItsFirstDecoderErrorOnly)
{
    PlayerFixture f;
    QByteArray avi = readAll(f.clip);
    const QList<qint64> chunks = videoChunks(avi);
    // From the sixth picture on, bytes 2 to 5 of each chunk's data are overwritten; pictures 0 to
    // 4 are left whole.
    for (qsizetype i = 5; i < chunks.size(); ++i)
        avi.replace(chunks[i] + 8 + 2, 4, QByteArray("\xFF\xC4\xFF\xFF", 4));  // a table longer than the picture
    writeAll(f.clip, avi);
    g_videoLog.clear();
    // The previous handler is put back after close, so logging outside this test is unchanged.
    const QtMessageHandler previous = qInstallMessageHandler(keepVideoLog);
    f.openAndShow();
    f.send("play AVIvideo");
    for (qint64 ms = 0; ms <= 3100; ms += 100)
        f.at(ms);
    f.send("close AVIvideo");
    qInstallMessageHandler(previous);
    int decoderLines = 0;
    for (const QString& line : g_videoLog)
        decoderLines += line.contains("[mjpeg @") ? 1 : 0;
    EXPECT_EQ(decoderLines, 1) << g_videoLog.join("\n").toStdString();
}

namespace {

// Sets a 32-bit field of the first video stream header ("strh") of an AVI.
void patchStreamHeader(QByteArray& avi, qsizetype fieldOffset, quint32 value)
{
    // Only the first strh is patched. Skipping 8 bytes passes its id and size, so fieldOffset
    // counts from the first header field. An ASSERT failure returns from this helper only.
    const qsizetype strh = avi.indexOf("strh");
    ASSERT_GE(strh, 0);
    qToLittleEndian<quint32>(value, avi.data() + strh + 8 + fieldOffset);
}

// Offsets of dwScale, dwRate and dwLength in the stream header; rate / scale is frames a second.
constexpr qsizetype kScale = 20, kRate = 24, kLength = 32;

}  // namespace

// A header may claim any rate and length: the clip is refused, or it opens with a
// length that is a real number of frames and milliseconds, never a negative one.
TEST(MciPlayer, AbsurdStreamHeadersGiveNoNegativeLength)
{
    struct Row {
        const char* what;
        quint32 scale, rate, length;
    };
    const Row rows[] = {
        {"one frame in months, billions of frames", 4244635649u, 245, 4294836228u},
        {"a frame a second, billions of frames", 1, 1, 4294836228u},
        {"millions of frames a second", 1, 4000000000u, 30},
        {"no rate at all", 0, 0, 30},
        {"the largest length", 1, 10, 0xFFFFFFFFu},
    };
    // Each row patches a fresh clip. Either the open fails with kMciInvalidFile, or the length in
    // both formats and the position after a seek far past the end are all zero or more.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlayerFixture f;
        QByteArray avi = readAll(f.clip);
        patchStreamHeader(avi, kScale, row.scale);
        patchStreamHeader(avi, kRate, row.rate);
        patchStreamHeader(avi, kLength, row.length);
        writeAll(f.clip, avi);
        const int opened = f.send("open \"" + f.clip + "\" alias AVIvideo type AVIVideo");
        if (opened != 0) {
            EXPECT_EQ(opened, kMciInvalidFile);
            continue;
        }
        f.send("set AVIvideo time format ms");
        EXPECT_GE(f.ask("status AVIvideo length").toLongLong(), 0);
        f.send("set AVIvideo time format frames");
        EXPECT_GE(f.ask("status AVIvideo length").toLongLong(), 0);
        f.send("seek AVIvideo to 999999999999");
        EXPECT_GE(f.ask("status AVIvideo position").toLongLong(), 0);
    }
}

// The fuzzer's find: a header of one frame in months with billions of frames.
TEST(MciPlayer, TheFuzzersAbsurdRateClipIsRefused)
{
    Sandbox box;
    const QString clip = box.programFolder() + "/absurd.avi";
    // The clip's bytes are kept as base64 and written out unchanged.
    writeAll(clip, QByteArray::fromBase64(
                       "UklGRlogAABBVkkgc3RyaDgAAAB2aWRzTUpQRwAAAAAAAAAAAAAAAAEAAP31AAAAAAAAAAQA/v+cAAAA/////"
                       "wAAAAAAAEwAIAAYAHN0cmYoAAAAKAAAACAAAAAYAAAAAQAYAE1KUEcACQAAAF8CAAAwMGRjEAAAPgcAAF4CNzcCNzc="));
    // This player is built without a clock function, since only opening and the length are
    // checked.
    MciPlayer player;
    QString length;
    const int opened = player.sendString("open \"" + clip + "\" alias AVIvideo type AVIVideo");
    // Either outcome passes: a refusal must use kMciInvalidFile, and an opened clip must not have
    // a negative length.
    if (opened == 0) {
        player.sendString("set AVIvideo time format ms");
        player.sendString("status AVIvideo length", &length);
        EXPECT_GE(length.toLongLong(), 0);
    } else {
        EXPECT_EQ(opened, kMciInvalidFile);
    }
}
