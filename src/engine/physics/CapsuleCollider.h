// CapsuleCollider: a cylinder with half-ball caps along one of the object's axes, the usual
// shape of a standing person. The height is the full length, caps included; a height below twice
// the radius leaves a ball. The axis scale stretches the height, the larger of the other two
// scale factors the radius.
// Depends on: Collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    // Metres before the object's scale (>= 0).
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Full length, caps included, metres before the object's scale (>= 0).
    float height() const { return height_; }
    void SetHeight(float height);
    // The object's axis the capsule lies along: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    ColliderGeometry Geometry(const glm::vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
