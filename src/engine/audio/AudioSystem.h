// AudioSystem: runs the audio clock. At the start of every frame it moves every sounding source
// on by the frame's unscaled time, stops the sounds whose clip ran out, and keeps the backend's
// volumes in step with the sources and the global volume. It owns the backend (SDL_mixer in a
// window, silent headless or when no audio device opens). One audio system is current at a time.
// Without one (a bare engine) sources keep their state but their clocks stand still.
// Depends on: core (Engine, Time), AudioSource, AudioBackend.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/System.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;

class AudioBackend; // internal to the audio module
class AudioSource;

class AudioSystem : public System {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    AudioBackend& backend() { return *backend_; }
    void BeginFrame() override;

    // Sources with something playing.
    size_t soundingCount() const;
    // Brings every sounding voice to its source's current volume.
    void RefreshVolumes();

private:
    friend class AudioSource;
    void Track(AudioSource& source);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sounding_;
    AudioSystem* previous_ = nullptr;
};

// Adds the audio system to `engine`: silent when `headless`.
void InstallAudioSystem(Engine& engine, bool headless);

} // namespace engine
