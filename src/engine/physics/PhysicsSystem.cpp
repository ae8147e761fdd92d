/*
 * Passes fixed steps and scene unloads on to the PhysicsWorld it owns, and gives scene files the
 * names of the physics components, their properties and two settings. The settings' readers do not
 * reach for that world: they act through the static calls of Physics.
 */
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
namespace {

// "ignore_layer_collisions": [["Player Bullets", "Player Bullets"], ...], by layer name.
void ReadIgnoredLayerPairs(const nlohmann::json& j, LoadContext& ctx) {
    // Relies on Fail not returning: each check here is followed by code that uses what was
    // checked, down to reading `*layer`.
    if (!j.is_array())
        ctx.Fail(
            "expected a list of layer pairs, such as [[\"Player Bullets\", \"Player Bullets\"]]");
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.Push(i);
        const nlohmann::json& pair = j[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            ctx.Fail("expected two layer names");
        int layers[2] = {};
        for (size_t k = 0; k < 2; ++k) {
            const std::string name = pair[k].get<std::string>();
            const std::optional<int> layer = LayerFromName(name);
            if (!layer) ctx.Fail("no layer is named \"" + name + "\"");
            layers[k] = *layer;
        }
        // Takes effect at once, so pairs listed before a bad entry are already ignored when that
        // entry fails. Naming one layer twice makes it pass through itself, which can let
        // Broadphase keep its bodies in a list of their own.
        Physics::IgnoreLayerCollision(layers[0], layers[1]);
        ctx.Pop();
    }
}

} // namespace

// The new world makes itself PhysicsWorld::Current() and hands that place back when it is
// destroyed.
PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics_detail::PhysicsWorld>()) {}

// Defined here, where PhysicsWorld is a complete type: the header only declares it, and unique_ptr
// has to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float seconds) {
    world_->Step(seconds);
}

void PhysicsSystem::SceneUnloading() {
    // Colliders and bodies still registered stay so: they leave the Bullet world and are marked
    // dirty, to be built in again at the next flush.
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
                                    bool hit = true;
                                    FieldCodec<bool>::Read(j, hit, ctx);
                                    Physics::SetQueriesHitTriggers(hit);
                                });
    SceneLoader::DeclareSetting("ignore_layer_collisions", &ReadIgnoredLayerPairs);
}

} // namespace engine
