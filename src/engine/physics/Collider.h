// Collider: the shape an object occupies in the physics world, for rays, overlaps, trigger
// volumes and rigid-body contacts. A collider joins the world when it becomes active and enabled
// in the scene and leaves it when it is deactivated, disabled or removed. The object's scale
// applies to the shape. A collider belongs to the nearest enabled Rigidbody on its own object or
// on a parent object; without one it is static and follows its transform when code moves it.
// Trigger colliders do not push anything: they report what enters them (OnTriggerEnter).
// Depends on: core (Component, GameObject), GLM.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Rigidbody;

namespace physics_detail {
class PhysicsWorld;
struct ColliderState;
} // namespace physics_detail

// A collider's shape at its world size (the object's scale applied), in the collider's own frame
// (centred on the collider's centre, turned with its object).
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f}; // box, metres
    float radius = 0.5f;         // sphere and capsule, metres
    float halfHeight = 0.5f;     // capsule: half the distance between the centres of its caps
    int axis = 1;                // capsule: 0 x, 1 y, 2 z

    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    // Offset of the shape from the object's origin, in the object's own (scaled) space.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // A trigger volume reports what enters it and stops nothing.
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    // The rigid body that moves this collider (the nearest enabled Rigidbody on this object or a
    // parent), or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // In the physics world now: active and enabled in the scene, with a physics system running.
    bool inWorld() const { return state_ != nullptr; }

    // The point of the shape nearest to `point` (world space), from the object's current
    // placement; `point` itself when it lies inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // The shape at its world size, for an object of the given lossy scale.
    virtual ColliderGeometry Geometry(const glm::vec3& lossyScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // Derived shapes call this when a size field changes, so that the world rebuilds the shape.
    void ShapeChanged();

private:
    friend class physics_detail::PhysicsWorld;
    glm::vec3 center_{0.0f};
    bool trigger_ = false;
    physics_detail::ColliderState* state_ = nullptr; // set while in a physics world
    physics_detail::PhysicsWorld* world_ = nullptr;
};

} // namespace engine
