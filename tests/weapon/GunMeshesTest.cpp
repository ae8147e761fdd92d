// The weapons' and hands' shapes: registered by name with the game's classes, each a closed
// surface facing out at both levels of detail, and the three scopes as long and as wide as
// documented.
#include "weapon/GunMeshes.h"
#include "game/GameClasses.h"
#include "support/MeshChecks.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

TEST(GunMeshes, EveryShapeIsRegisteredClosedAndFacingOut) {
    game::RegisterGameClasses();
    ASSERT_FALSE(game::GunMeshes().empty());
    for (const game::GunMesh& g : game::GunMeshes()) {
        SCOPED_TRACE(g.name);
        const auto shape = engine::MeshShapeFromName(g.name);
        ASSERT_TRUE(shape.has_value());
        for (engine::MeshDetail detail : {engine::MeshDetail::Full, engine::MeshDetail::Low}) {
            const engine::MeshData m = engine::BuildMesh(*shape, detail);
            ASSERT_FALSE(m.indices.empty());
            EXPECT_EQ(testsupport::TrianglesFacingWrong(m), 0);
            EXPECT_EQ(testsupport::OpenEdges(m), 0);
            for (const engine::Vertex& v : m.vertices)
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            // Parts of a gun held in the hand: none longer than a metre.
            EXPECT_LT(glm::length(m.boundsMax - m.boundsMin), 1.0f);
        }
    }
}

TEST(GunMeshes, ScopesHaveTheirLengthsAndGrowingObjectives) {
    game::RegisterGameClasses();
    const struct {
        const char* name;
        float length, objective;
    } scopes[] = {{"scope_short", 0.22f, 0.042f},
                  {"scope_medium", 0.28f, 0.054f},
                  {"scope_long", 0.36f, 0.07f}};
    for (const auto& s : scopes) {
        SCOPED_TRACE(s.name);
        const engine::MeshData m = engine::BuildMesh(*engine::MeshShapeFromName(s.name));
        EXPECT_NEAR(m.boundsMax.z - m.boundsMin.z, s.length, 1e-4f);
        EXPECT_NEAR(m.boundsMin.z, -s.length / 2, 1e-4f);
        EXPECT_NEAR(-2.0f * m.boundsMin.y, s.objective, 1e-4f); // the turrets stand up and right
    }
}

} // namespace
