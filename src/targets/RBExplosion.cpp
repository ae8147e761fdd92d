/*
 * Start gathers the colliders that overlap a sphere round posTrans and applies an explosion force,
 * from that same centre and radius, to the rigid body beside each one. With posTrans unset it
 * reports the gap and pushes nothing.
 */
#include "targets/RBExplosion.h"
#include "shared/Missing.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void RBExplosion::Start() {
    engine::GameObject* centreObject = posTrans.Get();
    if (!centreObject) return Missing(logtag::kTargets, "RBExplosion::Start", "centre object");
    const glm::vec3 centre = centreObject->transform().position();
    // A body with several colliders in the sphere is pushed once for each of them.
    for (engine::Collider* collider : engine::Physics::OverlapSphere(centre, radius)) {
        // The lookup covers the collider's own object only; a collider on a child object does not
        // lead to its parent's body.
        engine::Rigidbody* body = collider->gameObject().GetComponent<engine::Rigidbody>();
        if (!body) continue;
        body->AddExplosionForce(power, centre, radius, 0.0f);
    }
}

void RBExplosion::Register() {
    engine::ClassRegistry::Register<RBExplosion>("RBExplosion")
        .Field("radius", &RBExplosion::radius)
        .Field("power", &RBExplosion::power)
        .Field("posTrans", &RBExplosion::posTrans);
}

} // namespace game
