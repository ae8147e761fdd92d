// AudioSource: a component that plays sound clips. It has one main clip (Play, Stop, looping)
// and any number of one-shot sounds laid over it (PlayOneShot). A sound plays for its clip's
// length (a looping main clip until it is stopped), counted in the frames' unscaled time, so a
// time scale of 0 does not stop sound and a headless run keeps the same playing state as a
// windowed one. Deactivating or removing the object, or disabling the source, stops everything.
//   { "type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": true,
//     "play_on_awake": true, "volume": 0.6, "mute": false }
// Sources can be added at run time: object.AddComponent<AudioSource>()->PlayOneShot(clip).
// Depends on: core, AudioClip; the AudioSystem and its backend make the sound.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    bool playOnAwake = true; // plays `clip` each time the source becomes active and enabled
    bool loop = false;       // the main clip starts over at its end until stopped
    float volume = 1.0f;     // 0..1, times the global volume (AudioListener)
    bool mute = false;       // plays on, but silent

    const AudioClip& clip() const { return clip_; }
    // Changing the clip stops the main clip if it was playing (one-shots play on).
    void SetClip(const AudioClip& clip);

    // Plays the main clip from its beginning (restarting it if it is playing).
    void Play();
    // Plays `clip` once over whatever else is playing, at `volumeScale` (0..1) of the volume.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    // The main clip or a one-shot is playing.
    bool isPlaying() const { return main_.has_value() || !oneShots_.empty(); }
    // Seconds into the main clip (0 when it is not playing).
    float time() const { return main_ ? main_->elapsed : 0.0f; }
    // What the listener hears of this source now: volume, mute and the global volume (0..1).
    float effectiveVolume() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        AudioClip clip;
        float elapsed = 0.0f; // seconds played
        float scale = 1.0f;   // one-shot volume scale
        bool loop = false;
        uint32_t id = 0; // the backend's voice, 0 when it has none
    };

    Voice StartVoice(const AudioClip& clip, bool looping, float scale);
    void EndVoice(Voice& voice);
    // Moves the voices on by `seconds`; those whose clip ran out stop. False when none is left.
    bool Advance(float seconds);
    void ApplyVolume();
    bool CanPlay(const char* what) const;

    AudioClip clip_;
    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool tracked_ = false; // listed by the audio system as sounding
};

void RegisterAudioClasses();

} // namespace engine
