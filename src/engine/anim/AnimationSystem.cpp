/*
 * Keeps the list of enabled animated components and evaluates them each time Animate runs.
 * Animator and Animation add and remove themselves through Current, so a system must exist when
 * they are enabled for them to be listed. The list holds weak references, and entries whose
 * component has died are swept out by Remove and at the end of Animate.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {
namespace {
AnimationSystem* g_current = nullptr;
} // namespace

// Remembers the system it displaces, so that the destructor can make that one current again.
AnimationSystem::AnimationSystem() : previous_(g_current) {
    g_current = this;
}

AnimationSystem::~AnimationSystem() {
    if (g_current == this) g_current = previous_;
}

AnimationSystem* AnimationSystem::Current() {
    return g_current;
}

void AnimationSystem::Add(Component& animated) {
    const Ref<Component> ref(&animated);
    // A second entry would advance the component's clock twice per frame.
    if (std::find(animated_.begin(), animated_.end(), ref) == animated_.end())
        animated_.push_back(ref);
}

void AnimationSystem::Remove(Component& animated) {
    const Ref<Component> ref(&animated);
    std::erase_if(animated_, [&ref](const Ref<Component>& r) { return r == ref || !r.Alive(); });
}

// Dead entries can stay in the list until the next sweep, so its size alone could be too high.
size_t AnimationSystem::animatedCount() const {
    return static_cast<size_t>(std::count_if(animated_.begin(), animated_.end(),
                                             [](const Ref<Component>& r) { return r.Alive(); }));
}

void AnimationSystem::Animate(float seconds) {
    // By index: a pose written here never enables or disables a component, but stay safe if
    // the list grows.
    for (size_t i = 0; i < animated_.size(); ++i) {
        Component* c = animated_[i].Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* animator = dynamic_cast<Animator*>(c))
            animator->Evaluate(seconds);
        else if (auto* animation = dynamic_cast<Animation*>(c))
            animation->Evaluate(seconds);
    }
    // Swept only after the loop, so that erasing does not shift entries under the running index.
    std::erase_if(animated_, [](const Ref<Component>& r) { return !r.Alive(); });
}

void RegisterAnimationClasses() {
    // The controller goes through its setter because parameters and state must be reset with it.
    ClassRegistry::Register<Animator>("Animator").Property("controller", &Animator::SetController);
    ClassRegistry::Register<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("play_automatically", &Animation::playAutomatically);
}

void InstallAnimationSystem(Engine& engine) {
    engine.AddSystem(std::make_unique<AnimationSystem>());
}

} // namespace engine
