// The primitive shapes: sizes as documented, closed surfaces whose triangles face the way their
// normals say (culling keeps the outside), and texture coordinates that run left to right and
// bottom to top as seen from outside. Shapes added by name, and solids made from an outline.
#include "engine/render/Mesh.h"
#include "support/MeshChecks.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <stdexcept>

namespace {

using engine::MeshShape;

struct ShapeCase {
    MeshShape shape;
    glm::vec3 min, max;
    bool convex; // every normal points away from the centre
};

const ShapeCase kShapes[] = {
    {MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {MeshShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {MeshShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {MeshShape::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false},
    {MeshShape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false},
};

TEST(Mesh, EveryShapeHasItsSizeAndFacesOutwardsAtBothLevelsOfDetail) {
    for (const ShapeCase& c : kShapes)
        for (engine::MeshDetail detail : {engine::MeshDetail::Full, engine::MeshDetail::Low}) {
            SCOPED_TRACE(std::string(engine::MeshShapeName(c.shape)) +
                         (detail == engine::MeshDetail::Low ? " (low)" : ""));
            const engine::MeshData m = engine::BuildMesh(c.shape, detail);
            if (detail == engine::MeshDetail::Low && c.shape != MeshShape::Box &&
                c.shape != MeshShape::Plane && c.shape != MeshShape::Quad) {
                EXPECT_LE(m.indices.size() * 2,
                          engine::BuildMesh(c.shape).indices.size()); // half or fewer
            }
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(m.boundsMin[a], c.min[a], 0.011f);
                EXPECT_NEAR(m.boundsMax[a], c.max[a], 0.011f);
            }
            for (const engine::Vertex& v : m.vertices) {
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
                if (c.convex) {
                    EXPECT_GT(glm::dot(v.normal, v.position), -1e-4f);
                }
            }
            EXPECT_EQ(testsupport::TrianglesFacingWrong(m), 0);
            if (c.shape != MeshShape::Plane && c.shape != MeshShape::Quad) {
                EXPECT_EQ(testsupport::OpenEdges(m), 0);
            }
        }
}

TEST(Mesh, PicturesAreUprightAndUnmirroredSeenFromOutside) {
    // The quad faces -z (a camera behind it looking along +z): u follows +x, v follows +y.
    const engine::MeshData quad = engine::BuildMesh(MeshShape::Quad);
    for (const engine::Vertex& v : quad.vertices) {
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    }
    // The box's right face (+x), seen from the right, has +z on its right.
    const engine::MeshData box = engine::BuildMesh(MeshShape::Box);
    for (const engine::Vertex& v : box.vertices) {
        if (v.normal != glm::vec3(1, 0, 0)) continue;
        EXPECT_FLOAT_EQ(v.uv.x, v.position.z + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
    }
}

TEST(Mesh, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const ShapeCase& c : kShapes)
        EXPECT_EQ(engine::MeshShapeFromName(engine::MeshShapeName(c.shape)), c.shape);
    EXPECT_FALSE(engine::MeshShapeFromName("cube").has_value());
    EXPECT_FALSE(engine::MeshShapeFromName("Box").has_value());
}

TEST(Mesh, RegisteredShapesAreNamedBuiltAndReplacedInPlace) {
    int builds = 0;
    const MeshShape wedge = engine::RegisterMeshShape("test_wedge", [&](engine::MeshDetail d) {
        ++builds;
        return engine::Extrude({{0, 0}, {1, 0}, {0, d == engine::MeshDetail::Full ? 1.0f : 0.5f}},
                               0.2f);
    });
    EXPECT_GE(static_cast<int>(wedge), engine::kPrimitiveShapeCount);
    EXPECT_EQ(engine::MeshShapeFromName("test_wedge"), wedge);
    EXPECT_EQ(engine::MeshShapeName(wedge), "test_wedge");
    EXPECT_LT(static_cast<size_t>(wedge), engine::MeshShapeCount());
    const std::vector<std::string> names = engine::MeshShapeNames();
    EXPECT_EQ(names.front(), "box");
    EXPECT_EQ(names.at(static_cast<size_t>(wedge)), "test_wedge");
    // The builder is the shape: its bounds and its detail come through.
    EXPECT_FLOAT_EQ(engine::BuildMesh(wedge).boundsMax.y, 1.0f);
    EXPECT_FLOAT_EQ(engine::BuildMesh(wedge, engine::MeshDetail::Low).boundsMax.y, 0.5f);
    EXPECT_EQ(builds, 2);

    // Again under the same name: the same number, the new builder.
    const MeshShape again = engine::RegisterMeshShape(
        "test_wedge", [](engine::MeshDetail) { return engine::BuildMesh(MeshShape::Box); });
    EXPECT_EQ(again, wedge);
    EXPECT_FLOAT_EQ(engine::BuildMesh(wedge).boundsMax.y, 0.5f);

    // A number past every shape names nothing and builds nothing.
    const auto past = static_cast<MeshShape>(engine::MeshShapeCount());
    EXPECT_EQ(engine::MeshShapeName(past), "");
    EXPECT_TRUE(engine::BuildMesh(past).vertices.empty());

    EXPECT_THROW(
        engine::RegisterMeshShape("box", [](engine::MeshDetail) { return engine::MeshData{}; }),
        std::invalid_argument);
    EXPECT_THROW(
        engine::RegisterMeshShape("", [](engine::MeshDetail) { return engine::MeshData{}; }),
        std::invalid_argument);
    EXPECT_THROW(engine::RegisterMeshShape("test_empty", nullptr), std::invalid_argument);
    EXPECT_FALSE(engine::MeshShapeFromName("test_empty").has_value());
}

// An L (concave) outline, written either way round, becomes the same closed solid.
TEST(Mesh, ExtrudedOutlinesAreClosedSolidsWhicheverWayTheyAreWritten) {
    std::vector<engine::OutlinePoint> ell = {{0, 0},       {0.4f, 0},    {0.4f, 0.1f},
                                             {0.1f, 0.1f}, {0.1f, 0.3f}, {0, 0.3f}};
    std::vector<engine::OutlinePoint> reversed(ell.rbegin(), ell.rend());
    for (const auto& outline : {ell, reversed}) {
        const engine::MeshData m = engine::Extrude(outline, 0.05f);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(testsupport::TrianglesFacingWrong(m), 0);
        EXPECT_EQ(testsupport::OpenEdges(m), 0);
        EXPECT_EQ(m.boundsMin, glm::vec3(-0.025f, 0, 0));
        EXPECT_EQ(m.boundsMax, glm::vec3(0.025f, 0.3f, 0.4f));
        // The +x face covers the L's area and no more (a wrong cut would fill its corner).
        float area = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const engine::Vertex& a = m.vertices[m.indices[i]];
            if (a.normal != glm::vec3(1, 0, 0)) continue;
            const glm::vec3 b = m.vertices[m.indices[i + 1]].position,
                            c = m.vertices[m.indices[i + 2]].position;
            area += glm::length(glm::cross(b - a.position, c - a.position)) * 0.5f;
        }
        EXPECT_NEAR(area, 0.4f * 0.1f + 0.1f * 0.2f, 1e-6f);
    }
    // A rounded point shares its normal between the two sides that meet there.
    std::vector<engine::OutlinePoint> rounded = ell;
    rounded[1].crease = false;
    const engine::MeshData m = engine::Extrude(rounded, 0.05f);
    int bent = 0;
    for (const engine::Vertex& v : m.vertices)
        if (v.position.z == 0.4f && v.position.y == 0.0f && v.normal.x == 0.0f) {
            EXPECT_NEAR(v.normal.y, -std::sqrt(0.5f), 1e-5f);
            EXPECT_NEAR(v.normal.z, std::sqrt(0.5f), 1e-5f);
            ++bent;
        }
    EXPECT_EQ(bent, 4);
    // No area, too few points or no width: nothing.
    EXPECT_TRUE(engine::Extrude({{0, 0}, {1, 0}, {2, 0}}, 1).vertices.empty());
    EXPECT_TRUE(engine::Extrude({{0, 0}, {1, 0}}, 1).vertices.empty());
    EXPECT_TRUE(engine::Extrude(ell, 0).vertices.empty());
}

TEST(Mesh, AppendedPiecesKeepFacingOutEvenMirrored) {
    const engine::MeshData box = engine::BuildMesh(MeshShape::Box);
    engine::MeshData pair;
    ASSERT_TRUE(engine::AppendMesh(pair, box, glm::translate(glm::mat4(1.0f), {2, 0, 0})));
    ASSERT_TRUE(engine::AppendMesh(pair, box, glm::scale(glm::mat4(1.0f), {-1, 2, 1})));
    EXPECT_EQ(pair.vertices.size(), 2 * box.vertices.size());
    EXPECT_EQ(testsupport::TrianglesFacingWrong(pair), 0);
    EXPECT_EQ(testsupport::OpenEdges(pair), 0);
    EXPECT_EQ(pair.boundsMin, glm::vec3(-0.5f, -1, -0.5f));
    EXPECT_EQ(pair.boundsMax, glm::vec3(2.5f, 1, 0.5f));
    for (const engine::Vertex& v : pair.vertices)
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    // Past what 16-bit indices reach: refused, nothing added.
    engine::MeshData big;
    big.vertices.resize(65530);
    EXPECT_FALSE(engine::AppendMesh(big, box));
    EXPECT_EQ(big.vertices.size(), 65530u);
}

} // namespace
