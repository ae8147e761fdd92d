// TriggerEvents: finds which collider pairs touch after a step and raises OnTriggerEnter for the
// pairs that began touching in it. A pair counts when one of the two is a trigger and at least one
// belongs to a rigid body (kinematic or not); two static colliders never do.
//
// Touches come from two places: Bullet's contact manifolds (what overlaps at the step's start
// pose) and a sweep of every moving dynamic body from its pose before the step to its pose
// after, which catches whatever a fast body passed on the way. A pair raises its event once when
// it begins touching and again only after it has been apart for a whole step. Events go out
// nearest first (by how far into the step the touch began); the moving body's side hears first.
// Internal to the physics module. Depends on: World (SendTriggerEnter), Bullet.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace engine::physics_detail {

class PhysicsWorld;
struct BodyState;
struct ColliderState;

// Where a swept collider first touched a target collider, as a fraction of its path.
struct SweepHit {
    float fraction;
    ColliderState* other;
};

class TriggerEvents {
public:
    // After the step: works out the touching pairs and queues the enter events.
    void Collect(PhysicsWorld& world);
    // Calls the behaviours. Pairs whose colliders left the world (removed or deactivated by an
    // earlier event of the step) are skipped.
    void Deliver();

private:
    struct Touch {
        float order;  // fraction of the step at which the touch began
        uint32_t seq; // found in this order (contacts first): breaks ties
        ColliderState* a;
        ColliderState* b;
    };
    struct Enter {
        Ref<Collider> mover; // the side with a dynamic body (or any body), heard first
        Ref<Collider> other;
    };

    void AddTouch(float order, ColliderState* a, ColliderState* b);
    void CollectContacts(PhysicsWorld& world);
    void CollectSweeps(PhysicsWorld& world);
    void SweepAgainst(const BodyState& body, const btCollisionObject* mover,
                      const btCollisionObject* target);
    static void SendTo(Collider& self, Collider& other);
    static void Send(GameObject& object, Collider& other);

    std::vector<Touch> touches_;
    std::vector<SweepHit> hits_;
    std::vector<Enter> enters_;
    std::vector<Enter> spare_;       // the list the last batch went out from, emptied
    std::vector<uint64_t> previous_; // pairs touching after the last step, sorted
    std::vector<uint64_t> current_;
    std::vector<uint8_t> entered_; // per pair in current_: its enter is queued in this step
};

} // namespace engine::physics_detail
