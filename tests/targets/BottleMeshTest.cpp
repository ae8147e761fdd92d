// The bottle's shape, which the game registers as "bottle": its size, a closed surface facing
// out at both levels of detail, a narrow neck and a lip.
#include "targets/BottleMesh.h"
#include "game/GameClasses.h"
#include "support/MeshChecks.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

TEST(BottleMesh, IsARoundClosedBottleWithANarrowNeckAndALip) {
    game::RegisterGameClasses();
    const auto shape = engine::MeshShapeFromName("bottle");
    ASSERT_TRUE(shape.has_value());
    for (engine::MeshDetail detail : {engine::MeshDetail::Full, engine::MeshDetail::Low}) {
        const engine::MeshData m = engine::BuildMesh(*shape, detail);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(testsupport::TrianglesFacingWrong(m), 0);
        EXPECT_EQ(testsupport::OpenEdges(m), 0);
        EXPECT_NEAR(m.boundsMin.y, -0.5f, 0.005f); // the coarse one drops a point of the heel
        EXPECT_NEAR(m.boundsMax.y, 0.484f, 1e-4f);
        EXPECT_NEAR(m.boundsMax.x, 0.14f, 1e-3f);
    }
    EXPECT_LE(engine::BuildMesh(*shape, engine::MeshDetail::Low).indices.size() * 2,
              engine::BuildMesh(*shape).indices.size());
    const engine::MeshData m = game::BuildBottleMesh(engine::MeshDetail::Full);
    auto widest = [&](float y0, float y1) {
        float r = 0;
        for (const engine::Vertex& v : m.vertices)
            if (v.position.y >= y0 && v.position.y <= y1)
                r = std::max(r, glm::length(glm::vec2(v.position.x, v.position.z)));
        return r;
    };
    EXPECT_NEAR(widest(-0.49f, 0.05f), 0.14f, 1e-3f);     // body
    EXPECT_LT(widest(0.3f, 0.42f), 0.05f);                // neck
    EXPECT_GT(widest(0.44f, 0.47f), widest(0.3f, 0.42f)); // the lip stands out from the neck
}

} // namespace
