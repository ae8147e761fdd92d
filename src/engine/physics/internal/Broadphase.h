// Broadphase: Bullet's bounding-volume-tree broadphase, and beside its trees a plain list for the
// objects of a filter group that never pairs with itself (the player's bullets, whose layer
// passes through its own). In the shared trees a thousand bullets fired together sit on top of
// each other: every bullet's move walks through, and is inserted among, all the others. Kept
// apart, a bullet that moves is tested against the trees alone, and the few other objects that
// move test themselves against the list. The pairs found are the same either way (every
// overlapping pair the filter words let through), and ray and box queries see both.
//
// Which groups may be kept apart is said by SetSoloGroups (the bits of the groups bodies are
// given; zero keeps every object in the trees). The list holds one group at a time: the first
// object of an eligible group that does not meet itself chooses it.
// Depends on: Bullet.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstddef>
#include <vector>

namespace engine::physics_detail {

class Broadphase : public btDbvtBroadphase {
public:
    Broadphase() = default;
    ~Broadphase() override;

    void SetSoloGroups(int groups) { soloGroups_ = groups; }
    // After the filter words of objects in the world were rewritten.
    void FilterChanged();

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                 btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    struct SoloProxy;
    static constexpr int kSoloStage = -1; // btDbvtProxy::stage of a proxy in the list
    static constexpr int kMixed = -1;     // soloGroup_ when the list holds more than one group

    // Pairs `proxy` with what overlaps its leaf in the trees and, where it may meet them, in the
    // list.
    void Collide(btDbvtProxy& proxy);
    void CollideWithSolo(btDbvtProxy& proxy);
    bool MeetsSolo(const btBroadphaseProxy& proxy) const;

    std::vector<SoloProxy*> solo_;
    int soloGroups_ = 0;
    int soloGroup_ = 0; // the group of every proxy in solo_ (0: none; kMixed: several)
    mutable bool boundsStale_ = false;
    mutable btDbvtVolume soloBounds_{};
    btDbvt rays_; // empty: its ray walk is run on one leaf at a time
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

} // namespace engine::physics_detail
