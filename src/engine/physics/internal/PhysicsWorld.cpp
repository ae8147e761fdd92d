#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/internal/ShapeMath.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::physics_detail {
namespace {

PhysicsWorld* g_current = nullptr;

// Broadphase groups when the layers are left to the pair callback: static colliders never pair
// with each other; everything else pairs with everything (kinematic bodies too, so that they
// enter static triggers).
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int kBodyMask = btBroadphaseProxy::AllFilter;

// Bullet's default sleeping speeds (0.8 m/s) freeze slowly sliding props; these are closer to
// what a player sees as resting.
constexpr float kSleepLinear = 0.1f;  // metres per second
constexpr float kSleepAngular = 0.1f; // radians per second

bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(t.getRotation().w()) > 1.0f - 1e-7f;
}

// Bullet damps by (1 - d)^dt per step; a drag of k per second should keep 1 / (1 + k dt).
float DampingFor(float drag, float step) {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    const float keep = 1.0f / (1.0f + drag * step);
    return std::clamp(1.0f - std::pow(keep, 1.0f / step), 0.0f, 1.0f);
}

template <class T> void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
    const size_t i = item.index;
    assert(i < list.size() && list[i].get() == &item);
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

} // namespace

// Skips narrow-phase work Bullet would do for nothing: the parts of one body against each other,
// and pairs of non-simulated objects where neither is a trigger (kinematic against static).
class PhysicsWorld::Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const int either = a->getUserIndex() | b->getUserIndex();
        if (!(either & (kDynamicObject | kTriggerObject))) return false;
        if ((a->getUserIndex() & b->getUserIndex() & kBodyObject) &&
            InfoOf(a)->body == InfoOf(b)->body)
            return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// ---- layers --------------------------------------------------------------------------------

void LayerFilter::Build(const std::array<uint32_t, kLayerCount>& ignored) {
    // Each class's row of the matrix, and a layer in it (none for the class of layers outside
    // the range alone, which meet everything).
    std::array<uint32_t, kLayerCount + 1> rows{};
    std::array<int, kLayerCount + 1> member{};
    int classes = 0;
    for (int layer = 0; layer <= kLayerCount; ++layer) {
        const uint32_t row = layer < kLayerCount ? ignored[static_cast<size_t>(layer)] : 0u;
        int c = 0;
        while (c < classes && rows[static_cast<size_t>(c)] != row)
            ++c;
        if (c == classes) {
            rows[static_cast<size_t>(c)] = row;
            member[static_cast<size_t>(c)] = layer < kLayerCount ? layer : -1;
            ++classes;
        }
        classOf_[static_cast<size_t>(layer)] = c;
    }
    exact_ = classes <= kMaxClasses;
    if (!exact_) return;
    for (int a = 0; a < classes; ++a) {
        uint32_t bodies = 0;
        for (int b = 0; b < classes; ++b) {
            const int m = member[static_cast<size_t>(b)];
            if (m < 0 || ((rows[static_cast<size_t>(a)] >> m) & 1u) == 0) bodies |= 1u << b;
        }
        bodyMask_[static_cast<size_t>(a)] = bodies | bodies << kMaxClasses;
        staticMask_[static_cast<size_t>(a)] = bodies;
    }
}

FilterBits LayerFilter::Body(int layer) const {
    if (!exact_) return {kBodyGroup, kBodyMask};
    const auto c = static_cast<size_t>(ClassOf(layer));
    return {static_cast<int>(1u << c), static_cast<int>(bodyMask_[c])};
}

FilterBits LayerFilter::Static(int layer) const {
    if (!exact_) return {kStaticGroup, kStaticMask};
    const auto c = static_cast<size_t>(ClassOf(layer));
    return {static_cast<int>(1u << (c + kMaxClasses)), static_cast<int>(staticMask_[c])};
}

const LayerFilter& LayerFilter::Current() {
    static LayerFilter filter;
    static uint64_t version = ~uint64_t{0};
    const SceneRules& rules = Rules();
    if (version != rules.layerMatrixVersion) {
        filter.Build(rules.ignoredLayers);
        version = rules.layerMatrixVersion;
    }
    return filter;
}

// With more layer classes than the filter words hold: layers that pass through each other never
// make a broadphase pair (no narrow phase, no contact and no trigger sweep for them).
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return LayersMeet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

PhysicsWorld::PhysicsWorld() : previous_(g_current) {
    g_current = this;
    CreateBulletWorld();
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& s : colliders_) {
        if (s->inWorld) world_->removeCollisionObject(s->object.get());
        s->collider->state_ = nullptr;
        s->collider->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rigidbody->state_ = nullptr;
        b->rigidbody->world_ = nullptr;
    }
    DestroyBulletWorld();
    bodies_.clear();
    colliders_.clear();
    g_current = previous_;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_current;
}

void PhysicsWorld::CreateBulletWorld() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(configuration_.get());
    broadphase_ = std::make_unique<Broadphase>();
    if (!pairFilter_) pairFilter_ = std::make_unique<PairFilter>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get());
    world_->setGravity(gravity_);
    // Static colliders' bounds change only when code moves them, and then we update them.
    world_->setForceUpdateAllAabbs(false);
    worldUsed_ = false;
    RefreshLayerFilter();
}

// Takes in a change of the layer matrix: the objects in the world get the new filter words (for
// the pairs that come together from now on), and the callback is there only when the words
// cannot tell the layers apart.
void PhysicsWorld::RefreshLayerFilter() {
    layers_ = &LayerFilter::Current();
    layerVersion_ = Rules().layerMatrixVersion;
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(
        layers_->exact() ? nullptr : pairFilter_.get());
    // Each object keeps the layer it was built on (its second user index).
    const auto set = [](btCollisionObject& object, FilterBits bits) {
        btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        if (!proxy) return;
        proxy->m_collisionFilterGroup = bits.group;
        // A body with no colliders pairs with nothing, whatever its layer.
        if (proxy->m_collisionFilterMask != 0) proxy->m_collisionFilterMask = bits.mask;
    };
    for (const auto& s : colliders_)
        if (s->inWorld) {
            const int layer = s->object->getUserIndex2();
            set(*s->object, s->body ? layers_->Body(layer) : layers_->Static(layer));
        }
    for (const auto& b : bodies_)
        if (b->inWorld) set(*b->body, layers_->Body(b->body->getUserIndex2()));
    // Bodies of a layer that passes through itself (bullets) keep to a tree of their own.
    broadphase_->SetSoloGroups(layers_->bodyGroups());
    broadphase_->FilterChanged();
}

void PhysicsWorld::DestroyBulletWorld() {
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

void PhysicsWorld::NewScene() {
    for (auto& s : colliders_)
        if (s->inWorld) {
            world_->removeCollisionObject(s->object.get());
            s->inWorld = false;
        }
    for (auto& b : bodies_)
        if (b->inWorld) {
            world_->removeRigidBody(b->body.get());
            b->inWorld = false;
            continuousBodies_ -= b->sweepsAhead;
        }
    statics_.clear();
    // A world nothing has joined yet is as fresh as a new one (the first scene of a run).
    if (worldUsed_) {
        DestroyBulletWorld();
        CreateBulletWorld();
    }
    for (auto& s : colliders_)
        MarkDirty(*s);
    for (auto& b : bodies_)
        MarkDirty(*b);
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    assert(!collider.state_);
    auto state = std::make_unique<ColliderState>();
    ColliderState& s = *state;
    s.collider = &collider;
    s.serial = ++nextSerial_;
    s.index = colliders_.size();
    colliders_.push_back(std::move(state));
    collider.state_ = &s;
    collider.world_ = this;
    if (BodyState* owner = OwnerBody(collider.gameObject(), nullptr))
        Attach(s, *owner);
    else
        MarkDirty(s);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderState* s = collider.state_;
    if (!s) return;
    if (s->body)
        Detach(*s);
    else if (s->inWorld)
        RemoveFromBullet(*s);
    ClearDirty(*s);
    collider.state_ = nullptr;
    collider.world_ = nullptr;
    SwapRemove(colliders_, *s);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider.state_) MarkDirty(*collider.state_);
}

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
    assert(!rigidbody.state_);
    auto state = std::make_unique<BodyState>();
    BodyState& b = *state;
    b.rigidbody = &rigidbody;
    b.index = bodies_.size();
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, nullptr);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b.body->setUserPointer(&b.info);
    bodies_.push_back(std::move(state));
    rigidbody.state_ = &b;
    rigidbody.world_ = this;
    ClaimColliders(b, rigidbody.gameObject());
    MarkDirty(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
    BodyState* b = rigidbody.state_;
    if (!b) return;
    if (b->inWorld) RemoveFromBullet(*b);
    ClearDirty(*b);
    rigidbody.state_ = nullptr;
    rigidbody.world_ = nullptr;
    // Its colliders go to the next body up, or become static.
    std::vector<ColliderState*> orphans;
    orphans.swap(b->colliders);
    for (ColliderState* s : orphans) {
        s->body = nullptr;
        s->object.reset();
        s->inWorld = false;
        if (BodyState* owner = OwnerBody(s->collider->gameObject(), b))
            Attach(*s, *owner);
        else
            MarkDirty(*s);
    }
    SwapRemove(bodies_, *b);
}

void PhysicsWorld::BodyChanged(Rigidbody& rigidbody) {
    if (rigidbody.state_) MarkDirty(*rigidbody.state_);
}

BodyState* PhysicsWorld::OwnerBody(GameObject& from, const BodyState* skip) const {
    for (GameObject* o = &from; o; o = o->parent()) {
        Rigidbody* rb = o->GetComponent<Rigidbody>();
        if (rb && rb->state_ && rb->state_ != skip && rb->world_ == this) return rb->state_;
    }
    return nullptr;
}

void PhysicsWorld::ClaimColliders(BodyState& body, GameObject& object) {
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || !collider->state_ || collider->world_ != this) continue;
        ColliderState& s = *collider->state_;
        if (s.body == &body) continue;
        if (s.body) Detach(s);
        Attach(s, body);
    }
    for (const auto& child : object.children()) {
        const Rigidbody* rb = child->GetComponent<Rigidbody>();
        if (rb && rb->state_) continue; // a body of its own keeps its colliders
        ClaimColliders(body, *child);
    }
}

void PhysicsWorld::Attach(ColliderState& s, BodyState& body) {
    if (s.inWorld) RemoveFromBullet(s);
    ClearDirty(s);
    s.object.reset();
    s.body = &body;
    body.colliders.push_back(&s);
    MarkDirty(body);
}

void PhysicsWorld::Detach(ColliderState& s) {
    BodyState& body = *s.body;
    MarkDirty(body); // out of the Bullet world before its shape loses a part
    std::erase(body.colliders, &s);
    s.body = nullptr;
    s.object.reset();
    s.inWorld = false;
}

// ---- dirty tracking -----------------------------------------------------------------------

void PhysicsWorld::MarkDirty(ColliderState& s) {
    if (s.body) {
        MarkDirty(*s.body);
        return;
    }
    if (s.inWorld) RemoveFromBullet(s);
    if (s.dirty) return;
    s.dirty = true;
    s.dirtyIndex = dirtyColliders_.size();
    dirtyColliders_.push_back(&s);
    ++dirtyCount_;
}

void PhysicsWorld::MarkDirty(BodyState& b) {
    if (b.inWorld) RemoveFromBullet(b);
    if (b.dirty) return;
    b.dirty = true;
    b.dirtyIndex = dirtyBodies_.size();
    dirtyBodies_.push_back(&b);
    ++dirtyCount_;
}

void PhysicsWorld::ClearDirty(ColliderState& s) {
    if (!s.dirty) return;
    s.dirty = false;
    dirtyColliders_[s.dirtyIndex] = nullptr;
    --dirtyCount_;
}

void PhysicsWorld::ClearDirty(BodyState& b) {
    if (!b.dirty) return;
    b.dirty = false;
    dirtyBodies_[b.dirtyIndex] = nullptr;
    --dirtyCount_;
}

void PhysicsWorld::RemoveFromBullet(ColliderState& s) {
    if (!s.inWorld) return;
    WakeBodiesAround(*s.object); // what rested on it falls
    world_->removeCollisionObject(s.object.get());
    s.inWorld = false;
    if (!s.body) RemoveStatic(s);
}

void PhysicsWorld::AddStatic(ColliderState& s) {
    s.staticIndex = statics_.size();
    statics_.push_back(StaticEntry{&s, &s.collider->gameObject(), nullptr, {}, {}, {}});
    Capture(statics_.back());
}

void PhysicsWorld::RemoveStatic(ColliderState& s) {
    const size_t i = s.staticIndex;
    assert(i < statics_.size() && statics_[i].state == &s);
    if (i + 1 != statics_.size()) {
        statics_[i] = statics_.back();
        statics_[i].state->staticIndex = i;
    }
    statics_.pop_back();
}

void PhysicsWorld::Capture(StaticEntry& e) {
    const Transform& t = e.object->transform();
    e.position = t.localPosition();
    e.rotation = t.localRotation();
    e.scale = t.localScale();
    e.parent = e.object->parent();
    if (e.parent) e.state->watch.Capture(e.parent->transform());
}

bool PhysicsWorld::Moved(const StaticEntry& e) {
    // This runs over every static collider at every step: everything read hangs off the object
    // itself, so that the reads do not wait on each other, and the values are compared as bits
    // (any change counts, and no float comparison branches).
    const Transform& t = e.object->transform();
    const bool same = std::memcmp(&t.localPosition(), &e.position, sizeof e.position) == 0 &&
                      std::memcmp(&t.localRotation(), &e.rotation, sizeof e.rotation) == 0 &&
                      std::memcmp(&t.localScale(), &e.scale, sizeof e.scale) == 0 &&
                      e.object->parent() == e.parent;
    if (!same) return true;
    return e.parent && e.state->watch.Changed(e.parent->transform());
}

void PhysicsWorld::RemoveFromBullet(BodyState& b) {
    for (ColliderState* s : b.colliders)
        if (s->inWorld) {
            world_->removeCollisionObject(s->object.get());
            s->inWorld = false;
        }
    if (b.inWorld) {
        WakeBodiesAround(*b.body);
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
        continuousBodies_ -= b.sweepsAhead;
    }
}

void PhysicsWorld::FlushNow() {
    // Building may mark more dirty (never in practice, but the lists are walked by index).
    for (size_t i = 0; i < dirtyColliders_.size(); ++i)
        if (ColliderState* s = dirtyColliders_[i]) {
            ClearDirty(*s);
            BuildStatic(*s);
        }
    dirtyColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i)
        if (BodyState* b = dirtyBodies_[i]) {
            ClearDirty(*b);
            BuildBody(*b);
        }
    dirtyBodies_.clear();
    dirtyCount_ = 0;
}

// ---- building -----------------------------------------------------------------------------

void PhysicsWorld::EnsureShape(ColliderState& s, const glm::vec3& lossyScale) {
    const ColliderGeometry geometry = s.collider->Geometry(lossyScale);
    if (s.shape && geometry == s.geometry) return;
    s.geometry = geometry;
    s.shape = MakeShape(geometry);
    s.shape->setUserPointer(&s);
}

void PhysicsWorld::BuildStatic(ColliderState& s) {
    const Collider& c = *s.collider;
    const Transform& t = c.transform();
    const Pose pose = WorldPose(t);
    EnsureShape(s, pose.scale);
    s.trigger = c.isTrigger();
    s.info = ObjectInfo{nullptr, s.trigger, false, &s};
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *s.object;
    object.setCollisionShape(s.shape.get());
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object.setWorldTransform(
        ToBullet(pose.position + pose.rotation * (pose.scale * c.center()), pose.rotation));
    object.setUserPointer(&s.info);
    object.setUserIndex(FlagsFor(s.info));
    object.setUserIndex2(c.gameObject().layer());
    worldUsed_ = true;
    const FilterBits bits = layers_->Static(c.gameObject().layer());
    world_->addCollisionObject(&object, bits.group, bits.mask);
    // Asleep like Bullet's own static bodies: their bounds are not recomputed every step.
    object.forceActivationState(ISLAND_SLEEPING);
    s.inWorld = true;
    AddStatic(s);
    WakeBodiesAround(object);
}

void PhysicsWorld::BuildBody(BodyState& b) {
    Rigidbody& rb = *b.rigidbody;
    const Transform& t = rb.transform();
    const Pose pose = WorldPose(t);
    const glm::quat toObject = glm::inverse(pose.rotation);
    const Rigidbody::Settings& settings = rb.settings();

    // Each collider's place in the object's frame (position and rotation, no scale).
    struct Part {
        ColliderState* state;
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Part> parts;
    parts.reserve(b.colliders.size());
    bool anySolid = false;
    for (ColliderState* s : b.colliders) {
        const Collider& c = *s->collider;
        const Transform& ct = c.transform();
        const bool own = &ct == &t;
        const Pose cp = own ? pose : WorldPose(ct);
        EnsureShape(*s, cp.scale);
        s->trigger = c.isTrigger();
        anySolid = anySolid || !s->trigger;
        const glm::vec3 center = cp.position + cp.rotation * (cp.scale * c.center());
        parts.push_back(Part{s, toObject * (center - pose.position), toObject * cp.rotation});
        s->onChild = !own;
        if (!own) s->watch.Capture(ct, &t);
    }
    // The solid colliders make the body (all of them triggers: the triggers do); the triggers
    // of a body with solid parts ride along on their own objects.
    auto inBody = [&](const Part& p) { return !anySolid || !p.state->trigger; };

    glm::vec3 com(0.0f);
    float weight = 0.0f;
    size_t bodyParts = 0;
    const Part* single = nullptr;
    for (const Part& p : parts) {
        if (!inBody(p)) continue;
        const float w = std::max(Volume(p.state->geometry), 1e-9f);
        com += w * p.position;
        weight += w;
        ++bodyParts;
        single = &p;
    }
    if (bodyParts == 1)
        com = single->position;
    else if (weight > 0.0f)
        com /= weight;
    b.centerOfMass = com;
    for (const Part& p : parts)
        p.state->local = ToBullet(p.position - com, p.rotation);

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    if (bodyParts == 1 && IsIdentity(single->state->local)) {
        shape = single->state->shape.get();
    } else {
        compound = std::make_unique<btCompoundShape>(bodyParts > 8);
        for (const Part& p : parts)
            if (inBody(p)) compound->addChildShape(p.state->local, p.state->shape.get());
        shape = compound.get();
    }
    btRigidBody& body = *b.body;
    body.setCollisionShape(shape);
    b.compound = std::move(compound); // the old one goes only now that the body lets go of it

    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (settings.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        if (bodyParts > 0) shape->calculateLocalInertia(settings.mass, inertia);
        body.setMassProps(settings.mass, inertia);
    }
    const bool allTrigger = !anySolid && bodyParts > 0;
    if (allTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags); // after setMassProps, which marks massless bodies static
    body.updateInertiaTensor();

    if (settings.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    ApplyDamping(b);
    float smallest = std::numeric_limits<float>::max();
    for (const Part& p : parts)
        if (!p.state->trigger) smallest = std::min(smallest, SmallestHalfExtent(p.state->geometry));
    if (settings.continuous && anySolid) {
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(0.8f * smallest);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }

    const btTransform place = ToBullet(pose.position + pose.rotation * com, pose.rotation);
    body.setWorldTransform(place);
    body.setInterpolationWorldTransform(place);
    b.previous = place;
    b.info = ObjectInfo{&b, allTrigger, !settings.kinematic, b.compound ? nullptr : single->state};
    body.setUserIndex(FlagsFor(b.info));
    body.setUserIndex2(b.rigidbody->gameObject().layer());
    b.swept = false; // as its objects' flags now say
    worldUsed_ = true;
    const FilterBits bits = layers_->Body(b.rigidbody->gameObject().layer());
    world_->addRigidBody(&body, bits.group, bodyParts > 0 ? bits.mask : 0);
    // Bullet will not wake a body out of DISABLE_DEACTIVATION (a body that was kinematic).
    body.forceActivationState(settings.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    b.inWorld = true;
    // Bullet sweeps a continuous dynamic body ahead at the start of its step.
    b.sweepsAhead = !settings.kinematic && body.getCcdMotionThreshold() > 0.0f;
    continuousBodies_ += b.sweepsAhead;

    b.followers = false;
    for (const Part& p : parts) {
        ColliderState& s = *p.state;
        if (inBody(p)) {
            s.object.reset();
            continue;
        }
        b.followers = true;
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        s.object->setWorldTransform(place * s.local);
        s.info = ObjectInfo{&b, true, !settings.kinematic, &s};
        s.object->setUserPointer(&s.info);
        s.object->setUserIndex(FlagsFor(s.info));
        s.object->setUserIndex2(s.collider->gameObject().layer());
        worldUsed_ = true;
        const FilterBits riding = layers_->Body(s.collider->gameObject().layer());
        world_->addCollisionObject(s.object.get(), riding.group, riding.mask);
        s.object->forceActivationState(DISABLE_DEACTIVATION);
        s.inWorld = true;
    }
    b.watch.Capture(t);
    b.builtScale = pose.scale;
}

void PhysicsWorld::ApplyDamping(BodyState& b) const {
    const Rigidbody::Settings& s = b.rigidbody->settings();
    b.body->setDamping(DampingFor(s.drag, stepSeconds_), DampingFor(s.angularDrag, stepSeconds_));
}

void PhysicsWorld::PlaceFollowers(BodyState& b) {
    if (!b.followers) return;
    const btTransform& place = b.body->getWorldTransform();
    for (ColliderState* s : b.colliders)
        if (s->inWorld) s->object->setWorldTransform(place * s->local);
}

// ---- stepping -----------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms(bool stepNext) {
    if (Transform::changeCount() == seenChanges_) return; // nothing was moved or re-parented
    moved_.clear();
    const size_t count = statics_.size();
    constexpr size_t kAhead = 8; // objects are scattered in memory: ask for them early
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const GameObject* next = statics_[i + kAhead].object;
            __builtin_prefetch(&next->transform());
            __builtin_prefetch(reinterpret_cast<const char*>(&next->transform()) + 64);
        }
        if (Moved(statics_[i])) moved_.push_back(statics_[i].state);
    }
    const bool anyAsleep = !moved_.empty() && AnyBodyAsleep();
    for (ColliderState* sp : moved_) {
        ColliderState& s = *sp;
        const Pose pose = WorldPose(s.collider->gameObject().transform());
        if (s.collider->Geometry(pose.scale) != s.geometry) {
            MarkDirty(s); // rebuilt at its new size and place by the flush that follows
            continue;
        }
        // What rested on it where it was, and what it now touches, wakes: one query over both.
        btVector3 min, max, newMin, newMax;
        if (anyAsleep)
            s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), min, max);
        s.object->setWorldTransform(ToBullet(
            pose.position + pose.rotation * (pose.scale * s.collider->center()), pose.rotation));
        world_->updateSingleAabb(s.object.get());
        if (anyAsleep) {
            s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), newMin, newMax);
            min.setMin(newMin);
            max.setMax(newMax);
            const btVector3 margin(0.05f, 0.05f, 0.05f);
            WakeBodiesIn(min - margin, max + margin);
        }
        Capture(statics_[s.staticIndex]);
    }
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        const Transform& t = b.rigidbody->gameObject().transform();
        bool rebuild = false;
        for (ColliderState* s : b.colliders)
            if (s->onChild && s->watch.Changed(s->collider->gameObject().transform(), &t))
                rebuild = true;
        if (!rebuild && !b.watch.Changed(t)) continue;
        const Pose pose = WorldPose(t);
        if (rebuild || pose.scale != b.builtScale) {
            MarkDirty(b);
            continue;
        }
        // Moved by code: kinematic bodies move (Bullet works out their velocity from the step),
        // dynamic ones are placed there with their velocity kept.
        const btTransform place =
            ToBullet(pose.position + pose.rotation * b.centerOfMass, pose.rotation);
        btRigidBody& body = *b.body;
        body.setWorldTransform(place);
        if (b.info.dynamic) {
            body.setInterpolationWorldTransform(place);
            body.activate(true);
        }
        PlaceFollowers(b);
        movedBodies_.push_back(&b);
        b.watch.Capture(t);
    }
    seenChanges_ = Transform::changeCount();
    if (!stepNext) BoundMovedBodies();
}

void PhysicsWorld::BoundMovedBodies() {
    for (BodyState* b : movedBodies_) {
        if (!b->inWorld) continue;
        world_->updateSingleAabb(b->body.get());
        if (b->followers)
            for (ColliderState* s : b->colliders)
                if (s->inWorld) world_->updateSingleAabb(s->object.get());
    }
    movedBodies_.clear();
}

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0.0f)) return;
    Flush();
    SyncTransforms(true);
    Flush();
    // Bodies moved by code are awake (dynamic ones are woken, kinematic ones never sleep), and
    // Bullet's step bounds every awake body before it looks for pairs: their bounds are left to
    // it, unless a continuous body sweeps ahead through the world before then.
    if (continuousBodies_ > 0)
        BoundMovedBodies();
    else
        movedBodies_.clear();
    if (seconds != stepSeconds_) {
        stepSeconds_ = seconds;
        for (auto& b : bodies_)
            ApplyDamping(*b);
    }
    for (auto& b : bodies_)
        b->previous = b->body->getWorldTransform();
    worldUsed_ = true;
    world_->stepSimulation(seconds, 0, seconds);
    const bool synced = Transform::changeCount() == seenChanges_;
    SettleBodies();
    // The bodies' own poses, written back just now, are taken in already.
    if (synced) seenChanges_ = Transform::changeCount();
    events_.Collect(*this);
    events_.Deliver();
}

namespace {
// A body that moved less than this in a step is resting; what it touches shows in Bullet's
// contacts, and its path needs no sweep.
constexpr float kStillDistance2 = 1e-10f; // square metres

bool BodyMoved(const btTransform& from, const btTransform& to) {
    if ((to.getOrigin() - from.getOrigin()).length2() > kStillDistance2) return true;
    return std::abs(std::abs(from.getRotation().dot(to.getRotation())) - 1.0f) > 1e-7f;
}

void MarkSwept(BodyState& b, bool swept) {
    if (swept == b.swept) return;
    b.swept = swept;
    const auto mark = [swept](btCollisionObject& o) {
        o.setUserIndex(swept ? o.getUserIndex() | kSweptObject : o.getUserIndex() & ~kSweptObject);
    };
    mark(*b.body);
    if (b.followers)
        for (ColliderState* s : b.colliders)
            if (s->object) mark(*s->object);
}
} // namespace

// After Bullet's step, one pass over the bodies: moving ones write their pose back to their
// transforms, get their bounds refreshed, and are marked for the trigger sweep.
void PhysicsWorld::SettleBodies() {
    sweptCount_ = 0;
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        const bool moving = b.inWorld && b.info.dynamic && b.body->isActive();
        if (moving) {
            WriteBack(b);
            RefreshBounds(*b.body);
            if (b.followers)
                for (ColliderState* s : b.colliders)
                    if (s->inWorld) RefreshBounds(*s->object);
        }
        const bool swept = moving && BodyMoved(b.previous, b.body->getWorldTransform());
        MarkSwept(b, swept);
        sweptCount_ += swept;
    }
}

void PhysicsWorld::WriteBack(BodyState& b) {
    const btTransform& place = b.body->getWorldTransform();
    Transform& t = b.rigidbody->gameObject().transform();
    const glm::vec3 position =
        ToGlm(place.getOrigin() - place.getBasis() * ToBullet(b.centerOfMass));
    if (place.getBasis() == b.previous.getBasis())
        SetWorldPosition(t, position); // it did not turn (a bullet): its rotation stays as it is
    else
        SetWorldPose(t, position, ToGlm(place.getRotation()));
    b.watch.Recapture(t);
    PlaceFollowers(b);
}

// Bullet bounds each moving body at the start of a step by its start and predicted end. Where the
// solver sent it elsewhere (a bounce), the bounds grow to take in where it is now: queries until
// the next step must find it, and the trigger sweep needs bounds around its whole path.
void PhysicsWorld::RefreshBounds(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btVector3 min, max;
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // A ball (the usual bullet) is bounded by its radius, Bullet's margin for it, around its
        // centre: worked out here rather than through two virtual calls.
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        const btVector3& centre = object.getWorldTransform().getOrigin();
        min = centre - btVector3(r, r, r);
        max = centre + btVector3(r, r, r);
    } else {
        shape->getAabb(object.getWorldTransform(), min, max);
    }
    const btVector3& pmin = proxy->m_aabbMin;
    const btVector3& pmax = proxy->m_aabbMax;
    if (min.x() >= pmin.x() && min.y() >= pmin.y() && min.z() >= pmin.z() && max.x() <= pmax.x() &&
        max.y() <= pmax.y() && max.z() <= pmax.z())
        return;
    min.setMin(pmin);
    max.setMax(pmax);
    broadphase_->setAabb(proxy, min, max, dispatcher_.get());
}

void PhysicsWorld::WakeBodiesIn(const btVector3& min, const btVector3& max) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const ObjectInfo* info = InfoOf(object);
            if (info && info->body && info->dynamic) info->body->body->activate(true);
            return true;
        }
    } waker;
    broadphase_->aabbTest(min, max, waker);
}

bool PhysicsWorld::AnyBodyAsleep() const {
    return std::any_of(bodies_.begin(), bodies_.end(), [](const auto& b) {
        return b->inWorld && b->info.dynamic && !b->body->isActive();
    });
}

void PhysicsWorld::WakeBodiesAround(const btCollisionObject& object) {
    if (!AnyBodyAsleep()) return; // nothing to wake
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    WakeBodiesIn(min - margin, max + margin);
}

// ---- lookups ------------------------------------------------------------------------------

ColliderState* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
    if (const ObjectInfo* info = InfoOf(object); info && info->single) return info->single;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape) return nullptr;
    if (!shape->isCompound()) return static_cast<ColliderState*>(shape->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderState*>(compound->getChildShape(childIndex)->getUserPointer());
}

float PhysicsWorld::RayReach(const btVector3& from, const btVector3& direction,
                             float maxDistance) const {
    btVector3 min, max;
    broadphase_->getBroadphaseAabb(min, max);
    const btVector3 margin(1.0f, 1.0f, 1.0f);
    min -= margin;
    max += margin;
    float enter = 0.0f;
    float exit = std::min(maxDistance, 1e7f);
    for (int axis = 0; axis < 3; ++axis) {
        const float o = from[axis];
        const float d = direction[axis];
        if (std::abs(d) < 1e-12f) {
            if (o < min[axis] || o > max[axis]) return -1.0f;
            continue;
        }
        float t0 = (min[axis] - o) / d;
        float t1 = (max[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return -1.0f;
    }
    return exit;
}

glm::vec3 PhysicsWorld::NearestPoint(const BodyState& body, const glm::vec3& point) const {
    if (body.colliders.empty()) return ToGlm(body.body->getCenterOfMassPosition());
    glm::vec3 best(0.0f);
    float bestDistance = std::numeric_limits<float>::max();
    for (const ColliderState* s : body.colliders) {
        const glm::vec3 p = ClosestPointOn(s->geometry, WorldTransformOf(*s), point);
        const glm::vec3 d = p - point;
        const float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

glm::vec3 PhysicsWorld::gravity() const {
    return ToGlm(gravity_);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = ToBullet(gravity);
    world_->setGravity(gravity_); // every body that falls takes the new gravity
    for (auto& b : bodies_)
        b->body->activate(true);
}

} // namespace engine::physics_detail
