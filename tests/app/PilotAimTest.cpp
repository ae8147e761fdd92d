// The pilot's aiming: the inverse of the touch view's arithmetic, played back on the real view,
// the bullet's flight, and the line-of-fire check.
#include "app/LineOfFire.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/GameClasses.h"
#include "support/Harness.h"
#include "weapon/TouchScreenMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::ViewAngles;

// ForwardOf is compared with the engine's own Euler rotation of the +z axis, so the pilot's
// formulas cannot drift from the engine's. AnglesOf then has to undo it; the factor 7 shows that
// it accepts a direction of any length.
TEST(ViewArithmetic, AnglesAndDirectionsFollowTheEngineEulerConvention) {
    for (const ViewAngles a : {ViewAngles{0, 0}, ViewAngles{50, 0}, ViewAngles{-70, 20},
                               ViewAngles{33.3f, -26}, ViewAngles{-12.5f, 7.25f}}) {
        SCOPED_TRACE(std::to_string(a.yaw) + " " + std::to_string(a.pitch));
        const glm::vec3 f = app::ForwardOf(a);
        EXPECT_NEAR(glm::distance(f, engine::Transform::FromEuler({a.pitch, a.yaw, 0}) *
                                         glm::vec3(0, 0, 1)),
                    0.0f, 1e-6f);
        const ViewAngles back = app::AnglesOf(f * 7.0f);
        EXPECT_NEAR(back.yaw, a.yaw, 1e-3f);
        EXPECT_NEAR(back.pitch, a.pitch, 1e-3f);
    }
    // Positive yaw turns right, positive pitch looks down.
    EXPECT_GT(app::ForwardOf({30, 0}).x, 0.4f);
    // The signs are tested with room to spare: 30 degrees of yaw gives x = 0.5, and 10 degrees of
    // pitch gives y of about -0.17.
    EXPECT_LT(app::ForwardOf({0, 10}).y, -0.1f);
}

// One turn of the view on a screen of the given size in pixels; the angles are in degrees.
struct TurnCase {
    int width, height;
    ViewAngles from, to;
};

// The cases cover wide and upright screens, a turn from one corner of the allowed range to the
// other, a turn of a quarter of a degree, and a size whose width is odd.
std::vector<TurnCase> TurnCases() {
    return {
        {1280, 720, {0, 0}, {50, 0}},
        {1280, 720, {0, 0}, {-70, -26}},
        {1920, 1080, {-70, 20}, {70, -26}}, // the whole range in one drag
        {1920, 1080, {12.5f, -3}, {12.75f, -3.1f}},
        {720, 1280, {70, -26}, {-70, 20}}, // a phone held upright
        {1081, 700, {3, 4}, {-40, 15}},
    };
}

// The plan is checked by AnglesAfterDrag, which works out the angles a drag leads to, so this
// shows that the two functions are inverses. That the real view does the same is tested further
// down with OnTheView.
TEST(ViewArithmetic, PlannedDragsStayOnScreenAboveTheBottomQuarterAndReachTheTarget) {
    for (const TurnCase& c : TurnCases()) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const app::DragPlan p = app::PlanTurn(c.from, c.to, c.width, c.height);
        for (const glm::vec2 point : {p.from, p.to}) {
            EXPECT_GE(point.x, 0.0f);
            EXPECT_LE(point.x, static_cast<float>(c.width));
            // y counts upwards from the bottom edge, so the lower quarter is the part below height
            // / 4, which is 180 on a screen 720 high. The comparison is strict: a point exactly on
            // that line fails.
            EXPECT_GT(point.y, static_cast<float>(c.height / 4));
            EXPECT_LE(point.y, static_cast<float>(c.height));
        }
        const ViewAngles reached = app::AnglesAfterDrag(c.from, p.from, p.to, c.width, c.height);
        EXPECT_NEAR(reached.yaw, c.to.yaw, 1e-3f);
        EXPECT_NEAR(reached.pitch, c.to.pitch, 1e-3f);
    }
}

// Yaw is held within 70 degrees to either side and pitch stops at -26, so a target of (120, -60)
// ends at (70, -26). The limits themselves still count as within.
TEST(ViewArithmetic, TargetsBeyondTheLimitsAreHeldAtThem) {
    const app::DragPlan p = app::PlanTurn({0, 0}, {120, -60}, 1280, 720);
    const ViewAngles reached = app::AnglesAfterDrag({0, 0}, p.from, p.to, 1280, 720);
    EXPECT_NEAR(reached.yaw, 70.0f, 1e-3f);
    EXPECT_NEAR(reached.pitch, -26.0f, 1e-3f);
    EXPECT_FALSE(app::WithinLimits({70.5f, 0}));
    EXPECT_TRUE(app::WithinLimits({70, -26}));
}

// ---- On the real view ----------------------------------------------------------------------

// The camera turns by touch; the weapon holder sits off its centre, so the shot ray does not
// start where the view turns about. A button covers the middle of the screen.
constexpr const char* kRig = R"({"scene": "Test", "objects": [
  {"name": "Player", "transform": {"position": [0, 1.6, 0]}, "children": [
    {"name": "Rig"},
    {"name": "Main Camera", "components": [{"type": "Touch_ScreenMove"}], "children": [
      {"name": "GunAndHands", "layer": "Ignore Raycast", "transform": {"position": [0.25, -0.3, 0.5]},
       "components": [{"type": "CapsuleCollider", "trigger": true, "radius": 0.4, "height": 1.8}]}]}]},
  {"name": "Bottle", "tag": "bullet", "transform": {"position": [0, 1.6, 12]},
   "components": [{"type": "CapsuleCollider", "radius": 0.07, "height": 0.5}]},
  {"name": "Far", "tag": "bullet", "transform": {"position": [-8, 4, 20]},
   "components": [{"type": "CapsuleCollider", "radius": 0.07, "height": 0.5}]},
  {"name": "Walker", "tag": "Enemybody", "transform": {"position": [30, 1, 30]},
   "components": [{"type": "BoxCollider", "size": [0.5, 1.8, 0.4]}]},
  {"name": "Head", "tag": "Enemyhead", "transform": {"position": [30, 3, 30]},
   "components": [{"type": "SphereCollider", "radius": 0.15}]},
  {"name": "Wall", "tag": "StoneMate", "transform": {"position": [30, 1, -30]},
   "components": [{"type": "BoxCollider", "size": [4, 4, 0.3]}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Middle", "components": [
      {"type": "RectTransform", "size_delta": [500, 300]}, {"type": "Image"}, {"type": "Button"}]}]}
]})";

// Loads kRig and turns its real camera with drags through the input feed, so the pilot's
// predictions are compared with what the game's own view does.
class OnTheView : public ::testing::Test {
public:
    void SetUp() override {
        game::ResetSharedState();
        engine::Screen::SetSize(1280, 720);
        ASSERT_TRUE(h.LoadText(kRig));
        h.Step();
    }
    void TearDown() override { engine::Screen::SetSize(1280, 720); }

    // Finds the rig anew at each call and returns it by value, so a caller that has just played a
    // drag asks again instead of keeping an old rig.
    app::AimRig rig() {
        std::optional<app::AimRig> r = app::AimRig::Find(h.world());
        EXPECT_TRUE(r.has_value());
        return *r;
    }
    // Plays a drag through the input feed, as the pilot does.
    void Play(const app::DragPlan& p) {
        h.Drag(p.from.x, p.from.y, p.to.x, p.to.y, 0.05f);
        h.Step();
    }
    void Place(const char* name, glm::vec3 position) {
        h.Find(name)->transform().SetPosition(position);
        // Physics queries use the colliders' own positions. The sync carries the new transform
        // over to them, so a line-of-fire check can follow at once without a step in between.
        engine::Physics::SyncTransforms();
    }

    testsupport::Harness h;
};

TEST_F(OnTheView, PlannedDragsTurnTheRealViewWhereTheArithmeticSays) {
    game::TouchScreenMove& view = *rig().view();
    // The targets are reached one after another without resetting the view, so each plan starts
    // from the angles the previous drag left behind.
    for (const ViewAngles target :
         {ViewAngles{50, 0}, ViewAngles{-70, -26}, ViewAngles{70, 20}, ViewAngles{-3.125f, 1.5f}}) {
        SCOPED_TRACE(std::to_string(target.yaw) + " " + std::to_string(target.pitch));
        // Passing the world lets the planner see the buttons. The one in the middle measures 500 x
        // 300 on a 1280 x 720 screen, so a drag planned without regard to it could begin on it.
        const app::DragPlan p = app::PlanTurn(rig().angles(), target, 1280, 720, &h.world());
        // Off the button in the middle, so the drag presses nothing.
        EXPECT_EQ(engine::EventSystem::ButtonAt(h.world(), p.from), nullptr);
        EXPECT_EQ(engine::EventSystem::ButtonAt(h.world(), p.to), nullptr);
        Play(p);
        EXPECT_NEAR(view.xAngle, target.yaw, 1e-3f);
        EXPECT_NEAR(view.yAngle, target.pitch, 1e-3f);
    }
}

// The holder sits beside and below the point the view turns about, so aiming the camera itself at
// the point would send the shot ray past it. AimShotRayAt has to find angles that allow for the
// holder moving as the view turns.
TEST_F(OnTheView, TheShotRayIsAimedThroughAPointDespiteTheHolderOffset) {
    const glm::vec3 point(-8, 4, 20);
    const ViewAngles a = app::AimShotRayAt(rig(), point);
    Play(app::PlanTurn(rig().angles(), a, 1280, 720, &h.world()));
    // Read after the drag has been played, since the holder moves with the camera.
    const engine::Transform& holder = h.Find("GunAndHands")->transform();
    const glm::vec3 toPoint = point - holder.position();
    // Within a millimetre at 20 metres.
    EXPECT_LT(glm::length(glm::cross(holder.forward(), toPoint)) / glm::length(toPoint), 5e-5f);
    // ShotRayAt predicts the ray for given angles without turning anything. The view has already
    // reached these angles, so the prediction can be held against the real holder.
    const app::Pose predicted = rig().ShotRayAt(a);
    EXPECT_LT(glm::distance(predicted.position, holder.position()), 1e-4f);
}

// At 40 m/s the 21.7 metres take over half a second, in which the bullet falls about 1.4 metres.
// That calls for an aim nearly 4 degrees higher, so one degree is a cautious bound.
TEST_F(OnTheView, AFallingBulletIsAimedAboveItsTarget) {
    app::Ballistics falling;
    falling.speed = 40.0f;
    falling.gravity = {0, -9.81f, 0};
    falling.drag = 0.1f;
    const glm::vec3 point(-8, 4, 20);
    const app::BulletAim aim = app::AimBulletAt(rig(), falling, point);
    EXPECT_LT(aim.flight.miss, 0.01f);
    EXPECT_GT(aim.flight.seconds, 0.4f);
    // Positive pitch looks down, so a smaller pitch is a higher aim.
    EXPECT_LT(aim.angles.pitch, app::AimShotRayAt(rig(), point).pitch - 1.0f); // held higher

    app::Ballistics straight;
    straight.speed = 120.0f;
    const app::BulletAim direct = app::AimBulletAt(rig(), straight, point);
    EXPECT_LT(direct.flight.miss, 0.005f);
    // The time is reckoned from the muzzle, where the bullet starts, and not from the holder or
    // the camera. At 120 m/s it comes to about 0.18 seconds.
    EXPECT_NEAR(direct.flight.seconds,
                glm::distance(rig().MuzzleAt(direct.angles).position, point) / 120.0f, 0.02f);
}

// The aim and the ray are worked out once and stay fixed, as nothing turns the view between the
// cases; only the walker, the head and the wall are moved.
TEST_F(OnTheView, APersonInOrNearTheLineOfFireStopsTheShot) {
    app::Ballistics straight;
    straight.speed = 120.0f;
    const engine::GameObject* bottle = h.Find("Bottle");
    const app::BulletAim aim = app::AimBulletAt(rig(), straight, app::AimPointOf(*bottle));
    const app::Pose ray = rig().ShotRayAt(aim.angles);
    const float toBottle = glm::distance(ray.position, app::AimPointOf(*bottle));
    // A horizontal unit vector at right angles to the ray, so moving along it changes the distance
    // from the ray by exactly that many metres.
    const glm::vec3 side = glm::normalize(glm::cross(ray.forward, glm::vec3(0, 1, 0)));
    auto onRay = [&](float metres, float aside = 0.0f) {
        return ray.position + ray.forward * metres + side * aside;
    };
    // Every case gives all three positions, so each one also clears away what the case before it
    // had placed.
    struct Case {
        const char* what;
        glm::vec3 walker, head, wall;
        app::FireCheck expected;
    };
    // The places the objects have in kRig, more than 40 metres out and far from the ray.
    const glm::vec3 away(30, 1, 30), headAway(30, 3, 30), wallAway(30, 1, -30);
    const std::vector<Case> cases = {
        {"nobody near", away, headAway, wallAway, app::FireCheck::Clear},
        {"a body between", onRay(5), headAway, wallAway, app::FireCheck::PersonOnRay},
        {"a head between", away, onRay(5, 0.05f), wallAway, app::FireCheck::PersonOnRay},
        // The box is 0.5 m wide: 0.35 m off the ray leaves a 10 cm gap.
        {"a body beside the ray", onRay(5, 0.35f), headAway, wallAway,
         app::FireCheck::PersonNearRay},
        {"a body well clear of the ray", onRay(5, 0.6f), headAway, wallAway, app::FireCheck::Clear},
        {"a body behind the bottle", onRay(toBottle + 4), headAway, wallAway,
         app::FireCheck::Clear},
        {"stone before the bottle", away, headAway, onRay(7), app::FireCheck::StoneInFlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place("Walker", c.walker);
        Place("Head", c.head);
        Place("Wall", c.wall);
        // The bottle is passed as the target, which lets the check tell what stands before it from
        // what stands behind: a walker 4 metres past it does not stop the shot.
        const app::FireCheck got = app::CheckLineOfFire(rig(), aim.angles, &aim.flight, bottle);
        EXPECT_EQ(got, c.expected) << app::Describe(got);
    }
}

TEST_F(OnTheView, APersonInTheBulletsPathButNotTheShotRayIsSeen) {
    // The bullet drops on its way; the straight shot ray passes above the person.
    app::Ballistics falling;
    // Slow enough for a clear arc: the bottle is about 11.5 metres from the holder, roughly 0.6
    // seconds of flight.
    falling.speed = 20.0f;
    falling.gravity = {0, -9.81f, 0};
    const engine::GameObject* bottle = h.Find("Bottle");
    const app::BulletAim aim = app::AimBulletAt(rig(), falling, app::AimPointOf(*bottle));
    // Asserted because the path is used below as the bullet's way to the bottle, which it is only
    // if the aim was found.
    ASSERT_LT(aim.flight.miss, 0.01f);
    // Halfway along the arc, well below the straight ray: a head there is struck by the bullet
    // only.
    const glm::vec3 top = aim.flight.path[aim.flight.closest / 2];
    Place("Head", top);
    // A null flight leaves only the straight ray to be checked, and that is clear. The same call
    // with the flight finds the head, so the answer comes from the arc alone.
    EXPECT_EQ(app::CheckLineOfFire(rig(), aim.angles, nullptr, bottle, 0.0f),
              app::FireCheck::Clear);
    EXPECT_EQ(app::CheckLineOfFire(rig(), aim.angles, &aim.flight, bottle, 0.0f),
              app::FireCheck::PersonInFlight);
}

} // namespace
