// AudioBackend: where the sound of the playing voices goes. The sources and the audio system keep
// the playing state themselves, on the frame clock, so every backend sees the same commands and
// a headless run behaves exactly like a windowed one:
//   SilentAudioBackend  records the voices it is given and makes no sound (headless runs, tests,
//                       machines whose audio device does not open);
//   SdlMixerBackend     plays them on SDL_mixer channels.
// Internal to the audio module: behaviours use AudioSource and AudioListener.
// Depends on: AudioClip.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine {

using VoiceId = uint32_t; // 0 is never a voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts `clip` from its beginning, once or looping, at `volume` (0..1, already including the
    // source's and the global volume). Never fails: a voice that cannot sound is still a voice.
    virtual VoiceId Start(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
};

// The backend for a run: silent when headless; otherwise SDL_mixer on the default audio device,
// or silent (with one log line) when the device does not open.
std::unique_ptr<AudioBackend> MakeAudioBackend(bool headless);

} // namespace engine
