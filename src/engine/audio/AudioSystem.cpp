/*
 * Drives the sources that have started a voice. A source enters the list through Track and leaves
 * it in BeginFrame, once Advance reports nothing playing or the object is gone. The constructor
 * makes the new system current and remembers the one before it, which the destructor puts back.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
AudioSystem* g_current = nullptr;
} // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), previous_(g_current) {
    g_current = this;
}

AudioSystem::~AudioSystem() {
    for (const Ref<AudioSource>& ref : sounding_)
        if (AudioSource* source = ref.Get()) {
            // Runs while the backend member still exists, as members are destroyed after this
            // body.
            source->Stop();
            source->tracked_ = false;
        }
    if (g_current == this) g_current = previous_;
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

void AudioSystem::Track(AudioSource& source) {
    // The flag outlives a Stop until the next BeginFrame, so a stop and replay within one frame
    // does not list the source twice.
    if (source.tracked_) return;
    source.tracked_ = true;
    sounding_.emplace_back(&source);
}

void AudioSystem::BeginFrame() {
    const float seconds = Time::unscaledDeltaTime();
    std::erase_if(sounding_, [seconds](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.Get();
        if (!source) return true;
        if (!source->Advance(seconds)) {
            source->tracked_ = false;
            return true;
        }
        source->ApplyVolume();
        return false;
    });
}

size_t AudioSystem::soundingCount() const {
    size_t n = 0;
    for (const Ref<AudioSource>& ref : sounding_)
        if (AudioSource* source = ref.Get(); source && source->isPlaying()) ++n;
    return n;
}

void AudioSystem::RefreshVolumes() {
    for (const Ref<AudioSource>& ref : sounding_)
        if (AudioSource* source = ref.Get()) source->ApplyVolume();
}

void InstallAudioSystem(Engine& engine, bool headless) {
    engine.AddSystem(std::make_unique<AudioSystem>(MakeAudioBackend(headless)));
}

} // namespace engine
