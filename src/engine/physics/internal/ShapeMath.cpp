#include "engine/physics/internal/ShapeMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

namespace engine::physics_detail {
namespace {
// Bullet shapes need some size; a flat or zero-sized collider keeps a sliver of it.
constexpr float kMinExtent = 1e-4f;
} // namespace

// Sizes are raised to the minimum only for Bullet; the formulas below work on the raw geometry.
// The result is null when the kind matches none of the cases.
std::unique_ptr<btConvexShape> MakeShape(const ColliderGeometry& g) {
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        return std::make_unique<btBoxShape>(
            ToBullet(glm::max(g.halfExtents, glm::vec3(kMinExtent))));
    case ColliderGeometry::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
    case ColliderGeometry::Kind::Capsule: {
        const float radius = std::max(g.radius, kMinExtent);
        // Bullet's capsule height runs between the cap centres, without the caps: half height 0.5
        // and radius 0.5 give height 1, for a total length of 2.
        const float height = 2.0f * std::max(g.halfHeight, 0.0f);
        if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, height);
        if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, height);
        return std::make_unique<btCapsuleShape>(radius, height);
    }
    }
    return nullptr;
}

glm::vec3 ClosestPointOn(const ColliderGeometry& g, const glm::vec3& position,
                         const glm::quat& rotation, const glm::vec3& point) {
    const glm::vec3 local = glm::inverse(rotation) * (point - position);
    // Starting from the point itself means a point inside the shape comes back unchanged.
    glm::vec3 nearest = local;
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        nearest = glm::clamp(local, -g.halfExtents, g.halfExtents);
        break;
    case ColliderGeometry::Kind::Sphere: {
        const float d = glm::length(local);
        // Pulls an outside point straight in to the surface: radius 1 and local (0, 3, 0) scale by
        // 1/3 to (0, 1, 0).
        if (d > g.radius) nearest = local * (g.radius / d);
        break;
    }
    case ColliderGeometry::Kind::Capsule: {
        glm::vec3 onAxis(0.0f);
        // The nearest point of the capsule's core segment. The clamp needs a half height that is
        // not negative, and the axis must be 0, 1 or 2.
        onAxis[g.axis] = std::clamp(local[g.axis], -g.halfHeight, g.halfHeight);
        const glm::vec3 out = local - onAxis;
        const float d = glm::length(out);
        if (d > g.radius) nearest = onAxis + out * (g.radius / d);
        break;
    }
    }
    return position + rotation * nearest;
}

glm::vec3 ClosestPointOn(const ColliderGeometry& g, const btTransform& placement,
                         const glm::vec3& point) {
    return ClosestPointOn(g, ToGlm(placement.getOrigin()), ToGlm(placement.getRotation()), point);
}

namespace {

// The shapes in their own frame: the ray is already turned and moved into it.
bool RayBox(const glm::vec3& half, const glm::vec3& o, const glm::vec3& d, float maxT, float& t,
            glm::vec3& n) {
    float enter = -std::numeric_limits<float>::max();
    float exit = std::numeric_limits<float>::max();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces is between them for its whole length or not at all,
        // so the division is avoided.
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        // The last pair of faces entered is the one the ray strikes, so its axis gives the normal.
        // With half extent 1, start -3 and direction 1, the ray enters at 2 and leaves at 4.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        exit = std::min(exit, t1);
        // The ray has left one pair of faces before entering another, so it passes beside the box.
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0.0f || enter > maxT) return false; // inside, behind or beyond
    t = enter;
    n = glm::vec3(0.0f);
    n[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// The nearer root of |o + t d - c|^2 = r^2 (d of unit length) when the ray starts outside the
// ball. Worked from the ray's closest approach, which keeps far rays from losing the root to
// cancellation.
bool RayBall(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    if (glm::dot(m, m) < r * r || b > 0.0f) return false; // inside, or outside and pointing away
    // The offset from the centre to the ray's closest point; disc is then the squared half chord.
    // For a unit ball at 0 and a ray from x = -3 along +x, b is -3, disc is 1 and t is 3 - 1 = 2.
    const glm::vec3 h = m - b * d;
    const float disc = r * r - glm::dot(h, h);
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Takes the earliest hit among the side, a cylinder cut off at the cap centres, and a ball at each
// end. The direction must have unit length, and t is written only on a hit.
bool RayCapsule(float r, float hh, int axis, const glm::vec3& o, const glm::vec3& d, float maxT,
                float& t, glm::vec3& n) {
    glm::vec3 onAxis(0.0f);
    onAxis[axis] = std::clamp(o[axis], -hh, hh);
    if (glm::dot(o - onAxis, o - onAxis) <= r * r) return false; // starts inside
    bool found = false;
    float best = maxT;
    // The side: |o' + t d'|^2 = r^2, with the axis parts taken out.
    glm::vec3 op = o, dp = d;
    op[axis] = 0.0f;
    dp[axis] = 0.0f;
    const float a = glm::dot(dp, dp);
    // A ray running along the axis never crosses the side; only the caps can stop it.
    if (a > 1e-12f) {
        const float closest = -glm::dot(op, dp) / a; // nearest approach to the axis
        const glm::vec3 h = op + closest * dp;
        const float disc = r * r - glm::dot(h, h);
        if (disc >= 0.0f) {
            // Dividing by a turns distance across the axis into distance along the ray. With r =
            // 1, axis 1, o = (-3, 0, 0) and d = (0.6, 0.8, 0), a is 0.36 and closest is 5, so ts =
            // 5 - 1/0.6 = 3.33, where x is -1.
            const float ts = closest - std::sqrt(disc / a);
            const float along = o[axis] + ts * d[axis];
            if (ts >= 0.0f && ts <= best && along >= -hh && along <= hh) {
                best = ts;
                found = true;
                n = (op + ts * dp) / r;
            }
        }
    }
    // The caps.
    for (float end : {-hh, hh}) {
        glm::vec3 c(0.0f);
        c[axis] = end;
        float tc;
        // Whole balls can stand in for the half caps: a ray from outside reaches the half buried
        // in the cylinder only after crossing the real surface, at a smaller t that best already
        // holds or the other cap supplies.
        if (RayBall(c, r, o, d, tc) && tc <= best) {
            best = tc;
            found = true;
            n = (o + tc * d - c) / r;
        }
    }
    if (found) t = best;
    return found;
}

// First t in [0, maxT] at which o + t d lies within r of the segment c +- hh along `axis`; 0 when o
// already does.
bool SegmentTouchesCapsule(const glm::vec3& c, float r, float hh, int axis, const glm::vec3& o,
                           const glm::vec3& d, float maxT, float& t) {
    const glm::vec3 rel = o - c;
    glm::vec3 onAxis(0.0f);
    onAxis[axis] = std::clamp(rel[axis], -hh, hh);
    // RayCapsule reports no hit for a start inside, so an overlap at the start has to be answered
    // first.
    if (glm::dot(rel - onAxis, rel - onAxis) <= r * r) {
        t = 0.0f;
        return true;
    }
    glm::vec3 n;
    return RayCapsule(r, hh, axis, rel, d, maxT, t, n);
}

} // namespace

bool SweepBall(float radius, const glm::vec3& from, const glm::vec3& to, const ColliderGeometry& g,
               const btTransform& placement, float& fraction) {
    // Into the shape's frame: a vector times the placement's basis is the basis's transpose (its
    // inverse) applied to it, with no quaternion taken out of the matrix.
    const btMatrix3x3& basis = placement.getBasis();
    const glm::vec3 o = ToGlm(ToBullet(from - ToGlm(placement.getOrigin())) * basis);
    const glm::vec3 path = ToGlm(ToBullet(to - from) * basis);
    const float length = glm::length(path);
    // Unit direction; a ball that does not move only touches where it stands.
    const glm::vec3 d = length > 1e-9f ? path / length : glm::vec3(1, 0, 0);
    const float reach = length > 1e-9f ? length : 0.0f;
    float t = 0.0f;
    bool hit = false;
    switch (g.kind) {
    case ColliderGeometry::Kind::Sphere: {
        const float r = g.radius + radius;
        if (glm::dot(o, o) <= r * r) {
            t = 0.0f;
            hit = true;
        } else {
            hit = RayBall(glm::vec3(0.0f), r, o, d, t) && t <= reach;
        }
        break;
    }
    case ColliderGeometry::Kind::Capsule:
        hit = SegmentTouchesCapsule(glm::vec3(0.0f), g.radius + radius, g.halfHeight, g.axis, o, d,
                                    reach, t);
        break;
    case ColliderGeometry::Kind::Box: {
        // Against the box grown by the radius; where the path enters it beside an edge or a
        // corner, the rounded edges (capsules along the box's edges) decide.
        const glm::vec3& half = g.halfExtents;
        const glm::vec3 grown = half + glm::vec3(radius);
        float enter = 0.0f;
        float exit = reach;
        for (int axis = 0; axis < 3 && enter <= exit; ++axis) {
            if (std::abs(d[axis]) < 1e-12f) {
                if (o[axis] < -grown[axis] || o[axis] > grown[axis]) exit = -1.0f;
                continue;
            }
            float t0 = (-grown[axis] - o[axis]) / d[axis];
            float t1 = (grown[axis] - o[axis]) / d[axis];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
        }
        if (enter > exit) break;
        const glm::vec3 p = o + enter * d;
        int outside = 0;
        for (int axis = 0; axis < 3; ++axis)
            outside += std::abs(p[axis]) > half[axis];
        if (outside <= 1) { // a face: the grown box is exact there
            t = enter;
            hit = true;
            break;
        }
        // Beside an edge or a corner: the nearest of the rounded edges at that corner.
        glm::vec3 corner;
        for (int axis = 0; axis < 3; ++axis)
            corner[axis] = p[axis] < 0.0f ? -half[axis] : half[axis];
        float best = reach;
        for (int axis = 0; axis < 3; ++axis) {
            glm::vec3 c = corner;
            c[axis] = 0.0f;
            float te;
            if (SegmentTouchesCapsule(c, radius, half[axis], axis, o, d, best, te) && te <= best) {
                best = te;
                hit = true;
            }
        }
        t = best;
        break;
    }
    }
    if (!hit) return false;
    fraction = reach > 0.0f ? std::clamp(t / reach, 0.0f, 1.0f) : 0.0f;
    return true;
}

bool RayHitsShape(const ColliderGeometry& g, const btTransform& placement, const glm::vec3& origin,
                  const glm::vec3& direction, float maxDistance, float& distance,
                  glm::vec3& normal) {
    const glm::quat rotation = ToGlm(placement.getRotation());
    const glm::quat inverse = glm::inverse(rotation);
    const glm::vec3 o = inverse * (origin - ToGlm(placement.getOrigin()));
    const glm::vec3 d = inverse * direction;
    float t = 0.0f;
    glm::vec3 n(0.0f);
    bool hit = false;
    // Normals of round shapes are divided by the radius, so it must be positive; written this way,
    // the test also turns away NaN.
    if (g.kind != ColliderGeometry::Kind::Box && !(g.radius > 0.0f)) return false;
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        hit = RayBox(g.halfExtents, o, d, maxDistance, t, n);
        break;
    case ColliderGeometry::Kind::Sphere:
        hit = RayBall(glm::vec3(0.0f), g.radius, o, d, t) && t <= maxDistance;
        if (hit) n = (o + t * d) / g.radius;
        break;
    case ColliderGeometry::Kind::Capsule:
        hit = RayCapsule(g.radius, g.halfHeight, g.axis, o, d, maxDistance, t, n);
        break;
    }
    if (!hit) return false;
    distance = t;
    normal = glm::normalize(rotation * n);
    return true;
}

float Volume(const ColliderGeometry& g) {
    constexpr float pi = glm::pi<float>();
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case ColliderGeometry::Kind::Sphere:
        return 4.0f / 3.0f * pi * g.radius * g.radius * g.radius;
    case ColliderGeometry::Kind::Capsule:
        // A cylinder between the cap centres plus two half balls: radius 1 and half height 1 give
        // pi * (2 + 4/3), about 10.47.
        return pi * g.radius * g.radius * (2.0f * g.halfHeight + 4.0f / 3.0f * g.radius);
    }
    return 0.0f;
}

float SmallestHalfExtent(const ColliderGeometry& g) {
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        return std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
    case ColliderGeometry::Kind::Sphere:
    case ColliderGeometry::Kind::Capsule:
        // A capsule is thinnest across its axis; along it, the half height only adds to the
        // radius.
        return g.radius;
    }
    return 0.0f;
}

} // namespace engine::physics_detail
