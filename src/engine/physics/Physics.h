// Physics: the queries a behaviour asks of the physics world (rays, sphere overlaps) and the
// world-wide settings. Layer masks are bit masks over GameObject::layer(). Queries see colliders
// at their placement as of the last physics step, and colliders that joined since then at the
// placement they joined with; SyncTransforms brings moved colliders up to date at once.
// Depends on: Collider, Rigidbody, core (Layers), GLM.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>
#include <limits>
#include <vector>

namespace engine {

class GameObject;
class Rigidbody;

// Whether a query reports trigger volumes.
enum class QueryTriggers {
    UseGlobal, // as Physics::queriesHitTriggers() says
    Ignore,
    Collide,
};

struct RaycastHit {
    glm::vec3 point{0.0f};  // where the ray met the surface, world space
    glm::vec3 normal{0.0f}; // the surface normal there, unit length
    float distance = 0.0f;  // from the ray's origin, metres

    // Null once the struck collider (or its object) has been removed.
    Collider* collider() const { return collider_.Get(); }
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;

private:
    friend class Physics;
    Ref<Collider> collider_;
};

class Physics {
public:
    static constexpr int AllLayers = ~0;
    // Every layer but those rays pass by ("Ignore Raycast" and the ones declared so).
    static int DefaultRaycastLayers() { return ~LayersRaysPass(); }
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Queries report trigger volumes (QueryTriggers::UseGlobal). A scene file may set it with the
    // setting "queries_hit_triggers"; every scene load that does not resets it to true.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The nearest collider along the ray, within `maxDistance` (unlimited by default). A ray
    // that starts inside a collider does not report that collider; a zero direction hits nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers(),
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers(),
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers(),
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider that touches or lies within the sphere. The pointers are good for this
    // frame; hold Ref<Collider> to keep one longer.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Which layers pass through each other: colliders on two layers that ignore each other
    // neither touch nor enter each other's triggers (rays and overlap queries still see both).
    // Every layer meets every layer unless told otherwise; a scene file may list pairs with the
    // setting "ignore_layer_collisions" ([["Player Bullets", "Player Bullets"]]), and every scene
    // load starts from all layers meeting. It decides for pairs that come together from now on.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Moves every collider whose object code has moved since the last step, now.
    static void SyncTransforms();

    // World gravity, metres per second squared; (0, -9.81, 0) unless set.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& metresPerSecondSquared);
};

} // namespace engine
