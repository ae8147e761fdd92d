// BoxCollider: a box centred on the collider's centre, turned with its object.
// Depends on: Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    // Full edge lengths along the object's x, y and z, metres before the object's scale (>= 0;
    // negative lengths count as their size).
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

    ColliderGeometry Geometry(const glm::vec3& lossyScale) const override;

private:
    glm::vec3 size_{1.0f};
};

} // namespace engine
