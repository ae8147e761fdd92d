// AnimationSystem: evaluates every active and enabled Animator and Animation once a frame, at
// the animation step (after the timed sequences and before LateUpdate), with the frame's scaled
// time: a time scale of 0 freezes every pose while parameters and transitions still respond.
// One animation system is current at a time; components register with it as they are enabled.
// Depends on: core (Engine), Animator, Animation.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/System.h"

#include <vector>

namespace engine {

class Engine;

class Component;

class AnimationSystem : public System {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem* Current();

    void Animate(float seconds) override;

    // Called by Animator and Animation as they start and stop being active and enabled.
    void Add(Component& animated);
    void Remove(Component& animated);
    size_t animatedCount() const;

private:
    std::vector<Ref<Component>> animated_; // in the order they became active
    AnimationSystem* previous_ = nullptr;
};

void RegisterAnimationClasses();
void InstallAnimationSystem(Engine& engine);

} // namespace engine
