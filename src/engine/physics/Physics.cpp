/*
 * Answers ray and sphere queries against the current physics world, and edits the table of layers
 * that ignore each other. A query flushes the world, lets Bullet's bounding volumes propose
 * objects, drops those that QueryFilter refuses, and then tests the remaining colliders exactly on
 * their own geometry. Without a current world, queries find nothing and gravity falls back to a
 * default. The layer table lives outside the world, so it can be changed at any time, and each
 * accepted change raises its version number.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeMath.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using physics_detail::ColliderState;
using physics_detail::ObjectInfo;
using physics_detail::PhysicsWorld;
using physics_detail::ToBullet;
using physics_detail::ToGlm;

// Decides by layer and trigger flag what a query may report. Admits is the cheap test on a whole
// Bullet object; Accepts is the final word on a single collider, so callers need both.
struct QueryFilter {
    int layerMask;
    bool triggers;

    // UseGlobal is resolved here, once, so one query applies the same trigger rule from start to
    // end.
    QueryFilter(int mask, QueryTriggers q)
        : layerMask(mask), triggers(q == QueryTriggers::UseGlobal ? Physics::queriesHitTriggers
                                                                  : q == QueryTriggers::Collide) {}

    bool Accepts(const ColliderState& s) const {
        if (s.trigger && !triggers) return false;
        const int layer = s.collider->gameObject().layer();
        // The range test must precede the shift, which is undefined for a negative or too large
        // count. With mask 5, layer 2 gives (5 >> 2) & 1 = 1 and passes; layer 1 gives 0 and is
        // refused.
        return layer >= 0 && layer < kLayerCount && ((layerMask >> layer) & 1) != 0;
    }
    // Whole-object test before Bullet looks at the shapes.
    bool Admits(const btCollisionObject* object) const {
        const ObjectInfo* info = PhysicsWorld::InfoOf(object);
        if (!info || (info->trigger && !triggers)) return false;
        const btCollisionShape* shape = object->getCollisionShape();
        // A compound's children may differ in layer, so it is refused here only when it has none;
        // Accepts judges each child later.
        if (shape->isCompound())
            return static_cast<const btCompoundShape*>(shape)->getNumChildShapes() > 0;
        const auto* s = static_cast<const ColliderState*>(shape->getUserPointer());
        return s && Accepts(*s);
    }
};

// The state pointer belongs to the world and is used only within the query; results given to
// callers hold a Ref to the collider instead.
struct RayHitRecord {
    float distance;
    ColliderState* state;
    glm::vec3 normal;
};

// Bullet walks its bounding-volume tree along the ray and offers each object whose bounds the ray
// crosses; we test the object's colliders exactly, on their primitive shapes, and tell Bullet to
// skip its own approximate (centimetre-accurate) convex cast by answering "no collision".
class RayVisitor : public btCollisionWorld::RayResultCallback {
public:
    // The filter is kept by reference, so it must outlive the visitor; both callers declare it
    // just before.
    RayVisitor(const QueryFilter& filter, const glm::vec3& origin, const glm::vec3& direction,
               float length, bool all)
        : filter_(filter), origin_(origin), direction_(direction), reach_(length), all_(all) {}

    // All the work happens in this test. As it returns false each time, Bullet never shortens the
    // ray after a hit, and every object it offers is tested over the full reach.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter_.Admits(object)) return false;
        PhysicsWorld::ForEachCollider(object, [&](ColliderState& s) {
            if (!filter_.Accepts(s)) return;
            float distance;
            glm::vec3 normal;
            if (!physics_detail::RayHitsShape(s.geometry, PhysicsWorld::WorldTransformOf(s),
                                              origin_, direction_, reach_, distance, normal))
                return;
            // The strict comparison keeps the first collider tested when two are equally near. A
            // null state marks that nothing has been hit yet, so the initial distance of 0 is
            // never compared.
            if (all_)
                hits.push_back(RayHitRecord{distance, &s, normal});
            else if (!nearest.state || distance < nearest.distance)
                nearest = RayHitRecord{distance, &s, normal};
        });
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override {
        return m_closestHitFraction; // never asked: needsCollision answers every object
    }

    // Mutable because needsCollision, which fills both, is const in Bullet's interface.
    mutable RayHitRecord nearest{0.0f, nullptr, glm::vec3(0.0f)}; // single-hit queries
    mutable std::vector<RayHitRecord> hits;                       // every-hit queries

private:
    const QueryFilter& filter_;
    glm::vec3 origin_, direction_;
    float reach_;
    bool all_;
};

// The ray as Bullet takes it: a finite segment that reaches as far as anything can be met.
struct Segment {
    // The direction has unit length, so a distance along it is a world distance.
    glm::vec3 from, direction;
    float length;
    btVector3 To() const { return ToBullet(from + direction * length); }
};

// Returns false for a ray that cannot hit anything, leaving the caller to report a miss. The
// direction's length does not scale the range: (0, 0, 2) becomes (0, 0, 1), and maxDistance 10
// still means 10 metres.
bool MakeSegment(PhysicsWorld& world, const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance, Segment& out) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too. An infinite maxDistance gets
    // through; the length used comes from RayReach.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return false;
    out.from = origin;
    out.direction = direction / length;
    out.length = world.RayReach(ToBullet(out.from), ToBullet(out.direction), maxDistance);
    return out.length > 0.0f;
}

} // namespace

// The collider is looked up on each call, so a stored hit can return null later.
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider_.Get();
    return c ? &c->gameObject() : nullptr;
}

// Null means either that the collider is gone or that it is static.
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider_.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

// On a miss, hit is left as the caller passed it.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return false;
    // Flushed before MakeSegment, because the ray's reach is asked of the world as well.
    world->Flush();
    Segment ray;
    if (!MakeSegment(*world, origin, direction, maxDistance, ray)) return false;
    const QueryFilter filter(layerMask, triggers);
    RayVisitor visitor(filter, ray.from, ray.direction, ray.length, false);
    world->bullet().rayTest(ToBullet(ray.from), ray.To(), visitor);
    if (!visitor.nearest.state) return false;
    const RayHitRecord& best = visitor.nearest;
    hit.distance = best.distance;
    // From (0, 1, 0) along (0, 0, 1), a distance of 4 gives the point (0, 1, 4).
    hit.point = ray.from + ray.direction * best.distance;
    hit.normal = best.normal;
    hit.collider_ = Ref<Collider>(best.state->collider);
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// Reports every accepted collider the ray meets, nearest first, so one body with several colliders
// can appear several times.
std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return out;
    world->Flush();
    Segment ray;
    if (!MakeSegment(*world, origin, direction, maxDistance, ray)) return out;
    const QueryFilter filter(layerMask, triggers);
    RayVisitor visitor(filter, ray.from, ray.direction, ray.length, true);
    world->bullet().rayTest(ToBullet(ray.from), ray.To(), visitor);
    // Bullet offers objects in tree order, not by distance. The stable sort keeps equally distant
    // hits in the order they were tested.
    std::stable_sort(
        visitor.hits.begin(), visitor.hits.end(),
        [](const RayHitRecord& a, const RayHitRecord& b) { return a.distance < b.distance; });
    out.reserve(visitor.hits.size());
    for (const RayHitRecord& h : visitor.hits) {
        RaycastHit hit;
        hit.distance = h.distance;
        hit.point = ray.from + ray.direction * h.distance;
        hit.normal = h.normal;
        hit.collider_ = Ref<Collider>(h.state->collider);
        out.push_back(hit);
    }
    return out;
}

// Works in two passes: Bullet gathers objects whose bounds meet the sphere's box, then each
// collider is measured exactly. The result is not sorted by distance.
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    PhysicsWorld* world = PhysicsWorld::Current();
    // The negated test refuses a NaN radius as well as a negative one; 0 is allowed and asks about
    // a single point.
    if (!world || !(radius >= 0.0f)) return out;
    world->Flush();
    struct Gather : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } gather;
    const btVector3 reach(radius, radius, radius);
    world->bullet().getBroadphase()->aabbTest(ToBullet(center) - reach, ToBullet(center) + reach,
                                              gather);
    const QueryFilter filter(layerMask, triggers);
    const float radius2 = radius * radius;
    for (const btCollisionObject* object : gather.objects) {
        if (!filter.Admits(object)) continue;
        PhysicsWorld::ForEachCollider(object, [&](ColliderState& s) {
            if (!filter.Accepts(s)) return;
            const glm::vec3 p = physics_detail::ClosestPointOn(
                s.geometry, PhysicsWorld::WorldTransformOf(s), center);
            const glm::vec3 d = p - center;
            // Squared lengths avoid a root, and touching counts as overlap. For radius 1, a
            // nearest point at offset (0.9, 0.9, 0) lies inside the box but gives 1.62 > 1 and is
            // left out.
            if (glm::dot(d, d) <= radius2) out.push_back(s.collider);
        });
    }
    return out;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
    // Both directions are written so that the table stays symmetric: for layers 2 and 5, bit 5
    // changes in entry 2 and bit 2 in entry 5.
    auto set = [ignore](int a, int b) {
        uint32_t& bits = physics_detail::ignoredLayers[static_cast<size_t>(a)];
        bits = ignore ? bits | (1u << b) : bits & ~(1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    ++physics_detail::layerMatrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !physics_detail::LayersMeet(layerA, layerB);
}

void Physics::ResetLayerCollisions() {
    // A zero entry ignores no layer, so every pair collides again.
    physics_detail::ignoredLayers.fill(0);
    ++physics_detail::layerMatrixVersion;
}

// The queries above call Flush but not this sync. The second Flush means that the call returns
// with the world flushed after the transforms were taken over.
void Physics::SyncTransforms() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return;
    world->Flush();
    world->SyncTransforms();
    world->Flush();
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& metresPerSecondSquared) {
    // Without a world the value is not kept, and gravity() goes on returning its default.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(metresPerSecondSquared);
}

} // namespace engine
