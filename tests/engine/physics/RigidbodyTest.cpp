/*
 * Checks how bodies gain speed, fall, land, follow their transforms and read their settings from a
 * scene. The tests set up a body, push or move it, run a known number of 0.02 s steps and compare
 * the result with values worked out by hand. Poses flow both ways: the simulation writes to the
 * transform of a dynamic body, while a position set by code is taken up by the next step.
 */
#include "PhysicsFixture.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Rigidbody;

namespace {

// One push given once to a body at rest, with the speed along x expected after one step and still
// after a second.
struct PushCase {
    const char* label;
    ForceMode mode;
    float amount; // along x
    float mass;
    float speedAfterOneStep;
};

// The remaining rows work out as 100 * 0.02 = 2 m/s for the acceleration, 10 / 2 = 5 m/s for the
// impulse, and 3 m/s unchanged for the velocity change.
const PushCase kPushes[] = {
    {"force acts for one step", ForceMode::Force, 100, 2, 1.0f}, // 100 N * 0.02 s / 2 kg
    {"acceleration ignores the mass", ForceMode::Acceleration, 100, 2, 2.0f},
    {"impulse at once", ForceMode::Impulse, 10, 2, 5.0f},
    {"velocity change ignores the mass", ForceMode::VelocityChange, 3, 2, 3.0f},
};

using Rigidbodies = physicstest::PhysicsTest;

} // namespace

TEST_F(Rigidbodies, ForceModes) {
    for (const PushCase& c : kPushes) {
        SCOPED_TRACE(c.label);
        GameObject* o = Make(c.label, {0, 100, 0});
        Box(o, glm::vec3(1));
        Rigidbody* rb = Body(o);
        rb->SetMass(c.mass);
        rb->AddForce({c.amount, 0, 0}, c.mode);
        h.Step();
        EXPECT_NEAR(rb->velocity().x, c.speedAfterOneStep, 1e-4f);
        h.Step(); // nothing goes on pushing
        EXPECT_NEAR(rb->velocity().x, c.speedAfterOneStep, 1e-4f);
        // The next case puts its solid crate on the same spot; left in place, this one would
        // overlap it and push it away.
        h.world().DestroyImmediate(*o);
    }
}

TEST_F(Rigidbodies, FallsAndWritesItsPoseBack) {
    GameObject* parent = Make("Shelf", {10, 0, 0});
    GameObject* o = Make("Crate", {10, 50, 0}, parent);
    Box(o, glm::vec3(1));
    Rigidbody* rb = Body(o, true);
    h.Step(50); // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    const float fallen = 50.0f - o->transform().position().y;
    // Speed is updated before position, so step k moves the crate by 9.81 * 0.02 * k * 0.02. Over
    // 50 steps that sums to about 5.003 m, a little more than the 4.905 m of the exact formula.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * (1.0f + 0.02f), 0.01f); // semi-implicit steps
    EXPECT_NEAR(o->transform().position().x, 10.0f, 1e-4f);
    // A ray finds it where it is now.
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({10, 100, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), o);
    EXPECT_NEAR(hit.point.y, o->transform().position().y + 0.5f, 1e-3f);

    // Moved by code, it goes on from there with its speed.
    o->transform().SetPosition({10, 80, 0});
    // The kept 9.81 m/s grows by 0.196 in this step, so the crate drops about 0.2 m from its new
    // height.
    h.Step();
    EXPECT_NEAR(o->transform().position().y, 80.0f - (9.81f + 9.81f * 0.02f) * 0.02f, 1e-3f);
}

// The top of the ground is at y = 0, so a 1 m crate rests with its centre at 0.5. The 2.5 m fall
// takes about 0.7 s of the 3 s simulated, which leaves time to settle.
TEST_F(Rigidbodies, LandsOnStaticGround) {
    Box(Make("Ground", {0, -0.5f, 0}), {20, 1, 20});
    GameObject* o = Make("Crate", {0, 3, 0});
    Box(o, glm::vec3(1));
    Body(o, true);
    h.Step(150);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);
}

TEST_F(Rigidbodies, KinematicFollowsItsTransformAndIgnoresForces) {
    GameObject* o = Make("Lift", {0, 0, 0});
    Box(o, glm::vec3(1));
    Rigidbody* rb = Body(o, true, true);
    // Gravity is switched on as well, so neither it nor the impulse may move a kinematic body.
    rb->AddForce({0, 1000, 0}, ForceMode::Impulse);
    h.Step(5);
    EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
    o->transform().SetPosition({0, 1, 0});
    h.Step();
    EXPECT_NEAR(rb->velocity().y, 50.0f, 1e-3f); // 1 m in one 0.02 s step
    EXPECT_NEAR(rb->worldCenterOfMass().y, 1.0f, 1e-5f);
}

TEST_F(Rigidbodies, FieldsFromTheSceneFile) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "Ball", "transform": {"position": [0, 10, 0], "scale": 2},
         "components": [
            {"type": "SphereCollider", "radius": 0.5, "center": [0, 1, 0]},
            {"type": "Rigidbody", "mass": 4, "use_gravity": false, "drag": 0, "angular_drag": 0,
             "continuous": true}]},
        {"name": "Bad", "components": [{"type": "Rigidbody", "mass": -1}]}]})"));
    auto* rb = h.Find("Ball")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(rb->continuous());
    // The scale applies to the centre and the radius: a 1 m ball centred 2 m above the origin.
    EXPECT_NEAR(rb->worldCenterOfMass().y, 12.0f, 1e-5f);
    engine::RaycastHit hit;
    // At the height of the scaled centre the 1 m radius puts the surface at x = 1, which is 4 m
    // from the start of the ray.
    ASSERT_TRUE(engine::Physics::Raycast({5, 12, 0}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // 8 / 4 kg gives 2 m/s, and ten steps of 0.02 s carry it 0.4 m.
    rb->AddForce({0, 0, 8}, ForceMode::Impulse);
    h.Step(10);
    // The transform keeps the object's own origin at 10, although the centre of mass sits at 12.
    EXPECT_NEAR(h.Find("Ball")->transform().position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(h.Find("Ball")->transform().position().z, 2.0f * 0.2f, 1e-4f);

    // A negative mass does not fail the load: the body keeps a mass of 1 and the refusal is
    // logged.
    EXPECT_FLOAT_EQ(h.Find("Bad")->GetComponent<Rigidbody>()->mass(), 1.0f);
    EXPECT_TRUE(h.Logged("[physics] mass -1"));
}
