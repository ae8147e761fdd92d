#include "engine/physics/PhysicsSystem.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics_detail::PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float seconds) { world_->Step(seconds); }

void PhysicsSystem::SceneUnloading() {
    Physics::queriesHitTriggers = true; // a scene that wants otherwise says so in its settings
    world_->NewScene();
}

void RegisterPhysicsClasses() {
    ClassRegistry::RegisterBase<Collider>("Collider")
        .Property("center", &Collider::SetCenter)
        .Property("trigger", &Collider::SetTrigger);
    ClassRegistry::Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("size", &BoxCollider::SetSize);
    ClassRegistry::Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("radius", &SphereCollider::SetRadius);
    ClassRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("radius", &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::SetDirection);
    ClassRegistry::Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::SetMass)
        .Property("use_gravity", &Rigidbody::SetUseGravity)
        .Property("kinematic", &Rigidbody::SetKinematic)
        .Property("drag", &Rigidbody::SetDrag)
        .Property("angular_drag", &Rigidbody::SetAngularDrag)
        .Property("continuous", &Rigidbody::SetContinuous);
    SceneLoader::DeclareSetting("queries_hit_triggers",
                                [](const nlohmann::json& j, LoadContext& ctx) {
                                    FieldCodec<bool>::Read(j, Physics::queriesHitTriggers, ctx);
                                });
}

} // namespace engine
