/*
 * Stores a box's edge lengths and derives its scaled half extents.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry(const glm::vec3& lossyScale) const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    // Size 2 at scale -3 gives 0.5 * |-6| = 3.
    g.halfExtents = 0.5f * glm::abs(size_ * lossyScale);
    return g;
}

} // namespace engine
