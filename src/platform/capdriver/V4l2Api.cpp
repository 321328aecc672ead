#include "platform/capdriver/V4l2Api.h"

#include "platform/base/SharedLibraries.h"
#include "platform/capdriver/V4l2Log.h"

namespace v4l2 {

// The library's file name has kept this version through every v4l-utils release.
TOLVEX_LAZY_FUNCTIONS(TOLVEX_V4L2_FUNCTIONS, lcV4l2, QStringLiteral("libv4l2"), QStringLiteral("libv4l2.so.0"))

}  // namespace v4l2
