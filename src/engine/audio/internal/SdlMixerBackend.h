// SdlMixerBackend: plays voices on SDL_mixer channels of the default audio device. Each voice
// holds one channel from its start until it is stopped; the channels are handed out here (never
// by the mixer), so a channel whose sound ran out a little early is not taken by another voice
// before its own voice lets it go. Clips are decoded for the device once, on their first play.
// Internal to the audio module.
// Depends on: AudioBackend, SDL2, SDL2_mixer.
#pragma once

#include "engine/audio/internal/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    // Opens the default audio device; null (with the reason in `error`) when it does not open.
    static std::unique_ptr<SdlMixerBackend> Open(std::string* error);
    ~SdlMixerBackend() override;

    const char* name() const override { return "SDL_mixer"; }
    VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;

    int channelCount() const { return static_cast<int>(channelVoice_.size()); }
    // Voices that are holding a channel now.
    int busyChannels() const;

private:
    SdlMixerBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();

    struct Decoded {
        AudioClip clip; // keeps the bytes alive as long as the chunk
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClipData*, Decoded> chunks_;
    std::vector<VoiceId> channelVoice_;   // per channel: the voice holding it, or 0
    std::vector<int> channelVolume_;      // per channel: the mixer volume last set
    std::map<VoiceId, int> voiceChannel_; // voices that got a channel
    VoiceId next_ = 1;
};

} // namespace engine
