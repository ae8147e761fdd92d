/*
 * Checks which overlapping colliders report a trigger-enter event, which objects hear it, and how
 * often. Tests place objects that carry probes, run steps, and compare the shared list of heard
 * events with the expected lines. That list and the layer matrix outlive a single case, so the
 * table-driven tests load a scene and clear the list before placing their objects. The later tests
 * cover bodies made of several parts, objects removed by a handler in the middle of a step, and
 * layers that ignore each other, including bullets that share one spot.
 */
#include "PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <algorithm>

using engine::GameObject;
using physicstest::Heard;
using Strings = std::vector<std::string>;

namespace {

// Static means a collider without a body; the other two carry one, and Kinematic marks it as moved
// by its transform.
enum class Kind { Static, Dynamic, Kinematic };

// The last two fields default to true, so a row names them only when it switches something off.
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

// Takes a copy, so the list passed in keeps its order. It is used where the order in which the two
// sides hear is not part of the check.
Strings Sorted(Strings s) {
    std::sort(s.begin(), s.end());
    return s;
}

// Two conditions decide: at least one side is a trigger, and at least one has a body, kinematic or
// not. When both hold, both sides hear, whichever of them is the trigger. Two static colliders
// stay silent even if both are triggers, and so do two solid bodies.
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
    // Builds one side of a pair, with a probe on each so that both directions are recorded.
    // Deactivating comes last, after the object has all its components.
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
        // Loading an empty scene removes the previous pair, which stood on the same spot and would
        // otherwise join in.
        ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": []})"));
        Heard().clear();
        MakeSide("A", c.a, {0, 0, 0});
        // Two 1 m boxes with centres 0.5 m apart overlap from the start, so the first step already
        // has to report them.
        MakeSide("B", c.b, {0, 0, 0.5f});
        h.Step();
        EXPECT_EQ(Sorted(Heard()), Sorted(c.heard));
        h.Step(3); // still overlapping: no more events
        // The list is not cleared after the first step, so an event repeated during the overlap
        // would make it longer.
        EXPECT_EQ(Heard().size(), c.heard.size());
    }
}

TEST_F(TriggerEvents, OnceWhileTouchingAndAgainAfterParting) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    Box(zone, glm::vec3(2), true);
    Probe(zone);
    GameObject* cart = Make("Cart", {0, 0, -5});
    Box(cart, glm::vec3(1));
    // Kinematic, so the cart goes exactly where the loop puts it and nothing pushes it.
    Body(cart, false, true);

    // The zone reaches 1 m from its centre and the cart 0.5 m, so they touch while z is within
    // 1.5. The first three positions are one stay, 5.0 is a departure, and 0.2 is a second entry
    // that then lasts.
    const float zs[] = {-0.5f, 0.0f, 0.5f, 5.0f, 0.2f, 0.2f};
    // Running totals for the positions above; leaving adds nothing, since the probe only records
    // entries.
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
    // The body sits on an object without a collider of its own, so what this object hears must
    // come from its children.
    Body(cart);
    Probe(cart);
    GameObject* tail = Make("Tail", {0, 0, 5}, cart); // the body's other part, well away
    Probe(tail);
    Box(tail, glm::vec3(1));
    GameObject* wheel = Make("Wheel", {0, 0, 0.3f}, cart);
    Probe(wheel);
    Ball(wheel, 0.2f);
    h.Step();
    // The part that was touched hears first, then the object that owns the body. The Tail belongs
    // to the same body but is not touched, so it hears nothing.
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
    // World coordinates: the sensor hangs 1 m below the crate's centre. Its lower edge starts at 1
    // - 0.6 = 0.4, so it meets the ground while the crate's underside is still well above it.
    GameObject* sensor = Make("Sensor", {0, 1, 0}, crate);
    Ball(sensor, 0.6f, true);
    Probe(sensor);
    h.Step(100);
    // The sensor's upper edge at 1.6 reaches into the crate, whose underside is at 1.5, yet no
    // event names that pair: parts of one body do not report each other. The crate's own solid
    // landing adds no event either.
    EXPECT_EQ(Heard(), (Strings{"Sensor<-Ground", "Crate<-Ground", "Ground<-Sensor"}));
    // The crate rests on the ground with its centre at 0.5, which leaves the sensor's centre 0.5 m
    // below the surface. A sensor that carried weight would have stopped it higher.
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
    // Both targets lie within the 5 m of the first step, so the second meeting is already on the
    // path when the first handler runs.
    GameObject* first = Make("First", {0, 0, 2});
    Box(first, glm::vec3(0.3f));
    GameObject* second = Make("Second", {0, 0, 4});
    Box(second, glm::vec3(0.3f));
    Probe(second);
    // A reference that can be asked whether its object still exists; a plain pointer would dangle
    // once the handler has destroyed the target.
    const engine::Ref<GameObject> secondRef(second);
    // The probe writes its event down before calling the handler, so First's own line is in the
    // list although the handler changes the world.
    Probe(first)->onEnter = [&](engine::Collider&) {
        if (GameObject* s = secondRef.Get()) h.world().DestroyImmediate(*s);
    };
    h.Step();
    EXPECT_FALSE(secondRef.Alive());
    // The bullet has a probe too, so a meeting with the removed target would show up as a line of
    // its own.
    EXPECT_EQ(Heard(), (Strings{"Bullet<-First", "First<-Bullet"}));
}

TEST_F(TriggerEvents, LayersSetToIgnoreEachOtherNeverMeet) {
    // The layer is paired with itself, so only two objects that are both on it ignore each other.
    const char* const kIgnoring = R"({"scene": "Test", "objects": [],
        "settings": {"ignore_layer_collisions": [["Player Bullets", "Player Bullets"]]}})";
    // An empty list of events doubles as the statement that the pair is ignored, which the last
    // check of the loop compares with the layer matrix.
    struct LayerCase {
        const char* label;
        const char* scene;
        int a, b;
        bool fast; // A crosses B within one step instead of starting on it
        Strings heard;
    } const cases[] = {
        {"same ignoring layer",
         kIgnoring,
         engine::kPlayerBulletsLayer,
         engine::kPlayerBulletsLayer,
         false,
         {}},
        {"same ignoring layer, swept",
         kIgnoring,
         engine::kPlayerBulletsLayer,
         engine::kPlayerBulletsLayer,
         true,
         {}},
        {"ignoring layer and another",
         kIgnoring,
         engine::kPlayerBulletsLayer,
         engine::kIgnoreRaycastLayer,
         false,
         {"A<-B", "B<-A"}},
        {"ignoring layer and another, swept",
         kIgnoring,
         engine::kPlayerBulletsLayer,
         engine::kDefaultLayer,
         true,
         {"A<-B", "B<-A"}},
        {"the next scene meets again",
         R"({"scene": "Test", "objects": []})",
         engine::kPlayerBulletsLayer,
         engine::kPlayerBulletsLayer,
         false,
         {"A<-B", "B<-A"}},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case loads its own scene, as the layer matrix comes from the scene's settings. The
        // final case proves that a scene without them drops the pairs of the one before.
        ASSERT_TRUE(h.LoadText(c.scene));
        Heard().clear();
        // The fast bullet goes from -3 to 3 in one step and overlaps B at neither end, so only a
        // test along its path can find B. The slow one starts on B.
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
        // The query must agree with what was heard, so a pair can neither be silent without being
        // set to ignore nor the other way round.
        EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(c.a, c.b), c.heard.empty());
    }
}

TEST_F(TriggerEvents, IgnoredLayerPairsMustNameLayers) {
    // In order: a bare name instead of a list of pairs, a pair with one name, a name that is no
    // layer, and a number where a name belongs. Each must fail the load rather than be skipped.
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

TEST_F(TriggerEvents, BulletsOnALayerThatIgnoresItselfMeetEverythingElse) {
    // Bullets fired together sit on one spot and never meet each other; everything else still
    // meets them: what is there when they come, what arrives after, what flies into them, and
    // the queries. Also when the layer matrix has more distinct rows than the broadphase's
    // filter words hold, and when it changes while the bullets fly.
    const char* const kScene = R"({"scene": "Test", "objects": [],
        "settings": {"ignore_layer_collisions": [["Player Bullets", "Player Bullets"]]}})";
    // What the bullets heard and were heard by (the other objects also meet each other).
    const auto bulletsHeard = [] {
        // Keeps the lines naming B1 to B3 or Late. Others such as Zone and Wall hearing each other
        // are dropped, so the expected lists hold only what concerns the bullets.
        Strings out;
        for (const std::string& e : Heard())
            if (e.find('B') != std::string::npos || e.find("Late") != std::string::npos)
                out.push_back(e);
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const bool manyRows : {false, true}) {
        SCOPED_TRACE(manyRows ? "more rows than the filter words hold" : "rows that fit");
        ASSERT_TRUE(h.LoadText(kScene));
        // Done after the load, which would reset the matrix. Each of these layers ignores just
        // itself, so each gets a row unlike the others and the number of distinct rows grows.
        if (manyRows)
            for (int layer = 13; layer < engine::kLayerCount; ++layer)
                engine::Physics::IgnoreLayerCollision(layer, layer);
        Heard().clear();
        GameObject* wall = Make("Wall", {0, 0, 0});
        Box(wall, glm::vec3(1.0f), true);
        Probe(wall);
        std::vector<GameObject*> bullets;
        // All three overlap fully and are triggers with bodies, so without the ignored pair they
        // would report each other in the first step.
        for (const char* name : {"B1", "B2", "B3"}) {
            GameObject* b = Make(name, {0, 0, 0});
            b->SetLayer(engine::kPlayerBulletsLayer);
            Ball(b, 0.05f, true);
            Probe(b);
            Body(b);
            bullets.push_back(b);
        }
        h.Step();
        EXPECT_EQ(bulletsHeard(),
                  Sorted({"B1<-Wall", "B2<-Wall", "B3<-Wall", "Wall<-B1", "Wall<-B2", "Wall<-B3"}));

        // A zone put down where they are, and a ball thrown at them from afar.
        Heard().clear();
        // It appears on top of bullets that are already resting there, so the meeting has to be
        // found from the side of the new object.
        GameObject* zone = Make("Zone", {0, 0, 0});
        Ball(zone, 0.5f, true);
        Probe(zone);
        Body(zone, false, true);
        // Solid and without a probe, so just the bullets' side is recorded. At 20 m/s it covers 8
        // m in the 20 steps and passes the bullets on its way from -6 to 2.
        GameObject* thrown = Make("Thrown", {0, 0, -6});
        Ball(thrown, 0.1f);
        Body(thrown)->SetVelocity({0, 0, 20});
        h.Step(20);
        EXPECT_EQ(bulletsHeard(),
                  Sorted({"B1<-Zone", "B2<-Zone", "B3<-Zone", "Zone<-B1", "Zone<-B2", "Zone<-B3",
                          "B1<-Thrown", "B2<-Thrown", "B3<-Thrown"}));

        // Rays and spheres find them.
        const auto hits =
            engine::Physics::RaycastAll({-5, 0, 0}, {1, 0, 0}, 10.0f, engine::Physics::AllLayers,
                                        engine::QueryTriggers::Collide);
        // The ray also crosses the wall and the zone, so only hits on the bullets' layer are
        // counted.
        size_t bulletHits = 0;
        for (const engine::RaycastHit& hit : hits)
            bulletHits += hit.gameObject()->layer() == engine::kPlayerBulletsLayer;
        // The layer matrix decides which colliders meet, not what queries see, so all three are
        // found although their layer ignores itself.
        EXPECT_EQ(bulletHits, 3u);
        size_t near = 0;
        for (engine::Collider* c : engine::Physics::OverlapSphere({0, 0, 0}, 0.2f))
            near += c->gameObject().layer() == engine::kPlayerBulletsLayer;
        EXPECT_EQ(near, 3u);

        // The layer made to meet itself again: a bullet fired now meets those already there.
        engine::Physics::IgnoreLayerCollision(engine::kPlayerBulletsLayer,
                                              engine::kPlayerBulletsLayer, false);
        Heard().clear();
        GameObject* late = Make("Late", {0, 0, 0});
        late->SetLayer(engine::kPlayerBulletsLayer);
        Ball(late, 0.05f, true);
        Probe(late);
        Body(late);
        h.Step();
        // The three older bullets still overlap, but no line has them hear each other after the
        // change; just the pairs with the new bullet are reported. Late also enters the wall and
        // the zone, which are both still in place.
        EXPECT_EQ(bulletsHeard(),
                  Sorted({"B1<-Late", "B2<-Late", "B3<-Late", "Late<-B1", "Late<-B2", "Late<-B3",
                          "Late<-Wall", "Wall<-Late", "Late<-Zone", "Zone<-Late"}));
        // Removes the bullets while they still overlap other objects, after the matrix changed
        // under them, and then runs a step to see that the world carries on without them.
        for (GameObject* b : bullets)
            h.world().DestroyImmediate(*b);
        h.Step();
    }
}
