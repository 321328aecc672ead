#include "platform/sound/AlsaApi.h"

#include "platform/base/SharedLibraries.h"
#include "platform/sound/SoundLog.h"

#include <cstring>

namespace alsa {

// The library's file name has kept this version through every ALSA 1 release.
TOLVEX_LAZY_FUNCTIONS(TOLVEX_ALSA_FUNCTIONS, lcSound, QStringLiteral("ALSA"), QStringLiteral("libasound.so.2"))

QString reason(int code)
{
    if (load())
        return QString::fromLocal8Bit(fn().snd_strerror(code));
    return QString::fromLocal8Bit(std::strerror(code < 0 ? -code : code));
}

}  // namespace alsa
