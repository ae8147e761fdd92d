/*
 * Checks the rotation and parent arithmetic of transforms, and the bounds and repeatability of
 * random numbers. Transform results are compared through Near, since floating-point trigonometry
 * seldom gives exact values. The random functions are static and share one generator, so a test
 * seeds it before drawing.
 */
#include "support/Harness.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using engine::Transform;

namespace {
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}
} // namespace

TEST(TransformTest, EulerAnglesRoundTripInTheZXYConvention) {
    const glm::vec3 cases[] = {{0, 0, 0},     {10, 20, 30}, {350, 45, 0},
                               {80, 200, 10}, {0, 270, 0},  {335, 70, 0}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = Transform::ToEuler(Transform::FromEuler(e));
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped; a size near 1 means the two agree.
        EXPECT_TRUE(glm::abs(glm::dot(Transform::FromEuler(back), Transform::FromEuler(e))) >
                    0.9999f)
            << e.x << "," << e.y << "," << e.z;
        // The angles themselves must come back too, in the range 0 to 360: a pitch of 350 may not
        // return as -10.
        EXPECT_TRUE(Near(back, e)) << back.x << "," << back.y << "," << back.z;
    }
    // Positive yaw turns the forward axis towards +x; positive pitch looks down.
    EXPECT_TRUE(Near(Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(Transform::FromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
}

TEST(TransformTest, WorldValuesFollowTheParentChain) {
    testsupport::Harness h;
    auto* parent = h.world().CreateObject("P");
    auto* child = h.world().CreateObject("C", parent);
    parent->transform().SetLocalPosition({0, 1.6f, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    child->transform().SetLocalPosition({0, 0, 2});
    // The parent's yaw of 90 turns the local offset (0, 0, 2) into (2, 0, 0), and adding its
    // position (0, 1.6, 0) gives (2, 1.6, 0).
    EXPECT_TRUE(Near(child->transform().position(), {2, 1.6f, 0}));
    EXPECT_TRUE(Near(child->transform().forward(), {1, 0, 0}));
    // Sets a world position while the child still has a turned and raised parent, so the local
    // position must be worked back from it.
    child->transform().SetPosition({0, 0, 5});
    EXPECT_TRUE(Near(child->transform().position(), {0, 0, 5}));
    child->SetParent(nullptr);
    EXPECT_TRUE(Near(child->transform().position(), {0, 0, 5}))
        << "reparenting keeps the world position";
    child->transform().LookAt({0, 0, 10});
    EXPECT_TRUE(Near(child->transform().forward(), {0, 0, 1}));
}

TEST(RandomTest, IntegerRangeExcludesItsUpperEndAndFloatRangeIncludesBoth) {
    engine::Random::Seed(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::Range(1, 3);
        ASSERT_TRUE(v == 1 || v == 2);
        sawMin = sawMin || v == 1;
        // Equal ends leave a single possible value, which must come back exactly.
        const float f = engine::Random::Range(10.0f, 10.0f);
        ASSERT_EQ(f, 10.0f);
        const float g = engine::Random::Range(-20.0f, 20.0f);
        ASSERT_TRUE(g >= -20.0f && g <= 20.0f);
    }
    // The loop shows that 3 never comes up; this shows that the lower end does.
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    engine::Random::Seed(42);
    const int a = engine::Random::Range(0, 1000000);
    engine::Random::Seed(42);
    EXPECT_EQ(engine::Random::Range(0, 1000000), a) << "seeded runs repeat";
}
