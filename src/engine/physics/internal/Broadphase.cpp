/*
 * Sorts each new proxy by its filter words into Bullet's trees or a flat list, and marks the
 * listed ones by their stage, which later calls branch on. Overlaps across the two are looked for
 * when either side joins or outgrows its leaf, and go through Pairer into the one pair cache.
 * Pairs that have drifted apart are left to Bullet's own clean-up. soloGroup_ lets a tree object
 * skip the whole list, so FilterChanged has to follow any rewrite of the filter words.
 */
#include "engine/physics/internal/Broadphase.h"

#include <cstring>
#include <new>
#include <utility>

namespace engine::physics_detail {

// A proxy kept in the list, with the leaf Bullet's pair clean-up reads its bounds from (the
// bounds grown by a margin as in Bullet's trees, so that pairs come and go as they would there).
struct Broadphase::SoloProxy : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    btDbvtNode node{};
    size_t index = 0;
};

namespace {

// Adds a pair for each leaf found against a proxy's own leaf (its filter words decide, in
// the pair cache).
struct Pairer : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    Pairer(btDbvtBroadphase& broadphase, btDbvtProxy& proxy)
        : broadphase(broadphase), proxy(proxy) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        // A listed proxy finds itself in CollideWithSolo once a filter change lets it meet the
        // list's group.
        if (a == b) return;
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        // Lower id first, whichever side moved: ids 9 and 4 go in as 4, 9.
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        broadphase.m_paircache->addOverlappingPair(pa, pb);
        ++broadphase.m_newpairs;
    }
    void Process(const btDbvtNode* leaf) override { Process(leaf, proxy.leaf); }

    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
};

struct RayVisitor : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    explicit RayVisitor(btBroadphaseRayCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
    btBroadphaseRayCallback& callback;
};

} // namespace

Broadphase::~Broadphase() {
    for (SoloProxy* proxy : solo_)
        btAlignedFree(proxy);
}

// A cheap test for the whole list, one way only; the pair cache still checks both masks. With
// soloGroup_ 1, a proxy of mask 6 gives 6 & 1 = 0 and skips the list.
bool Broadphase::MeetsSolo(const btBroadphaseProxy& proxy) const {
    return !solo_.empty() &&
           (soloGroup_ == kMixed || (proxy.m_collisionFilterMask & soloGroup_) != 0);
}

void Broadphase::FilterChanged() {
    int group = 0;
    for (const SoloProxy* proxy : solo_) {
        const int g = proxy->m_collisionFilterGroup;
        // Once mixed it stays so: groups 2, 2, 4, 2 give 2, 2, kMixed, kMixed. No proxy changes
        // home here, and while mixed createProxy sends new ones to the trees.
        group = group == 0 || group == g ? g : kMixed;
    }
    soloGroup_ = group;
}

void Broadphase::CollideWithSolo(btDbvtProxy& proxy) {
    if (!MeetsSolo(proxy)) return;
    Pairer pairer(*this, proxy);
    const btDbvtVolume& bounds = proxy.leaf->volume;
    for (SoloProxy* other : solo_)
        if (Intersect(bounds, other->node.volume)) pairer.Process(&other->node, proxy.leaf);
}

void Broadphase::Collide(btDbvtProxy& proxy) {
    Pairer pairer(*this, proxy);
    // The proxy's lone leaf stands in for a second tree; an empty tree has a null root and yields
    // nothing.
    m_sets[FIXED_SET].collideTTpersistentStack(m_sets[FIXED_SET].m_root, proxy.leaf, pairer);
    m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, proxy.leaf, pairer);
    CollideWithSolo(proxy);
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                           int shapeType, void* userPtr, int group, int mask,
                                           btDispatcher* dispatcher) {
    // Listed only if it cannot pair with what the list holds, since it is not tested against the
    // list below. With soloGroups_ 7 and an empty list, group 2 with mask 5 qualifies (2 & 5 = 0),
    // group 2 with mask 7 does not. A zero mask, as for a body with no colliders, goes to the
    // trees.
    const bool solo = group != 0 && mask != 0 && (group & ~soloGroups_) == 0 &&
                      (group & mask) == 0 && (soloGroup_ == 0 || soloGroup_ == group);
    if (!solo) {
        auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
            aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
        // Bullet has looked only in its own trees.
        CollideWithSolo(*proxy);
        return proxy;
    }
    // As Bullet makes its own proxies, with an id from the same count (pairs are keyed on it).
    auto* proxy = new (btAlignedAlloc(sizeof(SoloProxy), 16))
        SoloProxy(aabbMin, aabbMax, userPtr, group, mask);
    proxy->stage = kSoloStage;
    proxy->m_uniqueId = ++m_gid;
    proxy->node.volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->node.data = proxy;
    proxy->leaf = &proxy->node;
    proxy->index = solo_.size();
    solo_.push_back(proxy);
    soloGroup_ = group;
    boundsStale_ = true;
    Pairer pairer(*this, *proxy);
    m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, proxy->node.volume, pairer);
    m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, proxy->node.volume, pairer);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* dbvt = static_cast<btDbvtProxy*>(absproxy);
    if (dbvt->stage != kSoloStage) {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    auto* proxy = static_cast<SoloProxy*>(dbvt);
    // The last proxy fills the gap: removing index 1 of 4 moves the one at 3 there.
    if (proxy->index + 1 != solo_.size()) {
        solo_[proxy->index] = solo_.back();
        solo_[proxy->index]->index = proxy->index;
    }
    solo_.pop_back();
    // Before the memory goes, as the cached pairs point to the proxy.
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
    boundsStale_ = true;
    if (solo_.empty()) soloGroup_ = 0;
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                         const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* dbvt = static_cast<btDbvtProxy*>(absproxy);
    if (dbvt->stage != kSoloStage) {
        // Bullet pairs it within its trees when its leaf grows or moves from the fixed tree to
        // the dynamic one; the list is looked at on the same occasions.
        const bool wasFixed = dbvt->stage == STAGECOUNT;
        const btDbvtVolume before = dbvt->leaf->volume;
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        if (wasFixed || std::memcmp(&before, &dbvt->leaf->volume, sizeof before) != 0)
            CollideWithSolo(*dbvt);
        return;
    }
    // As Bullet moves a leaf in its dynamic tree: a leaf grown with a margin is left as it is
    // while the new bounds stay inside it.
    auto* proxy = static_cast<SoloProxy*>(dbvt);
    btDbvtVolume& volume = proxy->node.volume;
    const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    if (Intersect(volume, aabb)) {
        if (volume.Contain(aabb)) {
            moved = false;
        } else {
            // This and the next line need the old bounds, so the new ones are stored only further
            // down. The leaf is stretched on the side it is heading for: a box 2 wide with
            // m_prediction 0.5 gains 0.5 there, on top of the margin.
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            for (int axis = 0; axis < 3; ++axis)
                if (delta[axis] < 0) velocity[axis] = -velocity[axis];
            volume = aabb;
            volume.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
            volume.SignedExpand(velocity);
        }
    } else {
        volume = aabb;
    }
    // Stored even when the leaf stays as it is, for PhysicsWorld::RefreshBounds compares against
    // these.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (moved) {
        boundsStale_ = true;
        m_needcleanup = true;
        Collide(*proxy);
    }
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                         btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                         const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    RayVisitor visitor(rayCallback);
    // Each leaf is widened by the box given: with x from -0.5 to 0.5, a leaf from 2 to 3 is tested
    // as 1.5 to 3.5, which serves sweeps.
    for (const SoloProxy* proxy : solo_)
        rays_.rayTestInternal(&proxy->node, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                              rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax,
                              rayStack_, visitor);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (SoloProxy* proxy : solo_)
        if (Intersect(bounds, proxy->node.volume)) callback.process(proxy);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (solo_.empty()) return;
    if (boundsStale_) {
        soloBounds_ = solo_.front()->node.volume;
        for (const SoloProxy* proxy : solo_)
            Merge(soloBounds_, proxy->node.volume, soloBounds_);
        boundsStale_ = false;
    }
    // With both trees empty Bullet answers a point at the origin. Merging that in would stretch a
    // list lying from 50 to 60 into 0 to 60, and RayReach clips its rays by these bounds.
    if (m_sets[DYNAMIC_SET].empty() && m_sets[FIXED_SET].empty()) {
        aabbMin = soloBounds_.Mins();
        aabbMax = soloBounds_.Maxs();
        return;
    }
    aabbMin.setMin(soloBounds_.Mins());
    aabbMax.setMax(soloBounds_.Maxs());
}

// Restarting the count with id 1 still in the list would give that id out again, and two proxies
// would share pair keys.
void Broadphase::resetPool(btDispatcher* dispatcher) {
    // Bullet starts its ids again when its own trees are empty: not while the list is not.
    if (!solo_.empty()) return;
    btDbvtBroadphase::resetPool(dispatcher);
}

} // namespace engine::physics_detail
