/*
 * Casts rays into a small range of colliders and checks what they strike, how far away, and under
 * which layer masks and trigger rules. Most tests load the range from scene text and then query
 * Physics directly; a table drives the single-ray cases, and the later tests build or move objects
 * in code. The trigger default is shared by all queries, so a table row sets it before its ray and
 * a scene load sets it anew. Transforms changed by code reach the queries through a step or
 * through Physics::SyncTransforms, and the last two tests check both ways.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <optional>

using engine::Physics;
using engine::QueryTriggers;
using engine::RaycastHit;

namespace {

// Along +z from the origin: a trigger volume at 5, a wall at 10. Off to the sides: a box on the
// ignored layer, one on "Props", and one 3 km away along +x.
constexpr const char* kRange = R"({"scene": "Test", "objects": [
    {"name": "Ghost", "transform": {"position": [0, 0, 5]},
     "components": [{"type": "BoxCollider", "trigger": true}]},
    {"name": "Wall", "transform": {"position": [0, 0, 10]},
     "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]},
    {"name": "Hidden", "layer": "Ignore Raycast", "transform": {"position": [5, 0, 10]},
     "components": [{"type": "BoxCollider"}]},
    {"name": "Crate", "layer": "Props", "transform": {"position": [-5, 0, 10]},
     "components": [{"type": "SphereCollider"}]},
    {"name": "Far", "transform": {"position": [3000, 0, 0]},
     "components": [{"type": "BoxCollider", "size": [10, 10, 10]}]}]})";

// One ray and its expected result. The global trigger setting only decides the outcome when
// triggers is UseGlobal; otherwise the per-call value wins.
struct RayCase {
    const char* label;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    int layerMask;
    QueryTriggers triggers;
    bool globalTriggers;
    const char* struck; // null: a miss
    // From the origin to the struck surface, in world units whatever the length of the direction;
    // not looked at for a miss.
    float distance;
};

constexpr float kInf = Physics::Infinity;
// The default mask as it stands for the layers of this range.
constexpr int kDefault = ~(1 << engine::kIgnoreRaycastLayer);
// The bit has to match the layer named "Props" in the range, or the row that expects the Crate
// would miss.
constexpr int kProps = 1 << 10;
const glm::vec3 kForward(0, 0, 1);

// Distances run to the near face. The Ghost is a 1 m box at 5, giving 5 - 0.5 = 4.5; the Wall is
// 0.2 m thick at 10, giving 10 - 0.1 = 9.9; the Far box is 10 m wide at 3000, giving 2995 from the
// origin and 4000 - 3005 = 995 from behind. Starting in the middle of the Ghost leaves 9.9 - 5 =
// 4.9 to the Wall.
const RayCase kRays[] = {
    {"trigger in the way, triggers hit",
     {0, 0, 0},
     kForward,
     kInf,
     kDefault,
     QueryTriggers::UseGlobal,
     true,
     "Ghost",
     4.5f},
    {"trigger in the way, triggers ignored",
     {0, 0, 0},
     kForward,
     kInf,
     kDefault,
     QueryTriggers::UseGlobal,
     false,
     "Wall",
     9.9f},
    {"per call ignore beats the global",
     {0, 0, 0},
     kForward,
     kInf,
     kDefault,
     QueryTriggers::Ignore,
     true,
     "Wall",
     9.9f},
    {"per call collide beats the global",
     {0, 0, 0},
     kForward,
     kInf,
     kDefault,
     QueryTriggers::Collide,
     false,
     "Ghost",
     4.5f},
    {"unnormalised direction",
     {0, 0, 0},
     {0, 0, 7},
     kInf,
     kDefault,
     QueryTriggers::Ignore,
     true,
     "Wall",
     9.9f},
    {"too short", {0, 0, 0}, kForward, 4.0f, kDefault, QueryTriggers::UseGlobal, true, nullptr, 0},
    {"just long enough",
     {0, 0, 0},
     kForward,
     4.6f,
     kDefault,
     QueryTriggers::UseGlobal,
     true,
     "Ghost",
     4.5f},
    {"ignored layer is skipped",
     {5, 0, 0},
     kForward,
     kInf,
     kDefault,
     QueryTriggers::UseGlobal,
     true,
     nullptr,
     0},
    {"ignored layer when asked for",
     {5, 0, 0},
     kForward,
     kInf,
     Physics::AllLayers,
     QueryTriggers::UseGlobal,
     true,
     "Hidden",
     9.5f},
    {"mask of one layer passes others",
     {0, 0, 0},
     kForward,
     kInf,
     kProps,
     QueryTriggers::UseGlobal,
     true,
     nullptr,
     0},
    {"mask of one layer",
     {-5, 0, 0},
     kForward,
     kInf,
     kProps,
     QueryTriggers::UseGlobal,
     true,
     "Crate",
     9.5f},
    {"unlimited reaches far",
     {0, 0, 0},
     {1, 0, 0},
     kInf,
     kDefault,
     QueryTriggers::UseGlobal,
     true,
     "Far",
     2995.0f},
    {"from behind the far box",
     {4000, 0, 0},
     {-1, 0, 0},
     kInf,
     kDefault,
     QueryTriggers::UseGlobal,
     true,
     "Far",
     995.0f},
    {"nothing that way",
     {0, 0, 0},
     {0, 1, 0},
     kInf,
     kDefault,
     QueryTriggers::UseGlobal,
     true,
     nullptr,
     0},
    {"zero direction",
     {0, 0, 0},
     {0, 0, 0},
     kInf,
     kDefault,
     QueryTriggers::UseGlobal,
     true,
     nullptr,
     0},
    {"starting inside a collider skips it",
     {0, 0, 5},
     kForward,
     kInf,
     kDefault,
     QueryTriggers::UseGlobal,
     true,
     "Wall",
     4.9f},
};

using Raycast = physicstest::PhysicsTest;

} // namespace

TEST_F(Raycast, HitsMissesLayersAndTriggers) {
    ASSERT_TRUE(h.LoadText(kRange));
    for (const RayCase& c : kRays) {
        SCOPED_TRACE(c.label);
        // Set for each row, since the value stays in Physics and would otherwise carry over from
        // the row before.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit hit;
        const bool struck =
            Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.layerMask, c.triggers);
        // Fatal, because the checks below read a hit that is only meaningful when the ray struck
        // what the row expects.
        ASSERT_EQ(struck, c.struck != nullptr);
        // Misses leave here, which also keeps the zero direction away from the normalize call
        // below, where it would divide by zero.
        if (!struck) continue;
        ASSERT_NE(hit.gameObject(), nullptr);
        EXPECT_EQ(hit.gameObject()->name(), c.struck);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The direction is normalized first: for (0, 0, 7) and 9.9 the point is (0, 0, 9.9), not
        // (0, 0, 69.3).
        const glm::vec3 expected = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::distance(hit.point, expected), 0.0f, 1e-3f);
    }
}

TEST_F(Raycast, ReportsSurfaceNormalAndBody) {
    ASSERT_TRUE(h.LoadText(kRange));
    RaycastHit hit;
    // One metre off the axis in x and y still lies on the 4 by 4 m face of the Wall. The normal
    // points back against the ray, hence -1 along z.
    ASSERT_TRUE(Physics::Raycast({1, 1, 0}, kForward, hit, kInf, kDefault, QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The Wall has a collider but no body, so the hit names an object and leaves the body null.
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // A body made of two child colliders: the ray names the child it struck.
    engine::GameObject* cart = Make("Cart", {0, 0, 20});
    // Make sets world positions after parenting, so the parts stand at z = 19 and 21 and not 20 m
    // further out.
    Box(Make("Front", {0, 0, 19}, cart), glm::vec3(1));
    Box(Make("Back", {0, 0, 21}, cart), glm::vec3(1));
    engine::Rigidbody* body = Body(cart);
    // Cast without a step after the parts and the body were added, so new colliders must already
    // be visible to queries. Coming from z = 30 the ray meets the Back part first, at 21.5, which
    // is 8.5 m away.
    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Back");
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(Raycast, AllHitsComeNearestFirst) {
    ASSERT_TRUE(h.LoadText(kRange));
    // Looking back from z = 20 the order is the reverse of the view from the origin: the Wall's
    // rear face at 10.1 is 9.9 m away, the Ghost's at 5.5 is 14.5 m away. A trigger is listed like
    // a solid and does not end the list.
    const auto hits = Physics::RaycastAll({0, 0, 20}, {0, 0, -1});
    std::vector<std::string> names;
    for (const RaycastHit& hit : hits)
        names.push_back(hit.gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Ghost"}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].distance, 9.9f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 14.5f, 1e-3f);
}

TEST_F(Raycast, SceneSettingForTriggersLastsOneLoad) {
    // The only object is a trigger, so whether the ray hits at all shows which setting is in
    // force.
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "settings": {"queries_hit_triggers": false},
        "objects": [{"name": "Ghost", "components": [{"type": "BoxCollider", "trigger": true}]}]})"));
    EXPECT_FALSE(Physics::queriesHitTriggers());
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, kForward));
    // The same object without the setting: the value from the previous scene must not linger, and
    // the default of hitting triggers returns.
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "Ghost", "components": [{"type": "BoxCollider", "trigger": true}]}]})"));
    EXPECT_TRUE(Physics::queriesHitTriggers());
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, kForward));

    // The setting takes a boolean only. A number makes the load fail, and the log has to name the
    // setting.
    EXPECT_FALSE(h.LoadText(R"({"scene": "Test", "settings": {"queries_hit_triggers": 1},
        "objects": []})"));
    EXPECT_TRUE(h.Logged("queries_hit_triggers"));
}

TEST_F(Raycast, SeesCodeMovesAfterTheNextStep) {
    engine::GameObject* box = Make("Box", {0, 0, 5});
    Box(box, glm::vec3(1));
    // A collider that was just added is found before any step has run.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward));
    // Only the transform changes here; the step that follows carries the new position over to the
    // queries.
    box->transform().SetPosition({0, 10, 5});
    h.Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kForward, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // Half the size grows from 0.5 to 1.5 m, so the near face moves from 4.5 to 5 - 1.5 = 3.5 m.
    box->transform().SetLocalScale(glm::vec3(3)); // a bigger box, without waiting for a step
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kForward, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

// A body moved by code is found where it was put: at once after Physics::SyncTransforms, after
// the next step otherwise, with or without a continuous body in the world; and a bullet put
// inside a trigger zone enters it in that step.
TEST_F(Raycast, FindsBodiesWhereCodePutThem) {
    // Both rounds share one world, as no scene is loaded in between. The objects of the first
    // round stay, and the second is laid out 100 m to the side so that its rays cannot meet them.
    for (const bool withContinuous : {false, true}) {
        SCOPED_TRACE(withContinuous ? "a continuous body in the world" : "no continuous body");
        const glm::vec3 x(withContinuous ? 100.0f : 0.0f, 0, 0); // apart from the first round's
        // The list of events outlives a round, so the first round's entry would otherwise be
        // counted again.
        physicstest::Heard().clear();
        if (withContinuous) {
            engine::GameObject* fast = Make("Fast", x + glm::vec3(50, 0, 0));
            Box(fast, glm::vec3(1));
            Body(fast)->SetContinuous(true);
        }
        engine::GameObject* zone = Make("Zone", x + glm::vec3(0, 30, 5));
        Ball(zone, 1.0f, true);
        Probe(zone);
        engine::GameObject* crate = Make("Crate", x + glm::vec3(0, 0, 5));
        Box(crate, glm::vec3(1));
        Body(crate);
        engine::GameObject* bullet = Make("Bullet", x + glm::vec3(0, 0, -20));
        Ball(bullet, 0.05f, true);
        Body(bullet);
        // Lets the world settle with the bullet well outside the zone, so that its later entry is
        // a new event.
        h.Step();
        ASSERT_TRUE(Physics::Raycast(x, kForward));

        crate->transform().SetPosition(x + glm::vec3(0, 10, 5));
        // No step runs between this move and the rays below; the sync alone has to move the body's
        // collider.
        Physics::SyncTransforms();
        EXPECT_FALSE(Physics::Raycast(x, kForward));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(x + glm::vec3(0, 10, 0), kForward, hit));
        EXPECT_EQ(hit.gameObject(), crate);

        // Crate and bullet are moved together and no sync is called, so this time the step itself
        // has to pick up both positions.
        crate->transform().SetPosition(x + glm::vec3(0, 20, 5));
        bullet->transform().SetPosition(x + glm::vec3(0, 30, 5));
        h.Step();
        EXPECT_FALSE(Physics::Raycast(x + glm::vec3(0, 10, 0), kForward));
        ASSERT_TRUE(Physics::Raycast(x + glm::vec3(0, 20, 0), kForward, hit));
        EXPECT_EQ(hit.gameObject(), crate);
        // Only the zone carries a probe, so one entry gives one line, and the bullet was put there
        // in a single jump rather than flown in.
        EXPECT_EQ(physicstest::Heard(), std::vector<std::string>{"Zone<-Bullet"});
    }
}
