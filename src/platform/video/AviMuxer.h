#pragma once

#include "platform/base/Result.h"
#include "platform/capdriver/CaptureSequence.h"
#include "platform/files/NewFile.h"
#include "platform/video/FfmpegHandles.h"

namespace platform::video {

// One AVI file being written: its streams, the interleaved packets and the index.
// A muxer that began but did not finish still closes its file; finish() writes the
// index, which makes the file whole. The file is always a new one: begin() creates
// it exclusively and FFmpeg writes through the muxer's own descriptor, so a taken
// name (another recording, a picture, a pipe, a link) is refused without being
// opened, and nothing ever waits on a pipe or a device.
class AviMuxer {
public:
    AviMuxer() = default;
    ~AviMuxer();
    AviMuxer(const AviMuxer&) = delete;
    AviMuxer& operator=(const AviMuxer&) = delete;

    Result open(const QString& path);
    // Both before begin(). The stream numbers are returned.
    int addVideo(const AVCodecContext& encoder);
    int addAudio(const capdriver::WaveFormat& format);
    Result begin();
    // Takes the packet's content; its times are in `from` units.
    Result write(AVPacket* packet, int stream, AVRational from);
    Result finish();
    bool begun() const { return begun_; }

private:
    // Destroyed in reverse: the muxer's context, then FFmpeg's view of the file, then the file.
    platform::UniqueFd file_;
    int fdSlot_ = -1;  // what FFmpeg's callbacks write to
    ffmpeg::IoContext io_;
    ffmpeg::FormatOutput context_;
    QString path_;
    bool begun_ = false;
};

}  // namespace platform::video
