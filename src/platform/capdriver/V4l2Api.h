#pragma once

// The libv4l2 functions the program calls. The library (and the conversion and JPEG
// libraries it pulls in) is not linked but opened when a camera is first opened, so
// a start-up without a camera does not load it.
#include <libv4l2.h>

#include "platform/base/Result.h"

namespace v4l2 {

#define TOLVEX_V4L2_FUNCTIONS(X) \
    X(v4l2_close) \
    X(v4l2_ioctl) \
    X(v4l2_mmap) \
    X(v4l2_munmap) \
    X(v4l2_open)

struct Functions {
#define TOLVEX_V4L2_POINTER(name) decltype(&::name) name = nullptr;
    TOLVEX_V4L2_FUNCTIONS(TOLVEX_V4L2_POINTER)
#undef TOLVEX_V4L2_POINTER
};

// Opens libv4l2 at the first call and finds every function; later calls give the
// same outcome. The reason for a failure is logged once; without the library no
// camera can be opened.
platform::Result load();
// The functions (loaded at the first call); a device is open only once load() has
// succeeded, so code holding one calls them directly.
const Functions& fn();

}  // namespace v4l2
