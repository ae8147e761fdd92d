// SphereCollider: a ball centred on the collider's centre. Under a non-uniform object scale the
// ball takes the largest of the three scale factors, so it always encloses what it scales with.
// Depends on: Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    // Metres before the object's scale (>= 0).
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderGeometry Geometry(const glm::vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
