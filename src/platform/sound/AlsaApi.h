#pragma once

// The ALSA functions the program calls. The library is not linked but opened when a
// sound is first played or recorded, so a start-up does not load it.
#include <alsa/asoundlib.h>

#include "platform/base/Result.h"

#include <QString>

namespace alsa {

#define TOLVEX_ALSA_FUNCTIONS(X) \
    X(snd_pcm_close) \
    X(snd_pcm_drain) \
    X(snd_pcm_drop) \
    X(snd_pcm_hw_params_any) \
    X(snd_pcm_hw_params_copy) \
    X(snd_pcm_hw_params_free) \
    X(snd_pcm_hw_params_malloc) \
    X(snd_pcm_hw_params_set_access) \
    X(snd_pcm_hw_params_set_channels) \
    X(snd_pcm_hw_params_set_format) \
    X(snd_pcm_hw_params_set_rate) \
    X(snd_pcm_name) \
    X(snd_pcm_open) \
    X(snd_pcm_readi) \
    X(snd_pcm_recover) \
    X(snd_pcm_set_params) \
    X(snd_pcm_start) \
    X(snd_pcm_state) \
    X(snd_pcm_wait) \
    X(snd_pcm_writei) \
    X(snd_strerror)

struct Functions {
#define TOLVEX_ALSA_POINTER(name) decltype(&::name) name = nullptr;
    TOLVEX_ALSA_FUNCTIONS(TOLVEX_ALSA_POINTER)
#undef TOLVEX_ALSA_POINTER
};

// Opens libasound at the first call and finds every function; later calls give the
// same outcome. The reason for a failure is logged once; without the library there
// is no sound, as without a device.
platform::Result load();
// The functions (loaded at the first call); a PCM handle exists only once load()
// has succeeded, so code holding one calls them directly.
const Functions& fn();

// ALSA's text for one of its (negative) codes; the system's text where the library
// could not be opened.
QString reason(int code);

}  // namespace alsa
