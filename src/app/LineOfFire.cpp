/*
 * Judges a shot in two stages and returns the first reason found against it. The first stage
 * follows the rig's straight shot ray and looks for people on it or close beside it. The second,
 * run only when a flight is given, walks the predicted path segment by segment up to its closest
 * point to the target. The physics queries read the current world, so the answer holds only for
 * the scene as it stands at the call.
 */
#include "app/LineOfFire.h"
#include "shared/Tags.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace app {
namespace {

// An object counts as within itself. With a null ancestor the answer is false, so a rig without a
// holder excludes nothing below.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

} // namespace

bool IsPerson(const engine::GameObject& object) {
    return object.CompareTag(game::tags::kPersonBody) || object.CompareTag(game::tags::kPersonHead);
}

const char* Describe(FireCheck check) {
    switch (check) {
    case FireCheck::Clear:
        return "clear";
    case FireCheck::PersonOnRay:
        return "a person is in the shot ray";
    case FireCheck::PersonNearRay:
        return "a person is next to the shot ray";
    case FireCheck::PersonInFlight:
        return "a person is in the bullet's path";
    case FireCheck::StoneInFlight:
        return "stone stops the bullet on its way";
    }
    return "?";
}

FireCheck CheckLineOfFire(const AimRig& rig, ViewAngles a, const Flight* flight,
                          const engine::GameObject* target, float margin) {
    const engine::World* world = engine::World::Current();
    if (!world) return FireCheck::Clear;

    // The game's own shot ray: whatever it strikes first decides.
    const Pose ray = rig.ShotRayAt(a);
    engine::RaycastHit hit;
    const bool struck = engine::Physics::Raycast(ray.position, ray.forward, hit);
    // With nothing struck, the limit is infinite and everyone ahead of the ray's start is checked.
    const float first = struck ? hit.distance : engine::Physics::Infinity;
    if (struck && hit.gameObject() && IsPerson(*hit.gameObject())) return FireCheck::PersonOnRay;

    // A person grazing the ray before what it strikes is too close: people turn and sway.
    for (const char* tag : {game::tags::kPersonBody, game::tags::kPersonHead})
        for (engine::GameObject* person : world->FindGameObjectsWithTag(tag))
            for (const engine::Collider* c : person->GetComponents<engine::Collider>()) {
                if (!c->inWorld()) continue;
                const glm::vec3 centre = person->transform().TransformPoint(c->center());
                const float t = glm::dot(centre - ray.position, ray.forward);
                // Skips people behind the start or more than 0.5 past the first hit: with a hit at
                // 10, a centre at 10.4 is checked and one at 10.6 is not.
                if (t <= 0.0f || t > first + 0.5f) continue;
                const glm::vec3 onRay = ray.position + ray.forward * t;
                // Measures from the collider's surface, not its centre: a sphere of radius 0.25
                // centred 0.35 off the ray is 0.10 away, inside the default margin of 0.15.
                if (glm::distance(c->ClosestPoint(onRay), onRay) < margin)
                    return FireCheck::PersonNearRay;
            }

    if (!flight || flight->path.size() < 2) return FireCheck::Clear;
    // The bullet's path to its target: a person in it is struck, stone stops it.
    const engine::GameObject* player = rig.holder() ? rig.holder()->root() : nullptr;
    const size_t last = std::min(flight->closest, flight->path.size() - 1);
    for (size_t i = 1; i <= last; ++i) {
        const glm::vec3 a0 = flight->path[i - 1];
        const glm::vec3 seg = flight->path[i] - a0;
        const float length = glm::length(seg);
        // Repeated points would make the division by length below invalid.
        if (length <= 0.0f) continue;
        for (const engine::RaycastHit& h :
             engine::Physics::RaycastAll(a0, seg / length, length, engine::Physics::AllLayers,
                                         engine::QueryTriggers::Collide)) {
            const engine::GameObject* o = h.gameObject();
            if (!o || IsWithin(o, player)) continue;
            // Tested before the person and stone tags, so reaching the target ends the check.
            // Either may be the parent, as the collider can sit above or below the tagged object.
            if (target && (IsWithin(o, target) || IsWithin(target, o))) return FireCheck::Clear;
            if (IsPerson(*o)) return FireCheck::PersonInFlight;
            if (o->CompareTag(game::tags::kStone)) return FireCheck::StoneInFlight;
        }
    }
    return FireCheck::Clear;
}

} // namespace app
