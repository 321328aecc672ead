/*
 * Mends an AVI file whose writer stopped before writing its index and sizes, which shows as a RIFF
 * size still at 0xFFFFFFFF. closeBrokenAvi reads up to 1 MiB of header, and walkHeader records
 * where avih, dmlh, each stream's strh and strf, and the movi list lie. wholeChunks then lists the
 * complete stream chunks after movi. An idx1 index is written after the last whole chunk, cutting
 * off any partial tail, and the RIFF and movi sizes, the frame counts and each stream's length are
 * patched. A file with no video chunk is removed, and on a full disk chunks are dropped from the
 * end until the index fits.
 */
#include "platform/video/AviRepair.h"

#include "platform/base/SystemReason.h"
#include "platform/files/NewFile.h"
#include "platform/video/VideoLog.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <cctype>
#include <map>
#include <vector>

namespace platform::video {

namespace {

constexpr quint32 kOpenSize = 0xFFFFFFFFu;   // a list size the writer has not filled in yet
constexpr quint32 kIndexKeyFrame = 0x10;     // AVIIF_KEYFRAME
constexpr qint64 kHeaderLimit = 1 << 20;     // the header lists lie well within this

quint32 u32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 u16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

struct StreamHeader {
    qint64 strhData = -1;  // file offset of the strh data
    bool video = false;
    bool audio = false;
    quint32 sampleSize = 0;
    quint16 blockAlign = 0;
};

struct Layout {
    qint64 avihData = -1;
    qint64 dmlhData = -1;
    qint64 moviType = -1;  // the offset of "movi"; index offsets count from here
    std::vector<StreamHeader> streams;
};

// Walks the chunks of [from, to) of the header, noting the places it rewrites.
void walkHeader(const QByteArray& h, qint64 from, qint64 to, Layout& layout, StreamHeader* stream)
{
    qint64 pos = from;
    // Each chunk has an 8-byte head of id and size, and its data is padded to an even length: a
    // size of 5 puts the next chunk at data + 6.
    while (pos + 8 <= to) {
        const QByteArray id = h.mid(pos, 4);
        const quint32 size = u32(h, pos + 4);
        const qint64 data = pos + 8;
        // A LIST's first four data bytes are its type; its children start at data + 4.
        if (id == "LIST" && data + 4 <= h.size()) {
            const QByteArray type = h.mid(data, 4);
            // The movi list ends the walk; its chunks are read from the file by wholeChunks.
            if (type == "movi") {
                layout.moviType = data;
                return;
            }
            // A list's end is clamped to the bytes actually read, so a size running past them
            // cannot overrun the header.
            const qint64 end = std::min<qint64>(data + qint64(size), h.size());
            // A strl list starts a new stream entry, and the strh and strf found inside it attach
            // to that entry.
            if (type == "strl") {
                layout.streams.push_back({});
                walkHeader(h, data + 4, end, layout, &layout.streams.back());
            } else {
                walkHeader(h, data + 4, end, layout, stream);
            }
        } else if (id == "avih" && data + 20 <= h.size()) {
            layout.avihData = data;
        } else if (id == "dmlh" && data + 4 <= h.size()) {
            layout.dmlhData = data;
        } else if (id == "strh" && stream && data + 48 <= h.size()) {
            stream->strhData = data;
            stream->video = h.mid(data, 4) == "vids";
            stream->audio = h.mid(data, 4) == "auds";
            stream->sampleSize = u32(h, data + 44);
        } else if (id == "strf" && stream && stream->audio && data + 14 <= h.size()) {
            stream->blockAlign = u16(h, data + 12);
        }
        // A size still open gives no place for what follows, so the walk of this level stops.
        if (size == kOpenSize)
            return;
        // A real size is followed, plus one pad byte when it is odd.
        pos = data + qint64(size) + (size & 1);
    }
}

struct Chunk {
    QByteArray id;
    qint64 offset = 0;  // of its id, from the file's start
    quint32 size = 0;
    int stream = -1;
};

bool isStreamChunkId(const QByteArray& id)
{
    // Stream chunk ids are two digits of stream number followed by two letters or digits, as in
    // "00dc" or "01wb"; "idx1" fails on its first byte.
    return id.size() == 4 && std::isdigit(uchar(id[0])) && std::isdigit(uchar(id[1])) && std::isalnum(uchar(id[2]))
           && std::isalnum(uchar(id[3]));
}

// The whole chunks of the movi list, in the order they were written.
std::vector<Chunk> wholeChunks(QFile& file, qint64 firstChunk)
{
    std::vector<Chunk> chunks;
    const qint64 size = file.size();
    qint64 pos = firstChunk;
    while (pos + 8 <= size) {
        file.seek(pos);
        const QByteArray head = file.read(8);
        // The walk stops at the first short head or id that is not a stream chunk.
        if (head.size() < 8 || !isStreamChunkId(head.left(4)))
            break;
        const quint32 length = u32(head, 4);
        const qint64 end = pos + 8 + qint64(length) + (length & 1);
        // A chunk whose data runs past the end of the file is partial, and it and everything after
        // it are left out.
        if (end > size)
            break;
        // The stream number comes from the two digits: "01wb" gives 1.
        chunks.push_back({head.left(4), pos, length, (head[0] - '0') * 10 + (head[1] - '0')});
        pos = end;
    }
    return chunks;
}

qint64 chunkEnd(const Chunk& c)
{
    // The offset just past a chunk, including its pad byte: size 7 at offset 100 ends at 116.
    return c.offset + 8 + qint64(c.size) + (c.size & 1);
}

bool writeAt(QFile& file, qint64 at, const QByteArray& bytes)
{
    return file.seek(at) && file.write(bytes) == bytes.size();
}

Result failed(const QString& path, const QString& why)
{
    const QString reason = QStringLiteral("cannot close %1: %2").arg(path, why);
    qCWarning(lcVideo).noquote() << reason;
    return Result::failure(reason);
}

}  // namespace

AviCloseResult closeBrokenAvi(const QString& path)
{
    AviCloseResult out;
    // Only a regular file is mended, and the open never waits on a pipe or a device.
    const platform::UniqueFd fd(
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return {failed(path, systemReason(errno)), 0, false};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {failed(path, QStringLiteral("not a regular file")), 0, false};
    QFile file;
    // The QFile does not take the descriptor, which UniqueFd closes. Unbuffered makes each write
    // reach the descriptor at once.
    if (!file.open(fd.get(), QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return {failed(path, file.errorString()), 0, false};
    const QByteArray header = file.read(kHeaderLimit);
    Layout layout;
    const bool riff = header.size() >= 12 && header.startsWith("RIFF") && header.mid(8, 4) == "AVI ";
    if (riff) {
        if (u32(header, 4) != kOpenSize)
            return {Result::success(), 0, false};  // closed by its writer
        // A header that is not RIFF AVI, or that has no movi list, yields no chunks and takes the
        // no-frame path below.
        walkHeader(header, 12, header.size(), layout, nullptr);
    }
    std::vector<Chunk> chunks;
    if (riff && layout.moviType > 0)
        chunks = wholeChunks(file, layout.moviType + 4);
    const auto isVideo = [&](const Chunk& c) {
        // A chunk is video only when its stream number names a parsed strl whose strh type was
        // "vids".
        return c.stream >= 0 && c.stream < int(layout.streams.size()) && layout.streams[size_t(c.stream)].video;
    };
    const auto videoFrames = [&] {
        qint64 frames = 0;
        for (const Chunk& c : chunks)
            frames += isVideo(c) ? 1 : 0;
        return frames;
    };
    if (videoFrames() == 0) {
        file.close();
        // The recorder's own file; one put at its name meanwhile stays.
        out.removed = platform::removeOwnNewFile(path, fd).ok;
        out.result = Result::failure(QStringLiteral("no frame reached the disk; the empty file was removed"));
        qCWarning(lcVideo).noquote() << "recording" << path << "held no frame and was removed";
        return out;
    }
    // Index entries are 16 bytes; on a full disk chunks come off the end until the
    // index fits where they were. Any other write error leaves the file as it is.
    for (;;) {
        const qint64 frames = videoFrames();
        const qint64 moviEnd = chunkEnd(chunks.back());
        // The idx1 data size is 16 bytes per chunk.
        QByteArray index = "idx1" + le32(quint32(chunks.size() * 16));
        std::map<int, qint64> counts;
        std::map<int, qint64> bytes;
        for (const Chunk& c : chunks) {
            // Each entry is marked a key frame, and its offset counts from the "movi" type field:
            // a chunk starting right after it has offset 4.
            index += c.id + le32(kIndexKeyFrame) + le32(quint32(c.offset - layout.moviType)) + le32(c.size);
            // Chunk counts and data bytes per stream feed the stream lengths patched below.
            ++counts[c.stream];
            bytes[c.stream] += c.size;
        }
        const qint64 total = moviEnd + index.size();
        // errno is cleared first so its value after the writes tells why they failed.
        errno = 0;
        // The resize cuts any partial tail before the index is written at moviEnd.
        const bool indexWritten = file.resize(moviEnd) && writeAt(file, moviEnd, index) && file.flush();
        const int indexErrno = errno;
        if (!indexWritten) {
            if (indexErrno != ENOSPC && indexErrno != EFBIG && indexErrno != EDQUOT)
                return {failed(path, file.errorString()), frames, false};
            file.unsetError();
            qint64 freed = 0;
            std::vector<Chunk> kept = chunks;
            // Chunks are dropped from the end until they free the index size plus 8: for a
            // 1600-byte index, at least 1608 bytes. The next pass builds a smaller index for the
            // chunks that remain.
            while (!kept.empty() && freed < index.size() + 8) {
                freed += chunkEnd(kept.back()) - kept.back().offset;
                kept.pop_back();
            }
            chunks.swap(kept);
            // If no video chunk would remain, the full list is restored, the file is cut back to
            // its last whole chunk, and repair fails.
            if (videoFrames() == 0) {
                chunks.swap(kept);
                file.resize(chunkEnd(chunks.back()));
                return {failed(path, QStringLiteral("no room for the index")), frames, false};
            }
            continue;
        }
        // The RIFF size excludes its own 8-byte head. The movi size counts from the type field to
        // moviEnd: movi at 2048 and moviEnd 10048 give 8000.
        bool ok = writeAt(file, 4, le32(quint32(total - 8)))
                  && writeAt(file, layout.moviType - 4, le32(quint32(moviEnd - layout.moviType)));
        if (ok && layout.avihData > 0)
            ok = writeAt(file, layout.avihData + 16, le32(quint32(frames)));
        if (ok && layout.dmlhData > 0)
            ok = writeAt(file, layout.dmlhData, le32(quint32(frames)));
        for (size_t i = 0; ok && i < layout.streams.size(); ++i) {
            const StreamHeader& st = layout.streams[i];
            if (st.strhData < 0)
                continue;
            qint64 length = counts[int(i)];
            // Audio with a fixed sample size counts its length in blocks: 176400 bytes at block
            // alignment 4 give 44100. Every other stream counts its chunks.
            if (st.audio && st.sampleSize > 0)
                length = bytes[int(i)] / std::max<quint16>(1, st.blockAlign);
            // dwLength lies at offset 32 of the strh data.
            ok = writeAt(file, st.strhData + 32, le32(quint32(length)));
        }
        if (!(ok && file.flush()))
            return {failed(path, file.errorString()), frames, false};
        out.result = Result::success();
        out.videoFrames = frames;
        return out;
    }
}

}  // namespace platform::video
