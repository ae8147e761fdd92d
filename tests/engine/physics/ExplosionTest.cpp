#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <algorithm>

using engine::Collider;
using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;

namespace {

class Explosion : public physicstest::PhysicsTest {
protected:
    Rigidbody* Crate(const char* name, const glm::vec3& at, bool kinematic = false) {
        GameObject* o = Make(name, at);
        Box(o, glm::vec3(1));
        return Body(o, false, kinematic);
    }

    // What the game's explosion does: every collider in the sphere that has a body is pushed.
    void Explode(const glm::vec3& centre, float power, float radius, float upwards = 0.0f) {
        for (Collider* c : Physics::OverlapSphere(centre, radius))
            if (Rigidbody* rb = c->attachedRigidbody())
                rb->AddExplosionForce(power, centre, radius, upwards, ForceMode::Impulse);
    }

    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (Collider* c : colliders)
            names.push_back(c->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(Explosion, PushesBodiesWithinTheRadiusOnly) {
    Rigidbody* near = Crate("Near", {1, 0, 0});     // nearest point 0.5 m from the centre
    Rigidbody* mid = Crate("Mid", {0, 0, -5});      // 4.5 m
    Rigidbody* edge = Crate("Edge", {10.4f, 0, 0}); // 9.9 m: its centre lies outside the radius
    Rigidbody* outside = Crate("Outside", {0, 12, 0});
    Rigidbody* fixed = Crate("Fixed", {-2, 0, 0}, true);
    Box(Make("Wall", {0, -3, 0}), {20, 1, 20}); // static: in the sphere, nothing to push

    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 10)),
              (std::vector<std::string>{"Edge", "Fixed", "Mid", "Near", "Wall"}));
    Explode({0, 0, 0}, 100, 10);

    // Impulse 100 at the centre, falling off linearly to nothing at 10 m; the mass is 1 kg.
    EXPECT_NEAR(near->velocity().x, 95.0f, 1e-3f);
    EXPECT_NEAR(glm::length(near->velocity()), 95.0f, 1e-3f);
    EXPECT_NEAR(mid->velocity().z, -55.0f, 1e-3f);
    EXPECT_NEAR(edge->velocity().x, 1.0f, 1e-3f);
    EXPECT_EQ(outside->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(fixed->velocity(), glm::vec3(0.0f));

    // Pushed in the default mode, a body gets the force for one step.
    Rigidbody* late = Crate("Late", {0, 0, 3});
    late->AddExplosionForce(100, {0, 0, 0}, 10); // nearest point 2.5 m: 75 N for 0.02 s
    h.Step();
    EXPECT_NEAR(late->velocity().z, 1.5f, 1e-3f);
}

TEST_F(Explosion, UpwardsModifierLifts) {
    Rigidbody* crate = Crate("Crate", {3, 0, 0});
    crate->AddExplosionForce(10, {0, 0, 0}, 10, 3, ForceMode::Impulse);
    const glm::vec3 v = crate->velocity();
    EXPECT_GT(v.x, 0.0f);
    EXPECT_NEAR(v.y, v.x, 1e-4f); // pushed away from (0, -3, 0): 45 degrees up
    EXPECT_NEAR(glm::length(v), 7.5f, 1e-3f);
}

TEST_F(Explosion, OverlapHonoursLayersAndTriggers) {
    GameObject* zone = Make("Zone", {0, 0, 1});
    Box(zone, glm::vec3(1), true);
    GameObject* hidden = Make("Hidden", {0, 0, -1});
    hidden->SetLayer(engine::kIgnoreRaycastLayer);
    Ball(hidden, 0.5f);
    Ball(Make("Far", {0, 0, 5}), 0.5f);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)),
              (std::vector<std::string>{"Hidden", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, Physics::DefaultRaycastLayers())),
              (std::vector<std::string>{"Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, Physics::AllLayers,
                                           engine::QueryTriggers::Ignore)),
              (std::vector<std::string>{"Hidden"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.4f).empty());
}
