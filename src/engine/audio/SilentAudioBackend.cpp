/*
 * Stores each started voice under a fresh nonzero id until Stop erases it; volume changes and
 * stops for unknown ids do nothing.
 */
#include "engine/audio/internal/SilentAudioBackend.h"

namespace engine {

VoiceId SilentAudioBackend::Start(const AudioClip& clip, bool loop, float volume) {
    const VoiceId id = next_++;
    if (next_ == 0) next_ = 1;
    voices_[id] = Voice{clip, loop, volume};
    ++started_;
    return id;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    // The pointer stays good until that voice is stopped, since map entries do not move.
    return it == voices_.end() ? nullptr : &it->second;
}

} // namespace engine
