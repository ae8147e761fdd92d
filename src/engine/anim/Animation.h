// Animation: plays clips by name on its object, one at a time, without a state machine (weapon
// fire, bolt and idle motions; a head that looks around). Play starts a clip from its beginning,
// also when it is already playing. A clip that does not loop ends at its length and holds its
// last pose. Disabling the component freezes the clip where it is (it is still playing and goes
// on when enabled again). Evaluated once a frame in scaled time.
//   { "type": "Animation", "clips": ["anim/rifle_shoot.clip.json", "anim/rifle_idle.clip.json"],
//     "clip": "anim/rifle_idle.clip.json", "play_automatically": true }
// Depends on: AnimationClip, PoseBinder, core.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class PoseBinder;

class Animation : public Component {
public:
    Animation();
    ~Animation() override;

    std::vector<AnimationClip> clips; // the clips that Play finds by name
    AnimationClip clip;               // the default clip; when empty, the first of `clips`
    bool playAutomatically = true;    // plays the default clip when it becomes active, if idle

    // Plays the default clip. False when there is none.
    bool Play();
    // Plays the clip of that name from its start. Unknown names are reported; false then.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_.valid(); }
    bool IsPlaying(std::string_view name) const {
        return playing_.valid() && playing_.name() == name;
    }
    // Seconds since the playing clip started (0 when none).
    float time() const { return time_; }
    const AnimationClip* GetClip(std::string_view name) const;
    const AnimationClip& defaultClip() const;

    // Moves the playing clip on by `seconds` and applies its pose (the animation system's call).
    void Evaluate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    AnimationClip playing_;
    float time_ = 0.0f;
    std::unique_ptr<PoseBinder> pose_;
};

} // namespace engine
