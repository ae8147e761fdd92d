// Checks of a shape's surface that hold for every solid the renderer draws.
#pragma once

#include "engine/render/Mesh.h"

namespace testsupport {

// Triangles whose winding disagrees with their vertices' normals: back-face culling would drop
// their outside.
int TrianglesFacingWrong(const engine::MeshData& m);
// Edges of the surface (by position, so seams and creases join) that no triangle on the other
// side shares the opposite way: 0 for a closed solid (or several of them).
int OpenEdges(const engine::MeshData& m);

} // namespace testsupport
