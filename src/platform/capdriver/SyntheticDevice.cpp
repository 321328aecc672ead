/*
 * Is the test-pattern capture device. Its frames come from SceneRenderer, fed with the current
 * ScenePicture and the shared clock's milliseconds. open first asks the shared ConnectGate, so
 * configured connect failures span all devices. Formats are limited to the configured sizes. frame
 * renders on demand with a running count. nextFrame paces frames on a steady_clock grid that
 * begins at the first request with after = 0. The two controls change the scene kind and
 * brightness of picture_.
 */
#include "platform/capdriver/SyntheticDevice.h"

#include <algorithm>
#include <thread>

namespace platform::capdriver {

namespace {

const QList<std::pair<qint32, QString>>& sceneChoices()
{
    // setControl casts any value from 0 to the list size minus one straight to Kind.
    static const QList<std::pair<qint32, QString>> choices{
        {int(SyntheticScene::Kind::Bars), "Colour bars"},
        {int(SyntheticScene::Kind::Still), "Still picture"},
        {int(SyntheticScene::Kind::Event), "Event"},
        {int(SyntheticScene::Kind::Steps), "Brightness steps"}};
    return choices;
}

}  // namespace

bool ConnectGate::admit()
{
    // failAll refuses every connect. Otherwise the first `failures` connects are refused and every
    // later one is admitted.
    if (failAll_)
        return false;
    if (remaining_ > 0) {
        --remaining_;
        return false;
    }
    return true;
}

SyntheticDevice::SyntheticDevice(int ordinal, const CaptureConfig& config, std::shared_ptr<ConnectGate> gate,
                                 std::shared_ptr<const TimeSource> clock)
    : sizes_(config.syntheticSizes), firstSize_(config.syntheticFormat), gate_(std::move(gate)),
      clock_(std::move(clock))
{
    picture_.scene = config.scene;
    picture_.ordinal = ordinal;
    picture_.label = nameFor(ordinal);
    picture_.size = firstSize_;
}

QString SyntheticDevice::nameFor(int ordinal)
{
    return ordinal == 0 ? QString("Tolvex Test Pattern") : QString("Tolvex Test Pattern %1").arg(ordinal + 1);
}

QString SyntheticDevice::id() const
{
    return QString("synthetic:%1").arg(picture_.ordinal + 1);
}

QString SyntheticDevice::version() const
{
    return QString("%1.%2.%3").arg(TOLVEX_VERSION_MAJOR).arg(TOLVEX_VERSION_MINOR).arg(TOLVEX_VERSION_REVISION);
}

bool SyntheticDevice::accepts(const BitmapFormat& format) const
{
    return isRequestable(format) && sizes_.contains(format.size());
}

bool SyntheticDevice::open(const std::optional<BitmapFormat>& wanted)
{
    // The gate is consulted only when the device is not already open, so a second open uses up no
    // failure.
    if (open_ || !gate_->admit())
        return false;
    // A missing or unaccepted format falls back to the configured first size at 24 bits.
    const bool kept = wanted && accepts(*wanted);
    picture_.size = kept ? wanted->size() : firstSize_;
    bitCount_ = kept ? wanted->bitCount : quint16(24);
    open_ = true;
    return true;
}

bool SyntheticDevice::setFormat(const BitmapFormat& format)
{
    if (!open_ || !accepts(format))
        return false;
    picture_.size = format.size();
    bitCount_ = format.bitCount;
    return true;
}

QList<QSize> SyntheticDevice::sizes()
{
    if (!open_)
        return {};
    QList<QSize> sorted = sizes_;
    std::sort(sorted.begin(), sorted.end(), [](QSize a, QSize b) {
        return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height());
    });
    // Sorted first so that std::unique removes every duplicate size.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

NumberedFrame SyntheticDevice::frame(std::chrono::milliseconds)
{
    if (!open_)
        return {};
    // Every call renders anew and gets the next number, starting at 1.
    return {renderer_.render(picture_, clock_->msecsSinceStart()), ++rendered_};
}

DeviceFrame SyntheticDevice::nextFrame(quint64 after, qint64 periodUs, std::chrono::milliseconds wait)
{
    using namespace std::chrono;
    DeviceFrame next;
    if (!open_) {
        next.failed = true;
        return next;
    }
    const steady_clock::time_point now = steady_clock::now();
    // At least 1 µs, so the division below never divides by zero.
    const microseconds period(std::max<qint64>(1, periodUs));
    // after = 0 restarts the grid, so frame 1 is due now.
    if (after == 0)
        pacedFrom_ = now;
    quint64 number = after + 1;
    steady_clock::time_point due = pacedFrom_ + period * qint64(number - 1);
    // With a period of 33333 µs, after = 10 and now 1000000 µs past pacedFrom_, frame 11 was due
    // at 333330 µs, so the taker is more than kCatchUpUs late. Number becomes 1000000/33333 + 1 =
    // 31, due at 999990 µs.
    if (now - due > microseconds(kCatchUpUs)) {
        number = quint64((now - pacedFrom_) / period) + 1;
        due = pacedFrom_ + period * qint64(number - 1);
    }
    // No frame falls due within `wait`: the whole wait is slept and a null, unfailed frame is
    // returned.
    if (due > now + wait) {
        std::this_thread::sleep_for(wait);
        return next;
    }
    std::this_thread::sleep_until(due);
    next.image = renderer_.render(picture_, clock_->msecsSinceStart());
    next.sequence = number;
    // The stamp is the grid time the frame was due, not when it was rendered, so stamps stay
    // exactly one period apart.
    next.timestampUs = duration_cast<microseconds>(due.time_since_epoch()).count();
    return next;
}

QList<SourceControl> SyntheticDevice::controls()
{
    SourceControl scene;
    scene.id = kSceneControl;
    scene.name = "Scene";
    scene.kind = SourceControl::Kind::Menu;
    scene.minimum = 0;
    scene.maximum = int(sceneChoices().size()) - 1;
    scene.value = int(picture_.scene.kind);
    scene.choices = sceneChoices();

    SourceControl brightness;
    brightness.id = kBrightnessControl;
    brightness.name = "Brightness";
    brightness.minimum = -100;
    brightness.maximum = 100;
    brightness.value = picture_.brightness;
    return {scene, brightness};
}

bool SyntheticDevice::setControl(quint32 id, qint32 value)
{
    if (id == kSceneControl && value >= 0 && value < int(sceneChoices().size())) {
        picture_.scene.kind = SyntheticScene::Kind(value);
        return true;
    }
    // Out-of-range values and unknown ids change nothing and return false.
    if (id == kBrightnessControl && value >= -100 && value <= 100) {
        picture_.brightness = value;
        return true;
    }
    return false;
}

}  // namespace platform::capdriver
