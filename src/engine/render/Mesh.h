// Mesh: the primitive shapes scene objects are built from, made in code. Sizes (before the
// object's scale), all centred on the object's origin:
//   box       1 x 1 x 1 cube
//   sphere    diameter 1
//   cylinder  diameter 1, height 2 (y from -1 to 1), capped
//   capsule   diameter 1, height 2 including the round ends
//   plane     10 x 10 on the x-z plane, facing up (+y)
//   quad      1 x 1 on the x-y plane, facing the way -z points (towards a camera behind it)
//   bottle    height 1 (y from -0.5 to 0.5), body diameter 0.28: body, shoulder, neck and lip,
//             lathed from a profile, with an indented base
// Triangles wind so that the cross product of their edges points out of the surface; texture
// coordinates run 0..1 over each face (around the body for round shapes).
// Depends on: GLM.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane, Quad, Bottle };
inline constexpr int kMeshShapeCount = 7;

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices; // triangles
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    glm::vec3 boundsCentre() const { return (boundsMin + boundsMax) * 0.5f; }
    float boundsRadius() const { return glm::length(boundsMax - boundsMin) * 0.5f; }
};

// The shape's name as scene files write it ("box", "sphere", ...), and back.
std::optional<MeshShape> MeshShapeFromName(std::string_view name);
const char* MeshShapeName(MeshShape shape);

// Round shapes have a coarse version for when they are small on the screen; flat ones are the
// same at both.
enum class MeshDetail { Full, Low };

// Builds the shape (the same data each call; the renderer builds each one once).
MeshData BuildMesh(MeshShape shape, MeshDetail detail = MeshDetail::Full);

// One point of a lathe profile: radius and height; `crease` makes a sharp edge there.
struct LathePoint {
    float radius;
    float y;
    bool crease = false;
};
// Turns a profile (from the bottom up) around the y axis. The first and last points with a
// radius above 0 are closed with flat caps when `capEnds`.
MeshData Lathe(const std::vector<LathePoint>& profile, int segments, bool capEnds);

} // namespace engine
