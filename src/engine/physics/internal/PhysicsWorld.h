// PhysicsWorld: the Bullet world behind the colliders and rigid bodies of the loaded scene, and
// the bookkeeping that ties Bullet's objects to ours. Internal to the physics module: behaviours
// use Physics.h, Collider.h and Rigidbody.h.
//
// How our components map onto Bullet:
//  - a static collider (no rigid body above it) is one static btCollisionObject;
//  - a Rigidbody is one btRigidBody whose shape is its collider's shape, or a compound of its
//    colliders (those on its object and on child objects without a body of their own), placed
//    around the volume-weighted centre of mass;
//  - a body cannot be half trigger in Bullet: when a body has both solid and trigger colliders,
//    the solid ones make the body and each trigger rides along as its own collision object.
// Changes (a collider enabled, a size set, a body made kinematic) mark the state dirty and take
// it out of the Bullet world; Flush rebuilds what is dirty before every step and query. Every
// collision shape's user pointer is its ColliderState; every collision object's is an ObjectInfo.
// Depends on: Collider, Rigidbody, Broadphase, TransformWatch, ShapeMath, TriggerEvents, Bullet.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Broadphase.h"
#include "engine/physics/internal/TransformWatch.h"
#include "engine/physics/internal/TriggerEvents.h"

#include "engine/core/Layers.h"

#include <array>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics_detail {

struct BodyState;
struct ColliderState;

// The user pointer of every collision object in the Bullet world.
struct ObjectInfo {
    BodyState* body = nullptr; // the rigid body it belongs to; null for a static collider
    bool trigger = false;      // every shape of the object is a trigger volume
    bool dynamic = false;      // simulated: neither static nor kinematic
    // The object's one collider when its shape is that collider's own (not a compound): what
    // its shape's user pointer says, without a trip to the shape.
    ColliderState* single = nullptr;
};

// Bits kept in every collision object's user index, for the loops that look at every pair and
// contact each step and should not have to follow the user pointer to decide to pass one by.
enum ObjectFlag : int {
    kTriggerObject = 1, // ObjectInfo::trigger
    kDynamicObject = 2, // ObjectInfo::dynamic
    kBodyObject = 4,    // ObjectInfo::body is set
    kSweptObject = 8,   // its body moved in the last step (set by the trigger sweep)
};
inline int FlagsFor(const ObjectInfo& info) {
    return (info.trigger ? kTriggerObject : 0) | (info.dynamic ? kDynamicObject : 0) |
           (info.body ? kBodyObject : 0);
}

// Every state of a layer matrix gets a number of its own, across engines and scene builds, so
// a filter taken from one state is never mistaken for another's.
uint64_t NextLayerMatrixVersion(); // Physics.cpp
// What a scene's settings decide for physics: the current engine's scene state (Context.h), so
// every scene build starts from all layers meeting and queries reporting triggers.
struct SceneRules {
    // Bit b of ignoredLayers[a]: layers a and b pass through each other
    // (Physics::IgnoreLayerCollision), which gives the matrix a new layerMatrixVersion. Every
    // collision object's second user index is its object's layer.
    std::array<uint32_t, kLayerCount> ignoredLayers{};
    uint64_t layerMatrixVersion = NextLayerMatrixVersion();
    bool queriesHitTriggers = true; // Physics::queriesHitTriggers()
};
SceneRules& Rules(); // Physics.cpp
inline bool LayersMeet(int a, int b) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
    return ((Rules().ignoredLayers[static_cast<size_t>(a)] >> b) & 1u) == 0;
}
inline bool LayersMeet(const btCollisionObject* a, const btCollisionObject* b) {
    return LayersMeet(a->getUserIndex2(), b->getUserIndex2());
}

// A collision object's broadphase filter group and mask.
struct FilterBits {
    int group;
    int mask;
};

// The layer matrix in the words Bullet's broadphase tests on its own, so that pairs of layers
// that pass through each other (many bullets in flight) are turned down on the proxies alone,
// with no callback reading the objects behind them. Layers whose rows in the matrix are the same
// behave the same and make one class; a body's group is its class's bit in the low half of the
// word, a static collider's its class's bit in the high half, and a mask holds the bits of the
// classes that meet its own (a static collider's the bodies' alone: statics never pair). With
// more classes than a half word holds, `exact` is false and the groups only tell static from
// body; the layers are then left to a callback.
class LayerFilter {
public:
    static constexpr int kMaxClasses = 16;

    void Build(const std::array<uint32_t, kLayerCount>& ignored);
    bool exact() const { return exact_; }
    // The groups bodies are given (none when the layers are left to a callback).
    int bodyGroups() const { return exact_ ? (1 << kMaxClasses) - 1 : 0; }
    FilterBits Body(int layer) const;
    FilterBits Static(int layer) const;
    // The filter for the matrix as it stands (worked out again after each change).
    static const LayerFilter& Current();

private:
    int ClassOf(int layer) const {
        return classOf_[static_cast<size_t>(layer >= 0 && layer < kLayerCount ? layer
                                                                              : kLayerCount)];
    }
    std::array<int, kLayerCount + 1> classOf_{}; // the last: layers outside the named range
    std::array<uint32_t, kMaxClasses> bodyMask_{}, staticMask_{};
    bool exact_ = true;
};

struct ColliderState {
    Collider* collider = nullptr;
    uint32_t serial = 0;       // new each time the collider joins; names its trigger pairs
    size_t index = 0;          // in PhysicsWorld::colliders_
    BodyState* body = nullptr; // the rigid body it is part of; null: static
    std::unique_ptr<btConvexShape> shape;
    ColliderGeometry geometry;                      // as built
    bool trigger = false;                           // as built
    btTransform local = btTransform::getIdentity(); // in the body's centre-of-mass frame
    // Own collision object: a static collider, or a trigger riding on a body with solid parts.
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    bool inWorld = false; // `object` is in the Bullet world
    bool onChild = false; // part of a body, on a child object of the body's object
    bool dirty = false;
    size_t dirtyIndex = 0;
    // Static: the chain above its object (its own placement is in the static list). On a child
    // object of its body: the chain up to the body's object.
    TransformWatch watch;
    size_t staticIndex = 0; // in PhysicsWorld::statics_ while a static collider in the world
};

struct BodyState {
    Rigidbody* rigidbody = nullptr;
    size_t index = 0; // in PhysicsWorld::bodies_
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound; // when the colliders need one
    std::vector<ColliderState*> colliders;
    glm::vec3 centerOfMass{0.0f}; // in the object's frame (its position and rotation), metres
    glm::vec3 builtScale{1.0f};
    ObjectInfo info;
    TransformWatch watch;
    btTransform previous = btTransform::getIdentity(); // at the start of the step, for sweeps
    bool swept = false;       // moved in the last step: its path is checked for triggers
    bool followers = false;   // as built: some colliders ride on collision objects of their own
    bool sweepsAhead = false; // in the world as a continuous dynamic body
    bool inWorld = false;
    bool dirty = false;
    size_t dirtyIndex = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running physics system, or null.
    static PhysicsWorld* Current();

    // Components report here (from their OnEnable / OnDisable and setters).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    void BodyChanged(Rigidbody& rigidbody);

    // One fixed step: flush and sync, Bullet's step, write-back, trigger-enter events.
    void Step(float seconds);
    // Rebuilds what changed since the last flush. Cheap when nothing did.
    void Flush() {
        if (layerVersion_ != Rules().layerMatrixVersion) RefreshLayerFilter();
        if (dirtyCount_ > 0) FlushNow();
    }
    // Moves colliders and bodies whose transforms code has moved. `stepNext`: a step follows at
    // once, which decides when the moved bodies' bounds are brought up to date.
    void SyncTransforms(bool stepNext = false);
    // A fresh Bullet world for a new scene; registered colliders and bodies rejoin it at the
    // next flush (the old scene's leave before then).
    void NewScene();

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    const btDiscreteDynamicsWorld& bullet() const { return *world_; }
    const std::vector<std::unique_ptr<BodyState>>& bodies() const { return bodies_; }
    size_t colliderCount() const { return colliders_.size(); }
    // Bodies whose path the last step's trigger sweep looks at (BodyState::swept).
    size_t sweptCount() const { return sweptCount_; }

    static const ObjectInfo* InfoOf(const btCollisionObject* object) {
        return static_cast<const ObjectInfo*>(object->getUserPointer());
    }
    // The collider of a collision object: its shape's, or child `childIndex`'s of a compound.
    static ColliderState* ColliderAt(const btCollisionObject* object, int childIndex);
    // Visits every collider of a collision object.
    template <class Fn> static void ForEachCollider(const btCollisionObject* object, Fn&& fn);
    static btTransform WorldTransformOf(const ColliderState& state);

    // How far a ray from `from` along unit `direction` can meet anything, at most `maxDistance`;
    // negative when it misses the world's bounds altogether. Keeps unlimited rays finite.
    float RayReach(const btVector3& from, const btVector3& direction, float maxDistance) const;
    // The point of the body's colliders nearest to `point` (its centre of mass if it has none).
    glm::vec3 NearestPoint(const BodyState& body, const glm::vec3& point) const;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);

private:
    class Dispatcher;
    class PairFilter;

    void CreateBulletWorld();
    void DestroyBulletWorld();
    void FlushNow();
    void MarkDirty(ColliderState& state);
    void MarkDirty(BodyState& body);
    void ClearDirty(ColliderState& state);
    void ClearDirty(BodyState& body);
    void RemoveFromBullet(ColliderState& state);
    void RemoveFromBullet(BodyState& body);
    void Attach(ColliderState& state, BodyState& body);
    void Detach(ColliderState& state);
    BodyState* OwnerBody(GameObject& from, const BodyState* skip) const;
    void ClaimColliders(BodyState& body, GameObject& object);
    void EnsureShape(ColliderState& state, const glm::vec3& lossyScale);
    void BuildStatic(ColliderState& state);
    void BuildBody(BodyState& body);
    void ApplyDamping(BodyState& body) const;
    void RefreshLayerFilter();
    void PlaceFollowers(BodyState& body);
    void BoundMovedBodies();
    void SettleBodies();
    void WriteBack(BodyState& body);
    void RefreshBounds(btCollisionObject& object);
    void WakeBodiesIn(const btVector3& min, const btVector3& max);
    void WakeBodiesAround(const btCollisionObject& object);
    bool AnyBodyAsleep() const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<Broadphase> broadphase_;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    btVector3 gravity_{0.0f, -9.81f, 0.0f};
    bool worldUsed_ = false; // anything joined or stepped the Bullet world since it was made
    const LayerFilter* layers_ = nullptr;  // as the objects in the world were given it
    uint64_t layerVersion_ = ~uint64_t{0}; // layerMatrixVersion when it was taken

    // Static colliders in the world, with their objects' own placement as last seen, packed
    // together: checking them all for moves is the one walk that is made at every step.
    struct StaticEntry {
        ColliderState* state;
        const GameObject* object;
        const GameObject* parent;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    void AddStatic(ColliderState& state);
    void RemoveStatic(ColliderState& state);
    static void Capture(StaticEntry& entry);
    static bool Moved(const StaticEntry& entry);

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<StaticEntry> statics_;
    std::vector<ColliderState*> moved_;   // scratch for SyncTransforms
    std::vector<BodyState*> movedBodies_; // moved by SyncTransforms, bounds not yet updated
    size_t continuousBodies_ = 0;         // in the world with BodyState::sweepsAhead
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<ColliderState*> dirtyColliders_; // null where one was removed
    std::vector<BodyState*> dirtyBodies_;
    size_t dirtyCount_ = 0;
    uint32_t nextSerial_ = 0;
    size_t sweptCount_ = 0;
    // Transform::changeCount() when the placements were last taken in (after a sync, and after
    // the bodies' own poses were written back): unchanged, no transform has moved since.
    uint64_t seenChanges_ = ~uint64_t{0};
    float stepSeconds_ = 0.02f; // the step the bodies' damping was worked out for
    TriggerEvents events_;
    PhysicsWorld* previous_ = nullptr;
};

inline btTransform PhysicsWorld::WorldTransformOf(const ColliderState& s) {
    if (s.object) return s.object->getWorldTransform();
    return s.body->body->getWorldTransform() * s.local;
}

template <class Fn> void PhysicsWorld::ForEachCollider(const btCollisionObject* object, Fn&& fn) {
    if (const ObjectInfo* info = InfoOf(object); info && info->single) {
        fn(*info->single);
        return;
    }
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape) return;
    if (!shape->isCompound()) {
        if (auto* state = static_cast<ColliderState*>(shape->getUserPointer())) fn(*state);
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (auto* state = static_cast<ColliderState*>(compound->getChildShape(i)->getUserPointer()))
            fn(*state);
}

} // namespace engine::physics_detail
