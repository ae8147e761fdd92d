// PoseBinder: connects the tracks of clips to the objects and cameras below one animated object,
// and writes sampled values to them. Each (target, property) pair is bound once, on first use,
// and remembers the value it had then: its rest value, which a state machine restores when it
// enters a state whose clip leaves that property alone. A target that is not there is reported
// once and its track is skipped.
// Internal to the animation module.
// Depends on: AnimationClip, core, Camera.
#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class GameObject;
class Camera;

class PoseBinder {
public:
    explicit PoseBinder(GameObject& root) : root_(root) {}

    // Binds every track of `clip` (once per clip) and writes its pose at `seconds` since the
    // clip started (wrapped or clamped by the clip).
    void Apply(const AnimationClip& clip, float seconds);
    // Binds every track of `clip` now, so that rest values are taken before anything moves.
    void Bind(const AnimationClip& clip);
    // Puts back the rest value of every bound property that `clip` does not animate.
    void RestoreExcept(const AnimationClip& clip);

private:
    struct Binding {
        std::string target;
        AnimatedProperty property;
        Ref<GameObject> object;
        Ref<Camera> camera;
        glm::vec3 restVector{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool bound = false;
    };
    struct ClipBindings {
        AnimationClip clip;
        std::vector<int> trackBinding; // per track: index into bindings_, -1 when unbound
    };

    const ClipBindings& BindingsFor(const AnimationClip& clip);
    int BindTrack(const AnimationClip& clip, const AnimationTrack& track);
    void Write(Binding& b, const AnimationTrack& track, float time);
    void Restore(Binding& b);

    GameObject& root_;
    std::vector<Binding> bindings_;
    std::vector<ClipBindings> clips_;
};

} // namespace engine
