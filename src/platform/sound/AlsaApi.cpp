#include "platform/sound/AlsaApi.h"

#include "platform/base/SharedLibraries.h"
#include "platform/sound/SoundLog.h"

#include <cstring>

namespace alsa {

namespace {

QString findFunctions(const platform::SharedLibraries& libraries, Functions& functions)
{
#define TOLVEX_FIND(name)                          \
    if (!libraries.resolve(functions.name, #name)) \
        return QStringLiteral(#name);
    TOLVEX_ALSA_FUNCTIONS(TOLVEX_FIND)
#undef TOLVEX_FIND
    return {};
}

platform::LazyFunctions<Functions>& lazy()
{
    // The library's file name has kept this version through every ALSA 1 release.
    static platform::LazyFunctions<Functions> functions(QStringLiteral("ALSA"), {QStringLiteral("libasound.so.2")},
                                                        findFunctions, lcSound);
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

QString reason(int code)
{
    if (load())
        return QString::fromLocal8Bit(fn().snd_strerror(code));
    return QString::fromLocal8Bit(std::strerror(code < 0 ? -code : code));
}

}  // namespace alsa
