/*
 * Stores a ball's radius and supplies its scaled geometry, reporting a shape change only when the
 * radius differs.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    // Radius 0.5 under scale (1, -3, 2) gives 1.5.
    g.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return g;
}

} // namespace engine
