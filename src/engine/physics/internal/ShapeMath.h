// Shape helpers of the physics module: Bullet shapes made from collider geometry, nearest points
// and volumes worked out on the geometry itself (exact for boxes, balls and capsules, and with no
// Bullet query behind them), and the conversions between GLM and Bullet types.
// Internal to the physics module. Depends on: Collider (ColliderGeometry), Bullet, GLM.
#pragma once

#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace engine::physics_detail {

inline btVector3 ToBullet(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

std::unique_ptr<btConvexShape> MakeShape(const ColliderGeometry& geometry);

// The point of the shape placed at (position, rotation) nearest to `point`; `point` when inside.
glm::vec3 ClosestPointOn(const ColliderGeometry& geometry, const glm::vec3& position,
                         const glm::quat& rotation, const glm::vec3& point);
glm::vec3 ClosestPointOn(const ColliderGeometry& geometry, const btTransform& placement,
                         const glm::vec3& point);

// Where a ray from `origin` along unit `direction` first meets the shape placed at `placement`,
// within `maxDistance`: the distance and the outward surface normal there. A ray that starts
// inside the shape does not meet it.
bool RayHitsShape(const ColliderGeometry& geometry, const btTransform& placement,
                  const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  float& distance, glm::vec3& normal);

// How far along its straight path, as a fraction of it (0 to 1), a ball of radius `radius` moving
// from `from` to `to` first touches the shape placed at `placement`; 0 when it touches at the
// start. False when it never touches on the way.
bool SweepBall(float radius, const glm::vec3& from, const glm::vec3& to,
               const ColliderGeometry& geometry, const btTransform& placement, float& fraction);

// Cubic metres.
float Volume(const ColliderGeometry& geometry);
// Half the smallest extent: the size below which the shape could slip through a gap.
float SmallestHalfExtent(const ColliderGeometry& geometry);

} // namespace engine::physics_detail
