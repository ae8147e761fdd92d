// PhysicsSystem: the engine's physics step. Each fixed step it moves colliders that code has
// moved, advances the Bullet world by exactly the step (no substeps of its own), writes dynamic
// bodies back to their transforms, then delivers the trigger-enter events that began in the
// step, nearest first. Each loaded scene gets a fresh physics world; objects that survive the
// load carry their colliders and bodies into it.
// Depends on: core (Engine System), the physics world (internal), Bullet.
#pragma once

#include "engine/core/System.h"

#include <memory>

namespace engine {

namespace physics_detail {
class PhysicsWorld;
}

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(float seconds) override;
    void SceneUnloading() override;

    physics_detail::PhysicsWorld& world() { return *world_; }

private:
    std::unique_ptr<physics_detail::PhysicsWorld> world_;
};

// Registers the collider and rigid-body classes and the physics scene settings.
void RegisterPhysicsClasses();

} // namespace engine
