/*
 * Switches, destroys and reloads objects that carry colliders, and checks through ray casts and
 * recorded trigger events that the physics world follows. Activating or enabling something shows
 * in ray casts at once, while a destroyed object stays until the frame ends. The list of heard
 * events is static and emptied in the fixture's setup, so the counts in a test add up from its
 * start. Each call to Step without a number runs one frame, which is one physics step.
 */
#include "PhysicsFixture.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using engine::GameObject;
using engine::Physics;
using physicstest::Heard;

namespace {

using ColliderLifecycle = physicstest::PhysicsTest;

// Looks only at the nearest hit on a ray along z from -10, so an object standing behind another
// one counts as not hit.
bool RayHits(const char* name) {
    engine::RaycastHit hit;
    return Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit) && hit.gameObject() &&
           hit.gameObject()->name() == name;
}

} // namespace

TEST_F(ColliderLifecycle, LeavesAndRejoinsWithItsObjectAndComponent) {
    GameObject* group = Make("Group", {0, 0, 0});
    GameObject* box = Make("Box", {0, 0, 0}, group);
    engine::BoxCollider* collider = Box(box, glm::vec3(1));
    ASSERT_TRUE(RayHits("Box"));

    struct Change {
        const char* label;
        std::function<void()> apply;
        bool inWorld;
    };
    // The rows run in order on the same objects, and each second row undoes the one before it.
    // Every pair therefore starts with the box back in the world.
    const Change changes[] = {
        {"object deactivated", [&] { box->SetActive(false); }, false},
        {"object activated", [&] { box->SetActive(true); }, true},
        {"parent deactivated", [&] { group->SetActive(false); }, false},
        {"parent activated", [&] { group->SetActive(true); }, true},
        {"collider disabled", [&] { collider->SetEnabled(false); }, false},
        {"collider enabled", [&] { collider->SetEnabled(true); }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.label);
        c.apply();
        EXPECT_EQ(collider->inWorld(), c.inWorld);
        EXPECT_EQ(RayHits("Box"), c.inWorld);
        // Asked again after a step, so that stepping neither brings a removed collider back nor
        // drops a restored one.
        h.Step();
        EXPECT_EQ(RayHits("Box"), c.inWorld);
    }

    h.world().Destroy(*box); // removed at the end of the frame
    EXPECT_TRUE(RayHits("Box"));
    h.Step();
    // The group has no collider of its own, so with the box gone the ray must meet nothing at all.
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}));
}

TEST_F(ColliderLifecycle, ComingBackStartsANewTouch) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, glm::vec3(2), true);
    Probe(zone);
    GameObject* cart = Make("Cart", {0, 0, 0});
    Box(cart, glm::vec3(1));
    Body(cart);
    h.Step();
    // The cart has no gravity and stays inside the zone, so a second event can only come from
    // leaving and coming back.
    EXPECT_EQ(Heard().size(), 1u);
    cart->SetActive(false);
    cart->SetActive(true); // between two steps: still a fresh entry
    h.Step();
    EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(ColliderLifecycle, BodyComingAndGoingMovesItsColliders) {
    GameObject* o = Make("Box", {0, 0, 0});
    Box(o, glm::vec3(1));
    engine::Rigidbody* rb = Body(o, true);
    // Ten frames of 0.02 s give 0.2 s of falling; the check below only asks for a clear movement,
    // not an exact depth.
    h.Step(10);
    const float fallen = o->transform().position().y;
    EXPECT_LT(fallen, -0.05f);
    EXPECT_EQ(o->GetComponent<engine::BoxCollider>()->attachedRigidbody(), rb);
    rb->SetEnabled(false); // the collider stays, now static
    EXPECT_EQ(o->GetComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
    h.Step(10);
    // Compared exactly: without its body the box must not move at all.
    EXPECT_EQ(o->transform().position().y, fallen);
    engine::RaycastHit hit;
    // Cast upwards from below, the ray meets the bottom face, half a metre under the centre of the
    // 1 m box. This proves that the static collider stands where the body had fallen to, not where
    // it started.
    ASSERT_TRUE(Physics::Raycast({0, -10, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.point.y, fallen - 0.5f, 1e-4f);
    rb->SetEnabled(true);
    h.Step(5);
    EXPECT_LT(o->transform().position().y, fallen);
}

TEST_F(ColliderLifecycle, SurvivorsKeepTheirCollidersAcrossSceneLoads) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "Old", "components": [{"type": "BoxCollider"}]}]})"));
    GameObject* keeper = Make("Keeper", {0, 0, 5});
    Box(keeper, glm::vec3(1));
    h.world().DontDestroyOnLoad(*keeper);
    GameObject* zone = Make("Zone", {0, 0, 5});
    Box(zone, glm::vec3(3), true);
    // The kinematic body keeps the zone in place while letting it hear the keeper, which has no
    // body.
    Body(zone, false, true);
    Probe(zone);
    h.world().DontDestroyOnLoad(*zone);
    h.Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Zone<-Keeper"}));

    ASSERT_TRUE(RayHits("Old"));
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "New", "transform": {"position": [0, 0, 20]},
         "components": [{"type": "BoxCollider"}]}]})"));
    std::vector<std::string> along;
    // The near faces lie at z 3.5 for the zone, 4.5 for the keeper inside it and 19.5 for the new
    // box, which fixes the expected order.
    for (const engine::RaycastHit& hit : Physics::RaycastAll({0, 0, -10}, {0, 0, 1}))
        along.push_back(hit.gameObject()->name());
    EXPECT_EQ(along, (std::vector<std::string>{"Zone", "Keeper", "New"})); // "Old" is gone
    h.Step(3);
    EXPECT_EQ(Heard().size(), 1u); // the survivors' touch goes on: no second enter
}
