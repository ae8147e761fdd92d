/*
 * Ties a shape to the current physics world: enabling adds it, disabling or destruction removes
 * it, and property changes are passed on while it belongs to one. Body lookup and closest-point
 * queries also work outside a world, from the object hierarchy and transform.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeMath.h"

namespace engine {

Collider::~Collider() {
    // Normally gone already through OnDisable; this covers a collider dropped mid-construction.
    if (world_) world_->RemoveCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In a world the recorded body decides, and no body means static. The parent walk below serves
    // only colliders outside it.
    if (state_) return state_->body ? state_->body->rigidbody : nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        Rigidbody* rb = o->GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    const physics_detail::Pose pose = physics_detail::WorldPose(transform());
    // Scale, then rotation, then position: centre (0,1,0) at scale 2, unrotated at (5,0,0), lands
    // at (5,2,0).
    const glm::vec3 position = pose.position + pose.rotation * (pose.scale * center_);
    return physics_detail::ClosestPointOn(Geometry(pose.scale), position, pose.rotation, point);
}

void Collider::OnEnable() {
    if (auto* world = physics_detail::PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

} // namespace engine
