/*
 * Writes an AVI file through FFmpeg's muxer, with FFmpeg's I/O going through callbacks on a
 * descriptor the muxer created itself. Calls follow a fixed order: open() makes the output
 * context, addVideo() and addAudio() add streams, and begin() creates the file, attaches the I/O
 * context and writes the header. write() then takes each packet, and finish() writes the trailer,
 * flushes and closes. fdSlot_ holds the descriptor, and its address is the opaque pointer both
 * callbacks read.
 */
#include "platform/video/AviMuxer.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::video {

namespace {

constexpr int kIoBufferSize = 1 << 16;

// FFmpeg 7 hands the bytes to write as const; the versions before do not.
#if defined(FF_API_AVIO_WRITE_NONCONST) && !FF_API_AVIO_WRITE_NONCONST
using WrittenBytes = const uint8_t*;
#else
using WrittenBytes = uint8_t*;
#endif

// The opaque pointer is the address of the muxer's fdSlot_.
int fdOf(void* opaque)
{
    return *static_cast<const int*>(opaque);
}

// Partial writes are continued and EINTR is retried. Any other error comes back as a negative
// AVERROR, which FFmpeg records on the I/O context; success returns the full size.
int writeBytes(void* opaque, WrittenBytes bytes, int size)
{
    int done = 0;
    while (done < size) {
        const ssize_t put = ::write(fdOf(opaque), bytes + done, size_t(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return AVERROR(errno);
        done += int(put);
    }
    return done;
}

int64_t seekTo(void* opaque, int64_t offset, int whence)
{
    // AVSEEK_SIZE asks for the file's size, answered from fstat without moving the offset.
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(fdOf(opaque), &info) == 0 ? int64_t(info.st_size) : AVERROR(errno);
    }
    // The force bit is masked off, leaving a plain SEEK_SET, SEEK_CUR or SEEK_END for lseek.
    const off_t at = ::lseek(fdOf(opaque), off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

}  // namespace

AviMuxer::~AviMuxer()
{
    // A file left unfinished still gets every byte written so far.
    if (io_)
        ffmpeg::fn().avio_flush(io_.get());
}

Result AviMuxer::open(const QString& path)
{
    if (Result loaded = ffmpeg::load(); !loaded)
        return loaded;
    AVFormatContext* raw = nullptr;
    // The format is named directly as "avi", so nothing is guessed from the path.
    const int rc = ffmpeg::fn().avformat_alloc_output_context2(&raw, nullptr, "avi", nullptr);
    if (rc < 0 || !raw)
        return Result::failure(ffmpeg::errorText(rc));
    context_.reset(raw);
    // The path is only kept here; the file itself is created in begin().
    path_ = path;
    return Result::success();
}

int AviMuxer::addVideo(const AVCodecContext& encoder)
{
    AVStream* stream = ffmpeg::fn().avformat_new_stream(context_.get(), nullptr);
    if (!stream)
        return -1;
    ffmpeg::fn().avcodec_parameters_from_context(stream->codecpar, &encoder);
    stream->time_base = encoder.time_base;
    // The frame rate is the inverse of the encoder's time base: 1/25 gives 25 frames per second.
    stream->avg_frame_rate = av_inv_q(encoder.time_base);
    return stream->index;
}

int AviMuxer::addAudio(const capdriver::WaveFormat& format)
{
    AVStream* stream = ffmpeg::fn().avformat_new_stream(context_.get(), nullptr);
    if (!stream)
        return -1;
    AVCodecParameters* p = stream->codecpar;
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    // As in the capture code, 8 bits means unsigned PCM and any other depth signed 16-bit
    // little-endian.
    p->codec_id = format.bitsPerSample == 8 ? AV_CODEC_ID_PCM_U8 : AV_CODEC_ID_PCM_S16LE;
    p->sample_rate = int(format.samplesPerSec);
    ffmpeg::fn().av_channel_layout_default(&p->ch_layout, format.channels);
    p->bits_per_coded_sample = format.bitsPerSample;
    p->block_align = format.blockAlign;
    // For 44100 Hz 16-bit stereo, 176400 bytes per second give a bit rate of 1,411,200.
    p->bit_rate = qint64(format.avgBytesPerSec) * 8;
    // One tick per sample, so audio timestamps count samples.
    stream->time_base = AVRational{1, int(format.samplesPerSec)};
    return stream->index;
}

Result AviMuxer::begin()
{
    if (Result made = platform::createNewFile(path_, file_); !made)
        return made;
    // The slot is filled before the I/O context exists, so every callback sees the new descriptor.
    fdSlot_ = file_.get();
    auto* buffer = static_cast<unsigned char*>(ffmpeg::fn().av_malloc(kIoBufferSize));
    AVIOContext* io =
        buffer ? ffmpeg::fn().avio_alloc_context(buffer, kIoBufferSize, 1, &fdSlot_, nullptr, writeBytes, seekTo)
               : nullptr;
    if (!io) {
        // When the buffer was allocated but the context was not, the buffer is freed here; freeing
        // a null buffer does nothing.
        ffmpeg::fn().av_free(buffer);
        platform::removeOwnNewFile(path_, file_);
        return Result::failure(QStringLiteral("cannot make an output context for %1").arg(path_));
    }
    io_.reset(io);
    context_->pb = io;
    // The custom I/O flag keeps FFmpeg from closing pb itself, since io_ owns it.
    context_->flags |= AVFMT_FLAG_CUSTOM_IO;
    const int rc = ffmpeg::fn().avformat_write_header(context_.get(), nullptr);
    if (rc < 0) {
        // pb is detached from the context before the file it writes to is removed.
        context_->pb = nullptr;
        platform::removeOwnNewFile(path_, file_);
        return Result::failure(ffmpeg::errorText(rc));
    }
    begun_ = true;
    return Result::success();
}

Result AviMuxer::write(AVPacket* packet, int stream, AVRational from)
{
    packet->stream_index = stream;
    // Timestamps move from the caller's units to the stream's: audio in 1/44100 stays unchanged
    // when `from` is also 1/44100.
    ffmpeg::fn().av_packet_rescale_ts(packet, from, context_->streams[stream]->time_base);
    const int rc = ffmpeg::fn().av_interleaved_write_frame(context_.get(), packet);
    if (rc < 0)
        return Result::failure(ffmpeg::errorText(rc));
    // A failed callback write is recorded on the I/O context even when av_interleaved_write_frame
    // reports success, so that error is checked as well.
    if (context_->pb->error < 0)
        return Result::failure(ffmpeg::errorText(context_->pb->error));
    return Result::success();
}

Result AviMuxer::finish()
{
    if (!begun_)
        return Result::failure("not begun");
    // begun_ is cleared first, so a second finish() reports "not begun".
    begun_ = false;
    int rc = ffmpeg::fn().av_write_trailer(context_.get());
    if (rc >= 0)
        ffmpeg::fn().avio_flush(context_->pb);
    // A write error that surfaced only during the flush replaces a good trailer result.
    if (rc >= 0 && context_->pb->error < 0)
        rc = context_->pb->error;
    // The context and FFmpeg's I/O are released before the descriptor closes, so no callback can
    // run on a closed descriptor.
    context_->pb = nullptr;
    io_.reset();
    const int closed = ::close(file_.release());
    // close() can report a write error that surfaced late; it counts only when everything before
    // succeeded.
    if (rc >= 0 && closed != 0)
        rc = AVERROR(errno);
    return rc < 0 ? Result::failure(ffmpeg::errorText(rc)) : Result::success();
}

}  // namespace platform::video
