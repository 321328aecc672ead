/*
 * Builds V4L2 capture format requests for packed RGB24 and Motion JPEG, checks whether the
 * driver's adjusted answer is exactly what was asked, and reasons about the frame sizes a camera's
 * own formats offer. rgb24Request is the base that mjpegRequest changes only in pixel format.
 * NativeFormat::offers tests one size against discrete sizes and stepwise ranges; reportedSizes
 * and decodeMjpegDirectly both build on it.
 */
#include "platform/capdriver/V4l2Format.h"

#include <algorithm>

namespace platform::capdriver {

v4l2_format rgb24Request(QSize size)
{
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    f.fmt.pix.width = quint32(size.width());
    f.fmt.pix.height = quint32(size.height());
    f.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    f.fmt.pix.field = V4L2_FIELD_ANY;
    return f;
}

bool deliversExactly(const v4l2_format& asked, const v4l2_format& answer)
{
    return answer.type == asked.type && answer.fmt.pix.width == asked.fmt.pix.width
           && answer.fmt.pix.height == asked.fmt.pix.height
           && answer.fmt.pix.pixelformat == asked.fmt.pix.pixelformat;
}

quint32 rowStride(const v4l2_pix_format& pix)
{
    // A driver may leave bytesperline at zero or below the pixel bytes; e.g. width 640 with
    // bytesperline 0 gives 1920.
    return std::max(pix.bytesperline, pix.width * 3);
}

v4l2_format mjpegRequest(QSize size)
{
    v4l2_format f = rgb24Request(size);
    f.fmt.pix.pixelformat = V4L2_PIX_FMT_MJPEG;
    return f;
}

bool isMjpeg(quint32 pixelformat)
{
    return pixelformat == V4L2_PIX_FMT_MJPEG || pixelformat == V4L2_PIX_FMT_JPEG;
}

bool NativeFormat::offers(QSize size) const
{
    if (sizes.contains(size))
        return true;
    const auto w = quint32(size.width()), h = quint32(size.height());
    for (const v4l2_frmsize_stepwise& r : ranges) {
        const bool inside = w >= r.min_width && w <= r.max_width && h >= r.min_height && h <= r.max_height;
        // A zero step (as a continuous range may report) is taken as 1, so the modulo never
        // divides by zero; e.g. range 320..1280 step 16 offers 640, as (640-320)%16 is 0.
        const quint32 sw = std::max(r.step_width, 1u), sh = std::max(r.step_height, 1u);
        if (inside && (w - r.min_width) % sw == 0 && (h - r.min_height) % sh == 0)
            return true;
    }
    return false;
}

QList<QSize> reportedSizes(const QList<NativeFormat>& formats)
{
    // The picture sizes cameras and screens commonly use, looked for in a range.
    static const QSize kUsualSizes[] = {{160, 120},   {176, 144},  {320, 240},   {352, 288},   {640, 360},
                                        {640, 480},   {720, 480},  {800, 600},   {960, 540},   {1024, 768},
                                        {1280, 720},  {1280, 960}, {1280, 1024}, {1600, 1200}, {1920, 1080},
                                        {2560, 1440}, {3840, 2160}};
    QList<QSize> found;
    for (const NativeFormat& f : formats) {
        found += f.sizes;
        for (const v4l2_frmsize_stepwise& r : f.ranges) {
            // One range alone in a NativeFormat, so offers checks each usual size against this
            // range only, not the format's discrete sizes.
            NativeFormat range;
            range.ranges = {r};
            found += QSize(int(r.min_width), int(r.min_height));
            found += QSize(int(r.max_width), int(r.max_height));
            for (QSize usual : kUsualSizes)
                if (range.offers(usual))
                    found += usual;
        }
    }
    // A range corner cast to int can be zero or negative; such sizes are dropped before sorting.
    found.removeIf([](QSize s) { return s.width() <= 0 || s.height() <= 0; });
    // Ordered by width, then height, so equal sizes sit side by side for std::unique below.
    std::sort(found.begin(), found.end(),
              [](QSize a, QSize b) { return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height()); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool decodeMjpegDirectly(const QList<NativeFormat>& formats, QSize size)
{
    bool mjpeg = false;
    for (const NativeFormat& f : formats) {
        if (!f.offers(size))
            continue;
        // Any uncompressed format with the size settles it at once, whatever order the formats
        // come in; a compressed format other than Motion JPEG leaves mjpeg unchanged.
        if (!f.compressed)
            return false;
        mjpeg = mjpeg || isMjpeg(f.pixelformat);
    }
    return mjpeg;
}

}  // namespace platform::capdriver
