/*
 * Stores a capsule's radius, length and axis and converts them to world size; setters announce
 * only real changes, to avoid needless rebuilds.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Checked here because Geometry uses the axis as a vector index.
    if (axis < 0 || axis > 2) {
        Log::Warn(logtag::kPhysics,
                  "capsule direction " + std::to_string(axis) + " on \"" + gameObject().name() +
                      "\" is not an axis (0 x, 1 y, 2 z); kept " + std::to_string(direction_));
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

ColliderGeometry CapsuleCollider::Geometry(const glm::vec3& lossyScale) const {
    const glm::vec3 s = glm::abs(lossyScale);
    const int a = direction_;
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.axis = a;
    // The modulo picks the other two axes: for y (1) they are z (2) and x (0).
    g.radius = std::abs(radius_) * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    const float length = std::abs(height_) * s[a];
    // Radius 0.5 and height 2 give 1 - 0.5 = 0.5. Height 0.8 gives -0.1, clamped to 0: a ball.
    g.halfHeight = std::max(0.0f, 0.5f * length - g.radius);
    return g;
}

} // namespace engine
