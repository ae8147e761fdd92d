// Mesh: the primitive shapes scene objects are built from, made in code. Sizes (before the
// object's scale), all centred on the object's origin:
//   box       1 x 1 x 1 cube
//   sphere    diameter 1
//   cylinder  diameter 1, height 2 (y from -1 to 1), capped
//   capsule   diameter 1, height 2 including the round ends
//   plane     10 x 10 on the x-z plane, facing up (+y)
//   quad      1 x 1 on the x-y plane, facing the way -z points (towards a camera behind it)
// A game adds shapes of its own by name (RegisterMeshShape): scene files name them as they name
// the primitives, and the renderer builds and draws them the same way. Lathe and Extrude build
// round and flat-sided shapes from a profile.
// Triangles wind so that the cross product of their edges points out of the surface; texture
// coordinates run 0..1 over each face (around the body for round shapes).
// Depends on: GLM.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A shape by number: the engine's primitives first, then the registered shapes in the order they
// were registered (their numbers are whatever RegisterMeshShape returned).
enum class MeshShape : uint16_t { Box, Sphere, Cylinder, Capsule, Plane, Quad };
inline constexpr int kPrimitiveShapeCount = 6;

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

// Round shapes have a coarse version for when they are small on the screen; flat ones are the
// same at both.
enum class MeshDetail { Full, Low };

// Makes a shape's data; called with the same detail it returns the same data.
using MeshBuilder = std::function<MeshData(MeshDetail)>;

// Adds a named shape and returns its number. Registering a name again replaces its builder and
// keeps its number; do it before anything is drawn (the renderer builds each shape once). Throws
// std::invalid_argument for an empty name, a primitive's name, or an empty builder.
MeshShape RegisterMeshShape(std::string name, MeshBuilder builder);

// The shape's name as scene files write it ("box", "sphere", ..., then the registered ones), and
// back. A number that names no shape has the name "".
std::optional<MeshShape> MeshShapeFromName(std::string_view name);
std::string MeshShapeName(MeshShape shape);
// Every shape's name, the primitives first, then the registered ones in their order.
std::vector<std::string> MeshShapeNames();
// The number of shapes, primitives and registered ones: every shape's number is below it.
size_t MeshShapeCount();

// Builds the shape (the same data each call; the renderer builds each one once). A number that
// names no shape builds nothing (no vertices).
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

// A flat-sided solid: the outline (a simple polygon in the z-y plane, z forward and y up, either
// winding, no three points in a row needed) as two faces `width` apart on the x axis (centred on
// x = 0), joined by a band of side faces. Each outline point with `crease` false shares its
// side normal with its neighbours (a rounded edge); texture coordinates on the faces are the
// outline's, scaled to 0..1 over its bounds. An outline of fewer than three points, or of no
// area, builds nothing.
struct OutlinePoint {
    float z;
    float y;
    bool crease = true;
};
MeshData Extrude(const std::vector<OutlinePoint>& outline, float width);

// Adds `part` to `into`, placed by `transform` (for shapes made of several pieces; a transform
// that mirrors keeps the triangles facing out). False, with `into` unchanged, when the result
// would pass the 65536 vertices a mesh can index.
bool AppendMesh(MeshData& into, const MeshData& part, const glm::mat4& transform = glm::mat4(1.0f));
// Sets the bounds from the vertices.
void ComputeBounds(MeshData& m);

} // namespace engine
