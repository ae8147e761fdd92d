// Shaders: the renderer's GLSL ES 3.00 programs, the same text on desktop, offscreen and phones.
//   mesh  lit (matte or shiny), unlit, glass and sprite surfaces, one program each,
//         instanced (one draw per shape and material)
//   sky   gradient sky dome coloured per vertex, and the sun (disc and glow) on it, drawn
//         behind everything
//   ui    canvases, sprites, text (signed distance field glyphs) and the overlay, batched
// Internal to the renderer.
#pragma once

#include <string>

namespace engine::shaders {

// Vertex attribute slots shared by the programs and the vertex layouts.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kModel0 = 3, // four columns of the model matrix, one per instance
    kNormalScale = 7,
    kColour = 8,
    kMode = 9,
};

// The mesh program's modes (each its own program).
enum MeshMode : int { kLit = 0, kUnlit = 1, kGlass = 2, kSprite = 3, kShiny = 4 };
inline constexpr int kMeshModeCount = 5;

// The mesh program's two stages for one MeshMode, with a picture or plain-coloured (sprites
// always have their picture).
std::string MeshVertex(int mode, bool textured = true);
std::string MeshFragment(int mode, bool textured = true);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace engine::shaders
