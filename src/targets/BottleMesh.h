// The bottle's shape, registered as the mesh "bottle": height 1 (y from -0.5 to 0.5), body
// diameter 0.28, lathed from a profile (indented base, rounded heel, straight body, a shoulder
// easing into the neck, a rolled lip).
// Depends on: engine render (Mesh).
#pragma once

#include "engine/render/Mesh.h"

namespace game {

engine::MeshData BuildBottleMesh(engine::MeshDetail detail);
// Registers "bottle" with the renderer's shapes.
void RegisterTargetMeshes();

} // namespace game
