// Sound files: any bytes either make a clip whose length and format are in range, or end in one
// LoadError. A clip that reads is handed to the mixer as the game plays it (SDL_mixer, which
// decodes Ogg with libvorbisfile and WAV with SDL's reader), on the dummy audio device.
#include "engine/audio/AudioClip.h"
#include "engine/core/LoadContext.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool OpenMixer() {
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_OGG);
        return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }();
    return open;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioClip clip;
    try {
        clip = engine::AudioClip::FromMemory("fuzz.wav", std::vector<uint8_t>(data, data + size));
    } catch (const engine::LoadError&) {
        return 0;
    }
    const engine::AudioClipData* d = clip.data();
    if (d->sampleRate <= 0 || d->channels <= 0 || d->frames < 0 || !(d->length >= 0.0f))
        std::abort();
    if (OpenMixer()) {
        SDL_RWops* rw = SDL_RWFromConstMem(d->bytes.data(), static_cast<int>(d->bytes.size()));
        if (Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr) Mix_FreeChunk(chunk);
    }
    return 0;
}
