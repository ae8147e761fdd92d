// SilentAudioBackend: the backend of headless runs. It makes no sound but keeps every voice it
// was given, with its clip, loop flag and volume, until it is stopped, so tests can see what a
// player would hear.
// Depends on: AudioBackend.
#pragma once

#include "engine/audio/internal/AudioBackend.h"

#include <map>

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        AudioClip clip;
        bool loop = false;
        float volume = 1.0f;
    };

    const char* name() const override { return "silent"; }
    VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;

    // The voices sounding now, by id in the order they started.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Voice* Find(VoiceId voice) const;
    // Voices started since the backend was made, stopped or not.
    uint64_t startedCount() const { return started_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    uint64_t started_ = 0;
};

} // namespace engine
