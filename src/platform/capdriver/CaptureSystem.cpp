/*
 * Carries out the capture-window calls by handle: each handle maps to a CaptureWindow widget,
 * which is connected to a device from the device list and is given preview, grab, stop and format
 * requests, and each call and its result go to the trace. The settings are read from the
 * environment on the first call that needs them (ensureConfigured), and the device list is scanned
 * on first need or whenever description index 0 is asked for. The video format of each device is
 * remembered by device id in deviceSettings_, so a device connected again opens in the format it
 * last had.
 */
#include "platform/capdriver/CaptureSystem.h"

#include "platform/files/BmpFile.h"
#include "platform/capdriver/LibV4l2Io.h"
#include "platform/capdriver/V4l2Log.h"
#include "platform/capdriver/VideoFormatDialog.h"
#include "platform/capdriver/VideoSourceDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace platform::capdriver {

namespace {

// Null clocks or device access fall back to the real steady clock and libv4l2, so tests can inject
// either.
std::shared_ptr<const TimeSource> orRealClock(std::shared_ptr<const TimeSource> clock)
{
    return clock ? clock : std::make_shared<SteadyTimeSource>();
}

std::shared_ptr<V4l2Io> orRealDevices(std::shared_ptr<V4l2Io> io)
{
    return io ? io : std::make_shared<LibV4l2Io>();
}

QStringList formatArguments(const BitmapFormat& f)
{
    return {QString::number(f.width), QString::number(f.height), QString::number(f.bitCount),
            QString::number(f.compression)};
}

}  // namespace

CaptureSystem::CaptureSystem() : CaptureSystem(nullptr, nullptr) {}

// clock_ is read by the two initializers after it, so its declaration has to come before devices_
// and trace_.
CaptureSystem::CaptureSystem(std::shared_ptr<const TimeSource> clock, std::shared_ptr<V4l2Io> v4l2)
    : clock_(orRealClock(std::move(clock))), devices_(orRealDevices(std::move(v4l2)), clock_), trace_(clock_)
{
}

CaptureSystem::~CaptureSystem()
{
    // Windows still alive let their devices go before the devices' owner does.
    for (auto& [handle, window] : windows_)
        delete window.data();
}

// Rereads every variable, reconfigures the device list and reopens the trace at its path; clearing
// scanned_ makes the next call that needs devices rescan with the new settings.
void CaptureSystem::reloadSettings()
{
    config_ = CaptureConfig::fromEnvironment();
    devices_.configure(config_);
    trace_.open(config_.tracePath);
    configured_ = true;
    scanned_ = false;
}

void CaptureSystem::ensureConfigured()
{
    if (!configured_)
        reloadSettings();
}

const CaptureConfig& CaptureSystem::config()
{
    ensureConfigured();
    return config_;
}

CaptureWindow* CaptureSystem::find(CaptureHandle handle) const
{
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second.data();
}

CaptureDevice* CaptureSystem::connectedDevice(CaptureHandle handle) const
{
    CaptureWindow* w = find(handle);
    return w ? w->device() : nullptr;
}

// Hands back `result` unchanged, so callers can wrap their work in it and still return its
// outcome; the trace records it as "1" or "0".
bool CaptureSystem::traced(CaptureHandle handle, const char* message, const QStringList& arguments, bool result)
{
    trace_.write(handle, message, arguments, result ? "1" : "0");
    return result;
}

bool CaptureSystem::capGetDriverDescriptionA(int index, QString& name, QString& version)
{
    ensureConfigured();
    // Enumeration that starts at index 0 rescans, so a loop over 0, 1, 2… sees the current
    // devices, while later indexes reuse that scan. Past the end nothing is written to name or
    // version, and false is returned.
    if (index == 0 || !scanned_) {
        devices_.rescan();
        scanned_ = true;
    }
    const auto device = devices_.at(index);
    if (device) {
        name = device->name();
        version = device->version();
    }
    return traced(0, "capGetDriverDescriptionA", {QString::number(index)}, device != nullptr);
}

CaptureHandle CaptureSystem::capCreateCaptureWindowA(const QString& windowName, quint32 style, int x, int y,
                                                     int width, int height, QWidget* parent, int id)
{
    ensureConfigured();
    CaptureHandle handle = 0;
    // Windows are widgets, so they need a parent and a QApplication; otherwise the handle stays 0
    // and no window is made.
    if (parent && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        auto* window = new CaptureWindow(parent);
        // Only the text before the first NUL character becomes the name.
        window->setObjectName(windowName.section(QChar(0), 0, 0));
        window->setGeometry(x, y, std::max(0, width), std::max(0, height));
        window->setVisible(style & kWsVisible);
        // Handles come from a counter that only increases, so a closed window's handle is not
        // given out again.
        handle = nextHandle_++;
        windows_[handle] = window;
    } else {
        qCWarning(lcV4l2) << "no capture window without a parent window in a widget application";
    }
    // The style is traced as eight hex digits, e.g. 0x10 as "0x00000010".
    trace_.write(0, "capCreateCaptureWindowA",
                 {CaptureTrace::quoted(windowName.section(QChar(0), 0, 0)), QString("0x%1").arg(style, 8, 16, QChar('0')),
                  QString::number(x), QString::number(y), QString::number(width), QString::number(height),
                  QString::number(id)},
                 QString::number(handle));
    return handle;
}

bool CaptureSystem::connectWindow(CaptureWindow* window, int index)
{
    if (!window)
        return false;
    // Callers run ensureConfigured first; connecting without an enumeration still scans once.
    if (!scanned_) {
        devices_.rescan();
        scanned_ = true;
    }
    auto device = devices_.at(index);
    if (!device) {
        qCWarning(lcV4l2) << "there is no capture device number" << index;
        return false;
    }
    // A device held by another window is busy; the window's own one is reconnected.
    if (device->isOpen() && window->device() != device.get()) {
        qCWarning(lcV4l2).noquote() << device->name() << "is in use by another capture window";
        return false;
    }
    // operator[] makes an empty entry for a device seen for the first time; its remembered format
    // is handed to the window to open the device in.
    DeviceSettings& kept = deviceSettings_[device->id()];
    if (!window->connectDevice(device, kept.videoFormat))
        return false;
    // Stores what the device really took, since open may choose a format of its own instead of the
    // one asked for.
    kept.videoFormat = device->format();
    return true;
}

bool CaptureSystem::capDriverConnect(CaptureHandle handle, int index)
{
    ensureConfigured();
    return traced(handle, "WM_CAP_DRIVER_CONNECT", {QString::number(index)}, connectWindow(find(handle), index));
}

bool CaptureSystem::capDriverDisconnect(CaptureHandle handle)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    return traced(handle, "WM_CAP_DRIVER_DISCONNECT", {}, w && w->disconnectDevice());
}

bool CaptureSystem::capDriverGetName(CaptureHandle handle, QString& name, int bufferSize)
{
    ensureConfigured();
    CaptureDevice* device = connectedDevice(handle);
    // bufferSize counts room for a terminating character, so 8 keeps 7 characters of the name, and
    // 0 or less fails.
    const bool ok = device && bufferSize > 0;
    if (ok)
        name = device->name().left(bufferSize - 1);
    return traced(handle, "WM_CAP_DRIVER_GET_NAMEA", {QString::number(bufferSize)}, ok);
}

bool CaptureSystem::capPreview(CaptureHandle handle, bool on)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    return traced(handle, "WM_CAP_SET_PREVIEW", {QString::number(on)}, w && w->setPreview(on));
}

bool CaptureSystem::capPreviewRate(CaptureHandle handle, int milliseconds)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    // The rate is not checked: the call succeeds whenever the handle names a window.
    if (w)
        w->setPreviewRate(milliseconds);
    return traced(handle, "WM_CAP_SET_PREVIEWRATE", {QString::number(milliseconds)}, w != nullptr);
}

bool CaptureSystem::capPreviewScale(CaptureHandle handle, bool on)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    if (w)
        w->setScale(on);
    return traced(handle, "WM_CAP_SET_SCALE", {QString::number(on)}, w != nullptr);
}

bool CaptureSystem::capGrabFrameNoStop(CaptureHandle handle)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    return traced(handle, "WM_CAP_GRAB_FRAME_NOSTOP", {}, w && w->grab());
}

bool CaptureSystem::capGrabNewFrame(CaptureHandle handle)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    // Unlike its neighbours, this call is not written to the trace.
    return w && w->grabNew();
}

bool CaptureSystem::capEditCopy(CaptureHandle handle)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool ok = w && w->connected() && !w->lastFrame().isNull() && clipboard;
    // Once a QMimeData has gone to the clipboard, later copies refill that object through copied_;
    // a new one is made and handed over only when copied_ holds none.
    if (ok && copied_) {
        copied_->setImageData(w->lastFrame());
    } else if (ok) {
        auto* data = new QMimeData;
        data->setImageData(w->lastFrame());
        copied_ = data;
        clipboard->setMimeData(data);
    }
    return traced(handle, "WM_CAP_EDIT_COPY", {}, ok);
}

bool CaptureSystem::capFileSaveDIB(CaptureHandle handle, const QString& path)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    // Only the frame pump saves frames this way, into the program's own buffer
    // file, which is rewritten in place on every tick.
    const bool ok = w && w->connected() && !w->lastFrame().isNull() && dibFile_.write(w->lastFrame(), path).ok;
    return traced(handle, "WM_CAP_FILE_SAVEDIBA", {CaptureTrace::quoted(path)}, ok);
}

bool CaptureSystem::setFormat(CaptureWindow* window, const BitmapFormat& format)
{
    CaptureDevice* device = window ? window->device() : nullptr;
    // The format is remembered only after the device accepts it; on refusal the old one stays both
    // on the device and in deviceSettings_.
    if (!device || !device->setFormat(format))
        return false;
    deviceSettings_[device->id()].videoFormat = format;
    window->formatChanged();
    return true;
}

bool CaptureSystem::capSetVideoFormat(CaptureHandle handle, const BitmapFormat& format)
{
    ensureConfigured();
    return traced(handle, "WM_CAP_SET_VIDEOFORMAT", formatArguments(format), setFormat(find(handle), format));
}

bool CaptureSystem::capGetVideoFormat(CaptureHandle handle, BitmapFormat& format)
{
    ensureConfigured();
    CaptureDevice* device = connectedDevice(handle);
    // Without a connected device `format` is left as it was and the trace gets no arguments.
    if (device)
        format = device->format();
    return traced(handle, "WM_CAP_GET_VIDEOFORMAT", device ? formatArguments(format) : QStringList{},
                  device != nullptr);
}

bool CaptureSystem::capGetFrameSizes(CaptureHandle handle, QList<QSize>& sizes)
{
    ensureConfigured();
    CaptureDevice* device = connectedDevice(handle);
    if (device)
        sizes = device->sizes();
    QStringList listed;
    // Each size is traced as "WxH", e.g. "640x480"; with no device the list stays empty and
    // `sizes` is untouched.
    for (QSize size : device ? sizes : QList<QSize>{})
        listed << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    return traced(handle, "WM_CAP_GET_FRAME_SIZES", listed, device != nullptr);
}

bool CaptureSystem::showSourceDialog(CaptureWindow* window)
{
    CaptureDevice* device = window ? window->device() : nullptr;
    if (!device)
        return false;
    VideoSourceDialog dialog(*device, device->name(), window->window());
    // The dialog's outcome does not matter: showing it counts as success.
    dialog.exec();
    return true;
}

bool CaptureSystem::capDlgVideoSource(CaptureHandle handle)
{
    ensureConfigured();
    return traced(handle, "WM_CAP_DLG_VIDEOSOURCE", {}, showSourceDialog(find(handle)));
}

bool CaptureSystem::showFormatDialog(CaptureWindow* window)
{
    CaptureDevice* device = window ? window->device() : nullptr;
    if (!device)
        return false;
    VideoFormatDialog dialog(device->sizes(), device->format(), window->window());
    // A cancelled dialog still counts as success, and choosing the current format returns true
    // without touching the device.
    if (dialog.exec() != QDialog::Accepted)
        return true;
    const BitmapFormat chosen = dialog.chosen();
    return chosen == device->format() || setFormat(window, chosen);
}

bool CaptureSystem::capDlgVideoFormat(CaptureHandle handle)
{
    ensureConfigured();
    return traced(handle, "WM_CAP_DLG_VIDEOFORMAT", {}, showFormatDialog(find(handle)));
}

bool CaptureSystem::capCaptureStop(CaptureHandle handle)
{
    ensureConfigured();
    CaptureWindow* w = find(handle);
    // True whenever the window exists, whether or not a sequence was running.
    if (w)
        w->stopSequence();
    return traced(handle, "WM_CAP_STOP", {}, w != nullptr);
}

bool CaptureSystem::capDeviceLost(CaptureHandle handle) const
{
    // Not traced; false also for an unknown handle or a window with no device.
    const CaptureDevice* device = connectedDevice(handle);
    return device && device->failed();
}

QImage CaptureSystem::lastFrame(CaptureHandle handle) const
{
    CaptureWindow* w = find(handle);
    // A null image for an unknown handle, the same as for a window with no frame yet.
    return w ? w->lastFrame() : QImage();
}

QWidget* CaptureSystem::window(CaptureHandle handle) const
{
    return find(handle);
}

}  // namespace platform::capdriver
