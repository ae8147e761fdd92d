// The primitive shapes: sizes as documented, closed surfaces whose triangles face the way their
// normals say (culling keeps the outside), and texture coordinates that run left to right and
// bottom to top as seen from outside.
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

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
    {MeshShape::Bottle, {-0.14f, -0.5f, -0.14f}, {0.14f, 0.484f, 0.14f}, false},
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
            int facingWrong = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size());
                const engine::Vertex& a = m.vertices[m.indices[i]];
                const engine::Vertex& b = m.vertices[m.indices[i + 1]];
                const engine::Vertex& d = m.vertices[m.indices[i + 2]];
                const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
                if (glm::length(face) < 1e-7f) continue; // a sliver at a pole
                if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++facingWrong;
            }
            EXPECT_EQ(facingWrong, 0);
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

TEST(Mesh, BottleIsRoundWithANarrowNeckAndALip) {
    const engine::MeshData m = engine::BuildMesh(MeshShape::Bottle);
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
