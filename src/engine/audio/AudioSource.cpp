/*
 * Keeps a source's playing state as voices, a main one and a list of one-shots, and mirrors them
 * to the current system's backend. Starting a voice also lists the source with the audio system,
 * whose frame step then calls Advance and ApplyVolume until nothing is left playing. With no
 * current system a voice gets id 0 and is not tracked. The listener's volume lives in the current
 * Context and is multiplied into what each source sends.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/AudioBackend.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
AudioBackend* Backend() {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->backend() : nullptr;
}
} // namespace

void AudioSource::SetClip(const AudioClip& clip) {
    // Setting the same clip again returns early, so it does not cut off a main clip that is
    // playing.
    if (clip == clip_) return;
    clip_ = clip;
    if (main_) {
        EndVoice(*main_);
        main_.reset();
    }
}

float AudioSource::effectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * AudioListener::volume();
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warn(logtag::kAudio, std::string("cannot ") + what +
                                  " on the disabled audio source of \"" + gameObject().name() +
                                  "\"");
    return false;
}

AudioSource::Voice AudioSource::StartVoice(const AudioClip& clip, bool looping, float scale) {
    Voice voice{clip, 0.0f, std::clamp(scale, 0.0f, 1.0f), looping, 0};
    if (AudioBackend* backend = Backend())
        voice.id = backend->Start(clip, looping, effectiveVolume() * voice.scale);
    // Tracking happens even when the backend makes no sound, because the system's clock is what
    // ends the voice.
    if (AudioSystem* system = AudioSystem::Current()) system->Track(*this);
    return voice;
}

void AudioSource::EndVoice(Voice& voice) {
    if (voice.id == 0) return;
    if (AudioBackend* backend = Backend()) backend->Stop(voice.id);
    voice.id = 0;
}

void AudioSource::Play() {
    // Both checks come before the old voice is ended, so a refused Play leaves the current
    // playback alone.
    if (!clip_.valid() || !CanPlay("play")) return;
    if (main_) EndVoice(*main_);
    // The voice takes its own copy of `loop`; changing the field later has no effect until the
    // next Play.
    main_ = StartVoice(clip_, loop, 1.0f);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip.valid()) {
        Log::Warn(logtag::kAudio, "a one-shot with no clip on \"" + gameObject().name() + "\"");
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    oneShots_.push_back(StartVoice(clip, false, volumeScale));
}

void AudioSource::Stop() {
    if (main_) EndVoice(*main_);
    main_.reset();
    for (Voice& v : oneShots_)
        EndVoice(v);
    oneShots_.clear();
}

bool AudioSource::Advance(float seconds) {
    if (main_) {
        Voice& v = *main_;
        v.elapsed += seconds;
        const float length = v.clip.length();
        if (v.loop && length > 0.0f) {
            // Only the clock wraps here, since the backend repeats the sound itself: with a 2 s
            // clip, 1.9 + 0.3 becomes 0.2. A looping clip of length 0 falls through to the branch
            // that ends it.
            v.elapsed = std::fmod(v.elapsed, length);
        } else if (v.elapsed >= length) {
            EndVoice(v);
            main_.reset();
        }
    }
    for (Voice& v : oneShots_) {
        v.elapsed += seconds;
        if (v.elapsed >= v.clip.length()) EndVoice(v);
    }
    // Same test as the loop above, so the voices dropped are exactly those whose backend voice was
    // just ended.
    std::erase_if(oneShots_, [](const Voice& v) { return v.elapsed >= v.clip.length(); });
    return isPlaying();
}

void AudioSource::ApplyVolume() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    const float base = effectiveVolume();
    // The main voice starts with scale 1, so the base volume is sent as it is.
    if (main_ && main_->id) backend->SetVolume(main_->id, base);
    for (const Voice& v : oneShots_)
        if (v.id) backend->SetVolume(v.id, base * v.scale);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_.valid()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

namespace {
struct ListenerVolume {
    float volume = 1.0f;
};
} // namespace

float AudioListener::volume() {
    return Context::Current().Get<ListenerVolume>().volume;
}

void AudioListener::SetVolume(float volume) {
    Context::Current().Get<ListenerVolume>().volume = std::clamp(volume, 0.0f, 1.0f);
    // Pushes the new volume out at once instead of waiting for the next BeginFrame.
    if (AudioSystem* system = AudioSystem::Current()) system->RefreshVolumes();
}

void RegisterAudioClasses() {
    ClassRegistry::Register<AudioSource>("AudioSource")
        .Property("clip", &AudioSource::SetClip)
        .Field("play_on_awake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute);
    ClassRegistry::Register<AudioListener>("AudioListener");
}

} // namespace engine
