#include "PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>

using engine::GameObject;
using physicstest::Heard;
using Strings = std::vector<std::string>;

namespace {

enum class Kind { Static, Dynamic, Kinematic };

struct Side {
    Kind kind;
    bool trigger;
    bool colliderEnabled = true;
    bool objectActive = true;
};

struct PairCase {
    const char* label;
    Side a, b;
    Strings heard; // after the first step, in any order
};

Strings Sorted(Strings s) {
    std::sort(s.begin(), s.end());
    return s;
}

const PairCase kPairs[] = {
    {"trigger body meets static solid",
     {Kind::Dynamic, true},
     {Kind::Static, false},
     {"A<-B", "B<-A"}},
    {"solid body meets static trigger",
     {Kind::Dynamic, false},
     {Kind::Static, true},
     {"A<-B", "B<-A"}},
    {"kinematic body meets static trigger",
     {Kind::Kinematic, false},
     {Kind::Static, true},
     {"A<-B", "B<-A"}},
    {"static trigger meets kinematic body",
     {Kind::Static, true},
     {Kind::Kinematic, false},
     {"A<-B", "B<-A"}},
    {"two trigger bodies", {Kind::Dynamic, true}, {Kind::Dynamic, true}, {"A<-B", "B<-A"}},
    {"trigger body meets solid body",
     {Kind::Dynamic, true},
     {Kind::Dynamic, false},
     {"A<-B", "B<-A"}},
    {"static trigger and static solid", {Kind::Static, true}, {Kind::Static, false}, {}},
    {"two static triggers", {Kind::Static, true}, {Kind::Static, true}, {}},
    {"two solid bodies", {Kind::Dynamic, false}, {Kind::Dynamic, false}, {}},
    {"disabled collider", {Kind::Dynamic, true}, {Kind::Static, false, false}, {}},
    {"inactive object", {Kind::Dynamic, true}, {Kind::Static, false, true, false}, {}},
};

class TriggerEvents : public physicstest::PhysicsTest {
protected:
    GameObject* MakeSide(const char* name, const Side& side, const glm::vec3& at) {
        GameObject* o = Make(name, at);
        Probe(o);
        engine::BoxCollider* c = Box(o, glm::vec3(1), side.trigger);
        c->SetEnabled(side.colliderEnabled);
        if (side.kind != Kind::Static) Body(o, false, side.kind == Kind::Kinematic);
        o->SetActive(side.objectActive);
        return o;
    }
};

} // namespace

TEST_F(TriggerEvents, WhichPairsReportAndToWhom) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": []})"));
        Heard().clear();
        MakeSide("A", c.a, {0, 0, 0});
        MakeSide("B", c.b, {0, 0, 0.5f});
        h.Step();
        EXPECT_EQ(Sorted(Heard()), Sorted(c.heard));
        h.Step(3); // still overlapping: no more events
        EXPECT_EQ(Heard().size(), c.heard.size());
    }
}

TEST_F(TriggerEvents, OnceWhileTouchingAndAgainAfterParting) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, glm::vec3(2), true);
    Probe(zone);
    GameObject* cart = Make("Cart", {0, 0, -5});
    Box(cart, glm::vec3(1));
    Body(cart, false, true);

    const float zs[] = {-0.5f, 0.0f, 0.5f, 5.0f, 0.2f, 0.2f};
    const size_t expected[] = {1, 1, 1, 1, 2, 2};
    for (size_t i = 0; i < std::size(zs); ++i) {
        cart->transform().SetPosition({0, 0, zs[i]});
        h.Step();
        EXPECT_EQ(Heard().size(), expected[i]) << "at step " << i;
    }
}

TEST_F(TriggerEvents, ChildColliderOfABodyAlsoTellsTheBody) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, glm::vec3(1), true);
    GameObject* cart = Make("Cart", {0, 0, 0});
    Body(cart);
    Probe(cart);
    GameObject* tail = Make("Tail", {0, 0, 5}, cart); // the body's other part, well away
    Probe(tail);
    Box(tail, glm::vec3(1));
    GameObject* wheel = Make("Wheel", {0, 0, 0.3f}, cart);
    Probe(wheel);
    Ball(wheel, 0.2f);
    h.Step();
    EXPECT_EQ(Heard(), (Strings{"Wheel<-Zone", "Cart<-Zone"}));
}

TEST_F(TriggerEvents, TriggerPartRidesOnASolidBody) {
    // A falling crate with a sensor hanging below it: the sensor reports the ground before the
    // crate lands, and does not hold the crate up.
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    Probe(ground);
    GameObject* crate = Make("Crate", {0, 2, 0});
    Box(crate, glm::vec3(1));
    Body(crate, true);
    Probe(crate);
    GameObject* sensor = Make("Sensor", {0, 1, 0}, crate);
    Ball(sensor, 0.6f, true);
    Probe(sensor);
    h.Step(100);
    EXPECT_EQ(Heard(), (Strings{"Sensor<-Ground", "Crate<-Ground", "Ground<-Sensor"}));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(sensor->transform().position().y, -0.5f, 0.05f);
}

TEST_F(TriggerEvents, RemovedByAnEarlierEventHearsNoMore) {
    // A fast trigger bullet passes two targets in one step, nearest first; the first target's
    // handler removes the second, which then hears nothing and is not heard of.
    GameObject* bullet = Make("Bullet", {0, 0, 0});
    Ball(bullet, 0.05f, true);
    Probe(bullet);
    Body(bullet)->SetVelocity({0, 0, 250}); // 5 m per step
    GameObject* first = Make("First", {0, 0, 2});
    Box(first, glm::vec3(0.3f));
    GameObject* second = Make("Second", {0, 0, 4});
    Box(second, glm::vec3(0.3f));
    Probe(second);
    const engine::Ref<GameObject> secondRef(second);
    Probe(first)->onEnter = [&](engine::Collider&) {
        if (GameObject* s = secondRef.Get()) h.world().DestroyImmediate(*s);
    };
    h.Step();
    EXPECT_FALSE(secondRef.Alive());
    EXPECT_EQ(Heard(), (Strings{"Bullet<-First", "First<-Bullet"}));
}

TEST_F(TriggerEvents, LayersSetToIgnoreEachOtherNeverMeet) {
    constexpr int kBullets = 12; // the game's "Player Bullets", named at start-up
    const char* const kIgnoring = R"({"scene": "Test", "objects": [],
        "settings": {"ignore_layer_collisions": [["Player Bullets", "Player Bullets"]]}})";
    struct LayerCase {
        const char* label;
        const char* scene;
        int a, b;
        bool fast; // A crosses B within one step instead of starting on it
        Strings heard;
    } const cases[] = {
        {"same ignoring layer", kIgnoring, kBullets, kBullets, false, {}},
        {"same ignoring layer, swept", kIgnoring, kBullets, kBullets, true, {}},
        {"ignoring layer and another",
         kIgnoring,
         kBullets,
         engine::kIgnoreRaycastLayer,
         false,
         {"A<-B", "B<-A"}},
        {"ignoring layer and another, swept",
         kIgnoring,
         kBullets,
         engine::kDefaultLayer,
         true,
         {"A<-B", "B<-A"}},
        {"the next scene meets again",
         R"({"scene": "Test", "objects": []})",
         kBullets,
         kBullets,
         false,
         {"A<-B", "B<-A"}},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(h.LoadText(c.scene));
        Heard().clear();
        GameObject* a = Make("A", {0, 0, c.fast ? -3.0f : 0.0f});
        a->SetLayer(c.a);
        Ball(a, 0.05f, true);
        Probe(a);
        engine::Rigidbody* body = Body(a);
        if (c.fast) body->SetVelocity({0, 0, 300}); // 6 m per step, through B
        GameObject* b = Make("B", {0, 0, 0.02f});
        b->SetLayer(c.b);
        Box(b, glm::vec3(0.3f));
        Probe(b);
        h.Step();
        EXPECT_EQ(Sorted(Heard()), Sorted(c.heard));
        EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(c.a, c.b), c.heard.empty());
    }
}

TEST_F(TriggerEvents, IgnoredLayerPairsMustNameLayers) {
    for (const char* setting :
         {R"("Player Bullets")", R"([["Player Bullets"]])", R"([["Player Bullets", "Bulets"]])",
          R"([["Player Bullets", 12]])"}) {
        SCOPED_TRACE(setting);
        EXPECT_FALSE(h.LoadText(
            std::string(
                R"({"scene": "Test", "objects": [], "settings": {"ignore_layer_collisions": )") +
            setting + "}}"));
    }
}
