/*
 * A widget that owns one connected device, a current frame and a preview timer. Grabs take
 * numbered frames from the device, or, while a sequence runs, from the frame slot the sequencer
 * fills with the frames it wrote. The preview paints its own copy of the newest frame, separate
 * from the grabbed one. Disconnecting, and destruction, stop a running sequence before closing the
 * device.
 */
#include "platform/capdriver/CaptureWindow.h"

#include "platform/gdi/Gdi.h"

#include <QPainter>

namespace platform::capdriver {

namespace {

// About fifteen preview refreshes per second until capPreviewRate changes it.
constexpr int kDefaultPreviewMs = 66;

}  // namespace

CaptureWindow::CaptureWindow(QWidget* parent) : QWidget(parent)
{
    // The widget paints every pixel itself, so Qt skips erasing the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    previewTimer_.setInterval(kDefaultPreviewMs);
    connect(&previewTimer_, &QTimer::timeout, this, &CaptureWindow::refreshPreview);
}

CaptureWindow::~CaptureWindow()
{
    disconnectDevice();
}

bool CaptureWindow::connectDevice(std::shared_ptr<CaptureDevice> device, const std::optional<BitmapFormat>& format)
{
    // The old device is closed first, so a failed open leaves the window with no device at all.
    disconnectDevice();
    if (!device || !device->open(format))
        return false;
    device_ = std::move(device);
    awaitingFrame_ = true;
    lastNumber_ = 0;
    return true;
}

bool CaptureWindow::disconnectDevice()
{
    previewTimer_.stop();
    // The file is completed while the device still delivers.
    if (recording())
        sequencer_->stop();
    if (!device_)
        return false;
    device_->close();
    device_.reset();
    return true;
}

bool CaptureWindow::setPreview(bool on)
{
    if (!on) {
        previewTimer_.stop();
        return true;
    }
    if (!device_)
        return false;
    previewTimer_.start();
    refreshPreview();
    return true;
}

void CaptureWindow::setPreviewRate(int milliseconds)
{
    // Clamped so that 0 or a negative rate becomes 1 ms instead of a zero-interval timer.
    previewTimer_.setInterval(std::max(1, milliseconds));
}

void CaptureWindow::setScale(bool on)
{
    scale_ = on;
    update();
}

bool CaptureWindow::grab()
{
    if (!device_)
        return false;
    // Only the first grab after a connect or a format change waits. The flag is cleared even when
    // that grab fails, so later grabs never wait.
    const auto wait = awaitingFrame_ ? kFirstFrameWait : std::chrono::milliseconds(0);
    awaitingFrame_ = false;
    NumberedFrame frame = currentFrame(wait);
    if (frame.image.isNull())
        return false;
    lastFrame_ = std::move(frame.image);
    lastNumber_ = frame.number;
    lastFromSequence_ = recording();
    return true;
}

bool CaptureWindow::grabNew()
{
    if (!device_)
        return false;
    NumberedFrame frame = currentFrame(std::chrono::milliseconds(0));
    // Numbers from the device and from the sequence count apart. A frame is new when its number
    // changed or when its source changed: frame 5 from the device, then recorded frame 5 after a
    // sequence starts, counts as new.
    if (frame.image.isNull() || (frame.number == lastNumber_ && lastFromSequence_ == recording()))
        return false;
    awaitingFrame_ = false;
    lastFrame_ = std::move(frame.image);
    lastNumber_ = frame.number;
    lastFromSequence_ = recording();
    return true;
}

void CaptureWindow::refreshPreview()
{
    // Hidden, nobody sees the picture, so no frame is fetched for it.
    if (!device_ || !isVisible())
        return;
    NumberedFrame frame = currentFrame(std::chrono::milliseconds(0));
    if (frame.image.isNull())
        return;
    // The preview updates only shown_, so the current frame returned by lastFrame stays the last
    // grabbed one.
    shown_ = std::move(frame.image);
    update();
}

NumberedFrame CaptureWindow::currentFrame(std::chrono::milliseconds wait)
{
    // While recording, the wait is ignored and only the slot's latest written frame is taken.
    if (recording())
        return recorded_->take(std::chrono::milliseconds(0));
    return device_->frame(wait);
}

Result CaptureWindow::startSequence(std::unique_ptr<CaptureSequencer> sequencer, SequenceRequest request)
{
    if (!device_ || recording() || !sequencer)
        return Result::failure("no device connected, or a sequence runs");
    recorded_->reset();
    // The callback keeps its own reference to the slot, so the sequencer's thread can publish into
    // it. The reset above drops the previous sequence's frame.
    request.written = [slot = recorded_](const QImage& frame) { slot->publish(frame); };
    sequencer_ = std::move(sequencer);
    return sequencer_->start(std::move(request));
}

bool CaptureWindow::stopSequence()
{
    if (!sequencer_)
        return false;
    sequencer_->stop();
    return true;
}

bool CaptureWindow::recording() const
{
    return sequencer_ && sequencer_->status().running;
}

std::optional<SequenceStatus> CaptureWindow::sequenceStatus() const
{
    if (!sequencer_)
        return std::nullopt;
    return sequencer_->status();
}

void CaptureWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    ::gdi::drawFrame(p, rect(), shown_, scale_, Qt::black);
}

}  // namespace platform::capdriver
