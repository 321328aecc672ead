/*
 * Passes the FFmpeg function list, the video log category and the name "FFmpeg" to
 * TOLVEX_LAZY_FUNCTIONS, with five library file names built from the major versions in the FFmpeg
 * headers.
 */
#include "platform/video/FfmpegApi.h"

#include "platform/base/SharedLibraries.h"
#include "platform/video/VideoLog.h"

namespace ffmpeg {

// Joins the pieces into one literal: "avutil" with major N gives "libavutil.so.N"; AV_STRINGIFY
// expands the version macro first, so the number goes into the name rather than the macro's own
// name.
#define TOLVEX_SONAME(library, major) QStringLiteral("lib" library ".so." AV_STRINGIFY(major))

// The libraries of the versions the program was built against.
TOLVEX_LAZY_FUNCTIONS(TOLVEX_FFMPEG_FUNCTIONS, platform::video::lcVideo, QStringLiteral("FFmpeg"),
                      TOLVEX_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
                      TOLVEX_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                      TOLVEX_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
                      TOLVEX_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                      TOLVEX_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR))

}  // namespace ffmpeg
