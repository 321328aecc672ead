/*
 * Drives a V4L2 capture node. open opens the node through V4l2Io, sets a size with applySize and
 * starts a V4l2Stream, whose thread fills slot_. setFormat checks a new size with VIDIOC_TRY_FMT
 * and only records it in pendingSize_. The next frame() call then restarts the stream with
 * switchStream before taking from slot_. switchStream puts the old size back when the new one is
 * not met exactly, and marks slot_ failed when no stream restarts. sizes asks the camera's native
 * formats first, then libv4l2's RGB24 list, then tries a fixed list of common sizes.
 */
#include "platform/capdriver/V4l2Device.h"

#include "platform/capdriver/V4l2Controls.h"
#include "platform/capdriver/V4l2Format.h"
#include "platform/capdriver/V4l2Log.h"

#include <algorithm>
#include <cerrno>

namespace platform::capdriver {

namespace {

constexpr QSize kFallbackSize{640, 480};

}  // namespace

V4l2Device::V4l2Device(std::shared_ptr<V4l2Io> io, V4l2NodeInfo node) : io_(std::move(io)), node_(std::move(node)) {}

QSize V4l2Device::currentSize()
{
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Falls back to 640x480 when the driver reports no size or a zero size.
    if (io_->ioctl(fd_.get(), VIDIOC_G_FMT, &f) != 0 || f.fmt.pix.width == 0 || f.fmt.pix.height == 0)
        return kFallbackSize;
    return QSize(int(f.fmt.pix.width), int(f.fmt.pix.height));
}

QList<NativeFormat> V4l2Device::nativeFormats()
{
    QList<NativeFormat> formats;
    v4l2_fmtdesc d{};
    d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The driver ends the list by failing the ioctl, so the index counts up until the first
    // failure.
    for (d.index = 0; io_->ioctl(fd_.get(), VIDIOC_ENUM_FMT, &d) == 0; ++d.index) {
        // Formats that libv4l2 converts in software are skipped, so only the camera's own formats
        // are listed.
        if (d.flags & V4L2_FMT_FLAG_EMULATED)
            continue;
        NativeFormat f;
        f.pixelformat = d.pixelformat;
        f.compressed = d.flags & V4L2_FMT_FLAG_COMPRESSED;
        v4l2_frmsizeenum e{};
        e.pixel_format = d.pixelformat;
        for (e.index = 0; io_->ioctl(fd_.get(), VIDIOC_ENUM_FRAMESIZES, &e) == 0; ++e.index) {
            if (e.type == V4L2_FRMSIZE_TYPE_DISCRETE)
                f.sizes.append(QSize(int(e.discrete.width), int(e.discrete.height)));
            else
                f.ranges.append(e.stepwise);
        }
        formats.append(f);
    }
    return formats;
}

std::optional<v4l2_pix_format> V4l2Device::applySize(QSize size)
{
    // Motion JPEG that only the camera's compressed format has is decoded by the
    // stream itself: libv4l2's conversion of it is too slow for full-HD previews.
    if (decodeMjpegDirectly(nativeFormats(), size)) {
        v4l2_format f = mjpegRequest(size);
        // Accepted only when the driver answers with Motion JPEG at exactly this size. Any other
        // answer falls through to RGB24.
        if (io_->ioctl(fd_.get(), VIDIOC_S_FMT, &f) == 0 && isMjpeg(f.fmt.pix.pixelformat)
            && f.fmt.pix.width == quint32(size.width()) && f.fmt.pix.height == quint32(size.height()))
            return f.fmt.pix;
    }
    v4l2_format f = rgb24Request(size);
    if (io_->ioctl(fd_.get(), VIDIOC_S_FMT, &f) != 0) {
        warnSystemFailure("VIDIOC_S_FMT on", node_.path, errno);
        return std::nullopt;
    }
    // The driver may change the request, so a non-RGB24 answer or a zero size is refused.
    if (f.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || f.fmt.pix.width == 0 || f.fmt.pix.height == 0) {
        qCWarning(lcV4l2).noquote() << node_.path << "offers no 24-bit RGB picture of" << size;
        return std::nullopt;
    }
    return f.fmt.pix;
}

bool V4l2Device::open(const std::optional<BitmapFormat>& wanted)
{
    if (isOpen())
        return false;
    fd_ = V4l2Fd(*io_, io_->open(node_.path));
    if (!fd_.valid()) {
        warnSystemFailure("opening", node_.path, errno);
        return false;
    }
    const auto pix = applySize(wanted ? wanted->size() : currentSize());
    // On failure the stream is destroyed at scope end and the descriptor is closed, leaving the
    // device closed.
    auto stream = std::make_unique<V4l2Stream>(*io_, fd_.get(), slot_, node_.path);
    if (!pix || !stream->start(*pix)) {
        fd_.reset();
        return false;
    }
    pix_ = *pix;
    stream_ = std::move(stream);
    pendingSize_.reset();
    // A depth that isStreamDepth refuses is replaced by 24 bits.
    bitCount_ = wanted && isStreamDepth(wanted->bitCount) ? wanted->bitCount : quint16(24);
    return true;
}

void V4l2Device::close()
{
    // The stream is destroyed before the descriptor it reads from is closed.
    stream_.reset();
    fd_.reset();
    pendingSize_.reset();
}

BitmapFormat V4l2Device::format() const
{
    // A size accepted on trial is reported at once, though the stream still runs at the applied
    // size.
    const QSize size = pendingSize_.value_or(appliedSize());
    return {size.width(), size.height(), bitCount_, 0};
}

V4l2Device::Trial V4l2Device::trial(QSize size)
{
    const v4l2_format asked = rgb24Request(size);
    v4l2_format answer = asked;
    if (io_->ioctl(fd_.get(), VIDIOC_TRY_FMT, &answer) != 0)
        return Trial::Unsupported;
    return deliversExactly(asked, answer) ? Trial::Exact : Trial::Refused;
}

bool V4l2Device::setFormat(const BitmapFormat& format)
{
    if (!isOpen() || !isRequestable(format))
        return false;
    const QSize size = format.size();
    // Same size: only the depth changes, with no restart.
    if (size == this->format().size()) {
        bitCount_ = format.bitCount;
        return true;
    }
    switch (trial(size)) {
    case Trial::Refused:
        return false;
    case Trial::Exact:
        // Only the size the caller settles on costs a stream restart, at the next frame.
        if (size == appliedSize())
            pendingSize_.reset();
        else
            pendingSize_ = size;
        bitCount_ = format.bitCount;
        return true;
    case Trial::Unsupported:
        break;
    }
    // A driver without a trial gets the real attempt now.
    pendingSize_.reset();
    if (!switchStream(size))
        return false;
    bitCount_ = format.bitCount;
    return true;
}

bool V4l2Device::switchStream(QSize size)
{
    stream_->stop();
    const QSize old = appliedSize();
    auto pix = applySize(size);
    // A driver answer of another size counts as a refusal: the old size is applied again, and
    // false is returned even when the stream restarts.
    const bool exact = pix && QSize(int(pix->width), int(pix->height)) == size;
    if (!exact)
        pix = applySize(old);
    if (pix)
        pix_ = *pix;
    if (!pix || !stream_->start(pix_)) {
        // Marks the slot failed, which wakes waiting takers and makes failed() true while the
        // device is open.
        slot_.fail();
        return false;
    }
    return exact;
}

void V4l2Device::applyPendingSize()
{
    const QSize size = *pendingSize_;
    // Cleared before switching, so a size that fails is not tried again at every frame.
    pendingSize_.reset();
    if (!switchStream(size))
        qCWarning(lcV4l2).noquote() << node_.path << "accepted" << size << "on trial but not when set";
}

QList<QSize> V4l2Device::enumeratedSizes()
{
    QList<QSize> found;
    v4l2_frmsizeenum e{};
    e.pixel_format = V4L2_PIX_FMT_RGB24;
    for (e.index = 0; io_->ioctl(fd_.get(), VIDIOC_ENUM_FRAMESIZES, &e) == 0; ++e.index) {
        if (e.type != V4L2_FRMSIZE_TYPE_DISCRETE)
            return {};  // a range: the trial below finds the usual sizes in it
        found.append(QSize(int(e.discrete.width), int(e.discrete.height)));
    }
    return found;
}

QList<QSize> V4l2Device::sizes()
{
    if (!isOpen())
        return {};
    // The camera's own list of its formats' sizes is the answer; only a driver that
    // lists none is asked through libv4l2's list, or else tried size by size.
    const QList<QSize> reported = reportedSizes(nativeFormats());
    if (!reported.isEmpty())
        return reported;
    QList<QSize> found = enumeratedSizes();
    if (found.isEmpty()) {
        static const QSize kUsualSizes[] = {
            {160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480}, {720, 480}, {800, 450}, {800, 448},
            {800, 600}, {960, 544}, {1024, 768}, {1280, 720}, {1280, 800}, {1280, 960}, {1280, 1024},
            {1600, 1200}, {1600, 1280}, {1920, 1080}};
        for (QSize size : kUsualSizes)
            if (trial(size) == Trial::Exact)
                found.append(size);
    }
    // The size in use is always listed, even when no method turned it up.
    if (!found.contains(appliedSize()))
        found.append(appliedSize());
    std::sort(found.begin(), found.end(), [](QSize a, QSize b) {
        return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height());
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

NumberedFrame V4l2Device::frame(std::chrono::milliseconds wait)
{
    if (!isOpen())
        return {};
    // A size accepted on trial is applied here, on the taker's thread, before the frame is taken.
    if (pendingSize_)
        applyPendingSize();
    return slot_.take(wait);
}

DeviceFrame V4l2Device::nextFrame(quint64 after, qint64, std::chrono::milliseconds wait)
{
    // The stream's thread numbers and stamps each frame; the period is the camera's.
    return slot_.next(after, wait);
}

QList<SourceControl> V4l2Device::controls()
{
    // A closed device has no descriptor to query, so the list is empty.
    return isOpen() ? queryV4l2Controls(*io_, fd_.get()) : QList<SourceControl>{};
}

bool V4l2Device::setControl(quint32 id, qint32 value)
{
    return isOpen() && setV4l2Control(*io_, fd_.get(), id, value);
}

}  // namespace platform::capdriver
