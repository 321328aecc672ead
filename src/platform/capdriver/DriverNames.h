#pragma once

#include "platform/capdriver/CaptureTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::capdriver {

class CaptureSystem;

// The installed capture drivers' names by driver index, from 0 up to the first
// index without a driver, at most ten, each without surrounding blanks. yield runs
// once after each driver.
QStringList driverNames(CaptureSystem& capture, const std::function<void()>& yield = {});

// The name of the driver connected to a capture window: a 128-character buffer
// filled by the driver, up to its first NUL; empty when no driver is connected.
QString GetCapDriverName(CaptureSystem& capture, CaptureHandle handle);

}  // namespace platform::capdriver
