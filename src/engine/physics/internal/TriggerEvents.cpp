#include "engine/physics/internal/TriggerEvents.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeMath.h"

#include <algorithm>
#include <exception>

namespace engine::physics_detail {
namespace {

uint64_t PairKey(const ColliderState& a, const ColliderState& b) {
    const uint64_t lo = std::min(a.serial, b.serial);
    const uint64_t hi = std::max(a.serial, b.serial);
    return lo << 32 | hi;
}

// Reports where a swept shape first touches one target object (a compound reports per part).
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCallback(std::vector<SweepHit>& hits) : hits_(hits) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderState* other = PhysicsWorld::ColliderAt(result.m_hitCollisionObject, child))
            hits_.push_back(SweepHit{result.m_hitFraction, other});
        // m_closestHitFraction stays at 1: every part along the path is wanted, not the first.
        return m_closestHitFraction;
    }

private:
    std::vector<SweepHit>& hits_;
};

// Bullet's box overlap test, without a branch per comparison: the pairs passed over are most
// of them and fall either way, which a branch would keep guessing wrong.
bool BoundsMeet(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    const btVector3 &amin = a.m_aabbMin, &amax = a.m_aabbMax, &bmin = b.m_aabbMin,
                    &bmax = b.m_aabbMax;
    const int apart = int(amin.x() > bmax.x()) | int(amax.x() < bmin.x()) |
                      int(amin.y() > bmax.y()) | int(amax.y() < bmin.y()) |
                      int(amin.z() > bmax.z()) | int(amax.z() < bmin.z());
    return apart == 0;
}

} // namespace

void TriggerEvents::AddTouch(float order, ColliderState* a, ColliderState* b) {
    if (!a || !b || a == b) return;
    if (!a->trigger && !b->trigger) return;
    if (!a->body && !b->body) return;
    if (a->body && a->body == b->body) return;
    touches_.push_back(Touch{order, static_cast<uint32_t>(touches_.size()), a, b});
}

void TriggerEvents::CollectContacts(PhysicsWorld& world) {
    btDispatcher& dispatcher = *world.bullet().getDispatcher();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a->getUserIndex() | b->getUserIndex()) & kTriggerObject)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > 0.0f) continue; // near, not touching
            AddTouch(0.0f, PhysicsWorld::ColliderAt(a, point.m_index0),
                     PhysicsWorld::ColliderAt(b, point.m_index1));
        }
    }
}

// The candidates come from Bullet's own broadphase: during the step it bounds every moving body
// by the box around both its start and its predicted end, so the pairs it keeps already name
// everything a body could have passed. Balls (the usual bullet) are swept exactly on the shapes'
// geometry; other shapes go through Bullet's convex cast.
void TriggerEvents::CollectSweeps(PhysicsWorld& world) {
    if (world.sweptCount() == 0) return;
    btOverlappingPairCache& cache = *world.bullet().getBroadphase()->getOverlappingPairCache();
    const int count = cache.getNumOverlappingPairs();
    const btBroadphasePair* pairs = cache.getOverlappingPairArrayPtr();
    // The proxies are scattered in memory: all of them are asked for before the first is read.
    for (int i = 0; i < count; ++i) {
        __builtin_prefetch(&pairs[i].m_pProxy0->m_aabbMin);
        __builtin_prefetch(&pairs[i].m_pProxy0->m_aabbMax);
        __builtin_prefetch(&pairs[i].m_pProxy1->m_aabbMin);
        __builtin_prefetch(&pairs[i].m_pProxy1->m_aabbMax);
    }
    for (int i = 0; i < count; ++i) {
        // Bullet drops pairs that drifted apart only a few at a time: most pairs are passed over
        // on their bounds alone (which cover each moving body's whole path), before the objects
        // behind them are looked at.
        const btBroadphaseProxy& p0 = *pairs[i].m_pProxy0;
        const btBroadphaseProxy& p1 = *pairs[i].m_pProxy1;
        if (!BoundsMeet(p0, p1)) continue;
        const auto* a = static_cast<const btCollisionObject*>(p0.m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1.m_clientObject);
        const int fa = a->getUserIndex(), fb = b->getUserIndex();
        if (!((fa | fb) & kTriggerObject) || !((fa | fb) & kSweptObject)) continue;
        if ((fa & fb & kBodyObject) &&
            PhysicsWorld::InfoOf(a)->body == PhysicsWorld::InfoOf(b)->body)
            continue;
        if (fa & kSweptObject) SweepAgainst(*PhysicsWorld::InfoOf(a)->body, a, b);
        if (fb & kSweptObject) SweepAgainst(*PhysicsWorld::InfoOf(b)->body, b, a);
    }
}

void TriggerEvents::SweepAgainst(const BodyState& body, const btCollisionObject* mover,
                                 const btCollisionObject* target) {
    const btTransform& from = body.previous;
    const btTransform& to = body.body->getWorldTransform();
    PhysicsWorld::ForEachCollider(mover, [&](ColliderState& s) {
        if (s.geometry.kind == ColliderGeometry::Kind::Sphere) {
            // A ball's path needs its centre alone: where `from * s.local` puts the origin.
            const glm::vec3 p0 = ToGlm(from(s.local.getOrigin()));
            const glm::vec3 p1 = ToGlm(to(s.local.getOrigin()));
            PhysicsWorld::ForEachCollider(target, [&](ColliderState& other) {
                if (!s.trigger && !other.trigger) return;
                float fraction;
                if (SweepBall(s.geometry.radius, p0, p1, other.geometry,
                              PhysicsWorld::WorldTransformOf(other), fraction))
                    AddTouch(fraction, &s, &other);
            });
            return;
        }
        const btTransform start = from * s.local;
        const btTransform end = to * s.local;
        hits_.clear();
        SweepCallback callback(hits_);
        btCollisionWorld::objectQuerySingle(
            s.shape.get(), start, end, const_cast<btCollisionObject*>(target),
            target->getCollisionShape(), target->getWorldTransform(), callback, 0.0f);
        for (const SweepHit& hit : hits_)
            if (s.trigger || hit.other->trigger) AddTouch(hit.fraction, &s, hit.other);
    });
}

void TriggerEvents::Collect(PhysicsWorld& world) {
    touches_.clear();
    CollectContacts(world);
    CollectSweeps(world);
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return x.order < y.order || (x.order == y.order && x.seq < y.seq);
    });
    // Sorted vectors rather than hash sets: a handful of pairs, and no allocation once warm.
    current_.clear();
    for (const Touch& t : touches_)
        current_.push_back(PairKey(*t.a, *t.b));
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    // One flag per pair touching now: a pair found more than once enters once, at its first
    // touch in step order.
    entered_.assign(current_.size(), 0);
    for (const Touch& t : touches_) {
        const uint64_t key = PairKey(*t.a, *t.b);
        if (std::binary_search(previous_.begin(), previous_.end(), key)) continue;
        const auto at = static_cast<size_t>(
            std::lower_bound(current_.begin(), current_.end(), key) - current_.begin());
        if (entered_[at]) continue;
        entered_[at] = 1;
        // The side that moves hears first: a dynamic body, else any body.
        const bool aMoves = t.a->body && (t.a->body->info.dynamic || !t.b->body);
        Collider* mover = aMoves ? t.a->collider : t.b->collider;
        Collider* other = aMoves ? t.b->collider : t.a->collider;
        enters_.push_back(Enter{Ref<Collider>(mover), Ref<Collider>(other)});
    }
    previous_.swap(current_);
}

void TriggerEvents::Deliver() {
    // The batch goes out from a list of its own (events may step the world again and queue
    // more); two lists take turns, so that a warm step allocates nothing.
    std::vector<Enter> batch = std::move(spare_);
    batch.clear();
    batch.swap(enters_);
    for (const Enter& e : batch) {
        Collider* mover = e.mover.Get();
        Collider* other = e.other.Get();
        if (!mover || !other || !mover->inWorld() || !other->inWorld()) continue;
        SendTo(*mover, *other);
        mover = e.mover.Get();
        other = e.other.Get();
        if (!mover || !other || !mover->inWorld() || !other->inWorld()) continue;
        SendTo(*other, *mover);
    }
    batch.clear();
    if (batch.capacity() > spare_.capacity()) spare_ = std::move(batch);
}

// To the collider's own object, and to its rigid body's object when that is another (a collider
// on a child object of the body).
void TriggerEvents::SendTo(Collider& self, Collider& other) {
    const Ref<Collider> otherRef(&other);
    Rigidbody* rb = self.attachedRigidbody();
    const Ref<GameObject> bodyObject(
        rb && &rb->gameObject() != &self.gameObject() ? &rb->gameObject() : nullptr);
    Send(self.gameObject(), other);
    if (GameObject* o = bodyObject.Get(); o && otherRef.Alive()) Send(*o, other);
}

void TriggerEvents::Send(GameObject& object, Collider& other) {
    try {
        object.world().SendTriggerEnter(object, other);
    } catch (const std::exception& e) {
        Log::Warn(logtag::kPhysics, "OnTriggerEnter on \"" + object.name() + "\": " + e.what());
    }
}

} // namespace engine::physics_detail
