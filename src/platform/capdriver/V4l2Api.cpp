#include "platform/capdriver/V4l2Api.h"

#include "platform/base/SharedLibraries.h"
#include "platform/capdriver/V4l2Log.h"

namespace v4l2 {

namespace {

QString findFunctions(const platform::SharedLibraries& libraries, Functions& functions)
{
#define TOLVEX_FIND(name)                          \
    if (!libraries.resolve(functions.name, #name)) \
        return QStringLiteral(#name);
    TOLVEX_V4L2_FUNCTIONS(TOLVEX_FIND)
#undef TOLVEX_FIND
    return {};
}

platform::LazyFunctions<Functions>& lazy()
{
    // The library's file name has kept this version through every v4l-utils release.
    static platform::LazyFunctions<Functions> functions(QStringLiteral("libv4l2"), {QStringLiteral("libv4l2.so.0")},
                                                        findFunctions, lcV4l2);
    return functions;
}

}  // namespace

platform::Result load()
{
    return lazy().load();
}

const Functions& fn()
{
    return lazy().functions();
}

}  // namespace v4l2
