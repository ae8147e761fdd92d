// SceneRenderer: the 3D part of a frame, seen from the main camera. Opaque surfaces first, grouped
// by shape and material into one instanced draw each; then the sky behind them (only where
// nothing was drawn); then glass and sprites, back to front. Objects outside the view are skipped.
// Internal to the renderer.
// Depends on: Gl, Shaders, Mesh, MeshRenderer, Camera, RenderSettings, SpriteRenderer,
// TextureCache.
#pragma once

#include "engine/render/FrameStats.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/Gl.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Camera;
class TextureCache;

// Where the camera is and how it projects, for the frame being drawn.
// The sky's dome: unit-sphere points in rings by elevation, close together round the horizon, and
// the triangles between neighbouring rings (drawn from inside).
struct SkyDome {
    std::vector<glm::vec3> points;
    std::vector<uint16_t> indices;
};
SkyDome BuildSkyDome();

struct View {
    glm::mat4 view{1.0f}; // world to GL eye space (z flipped: the engine's +z is forward)
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    int width = 1;
    int height = 1;
};

// The view of a camera on a screen of width x height pixels.
View MakeView(const Camera& camera, int width, int height);

class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Makes the buffers every frame uses; the programs follow as they are first drawn with.
    void Init();
    // Clears the screen and draws the scene from `camera` (null: only the clear, in black).
    // With `hidden`, a layer over the whole screen hides the scene: only the clear is drawn, and
    // the scene is left out or prepared (gl::Hidden).
    void Draw(const Camera* camera, int width, int height, FrameStats& stats,
              std::optional<gl::Hidden> hidden = std::nullopt);

private:
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    struct Instance {
        glm::vec4 model[4];
        glm::vec4 normalScale;
    };
    struct Item {
        const MaterialData* material;
        MeshShape mesh;
        MeshDetail detail;
        int mode;      // shaders::MeshMode or the sprite mode
        bool mirrored; // negative scale: the winding flips
        GLuint texture;
        bool textured; // a picture of its own (false: the white texture, left unsampled)
        glm::vec4 colour;
        glm::vec4 uvTransform;
        float distance; // from the camera, for sorting glass and sprites
        Instance instance;
    };
    struct Frame; // per-frame uniforms

    GpuMesh& Mesh(MeshShape shape, MeshDetail detail);
    void Collect(const View& view, FrameStats& stats);
    void DrawSky(const Camera& camera, const View& view, FrameStats& stats);
    void DrawItems(std::vector<Item>& items, size_t firstInstance, bool transparent,
                   const Camera& camera, const View& view, FrameStats& stats);
    struct MeshUniforms {
        GLint viewProj, uvTransform, color, texture, emission, specular, shininess, camera, toLight,
            lightColor, ambient, skyTop, skyHorizon, skyBottom, fogColor, fog, transmission;
    };
    struct MeshProgram {
        gl::Program program;
        MeshUniforms u{};
        bool tried = false;
        bool located = false;
        int64_t frame = -1; // the frame whose camera, light and fog it was last given
    };
    // The program of a mode, built on first use and given this frame's uniforms; null when the
    // driver refused it.
    MeshProgram* UseMode(int mode, bool textured, const Camera& camera, const View& view);
    void ApplyFrameUniforms(const MeshUniforms& u, const Camera& camera, const View& view);
    void SetMaterial(const MeshUniforms& u, const Item& item);

    TextureCache& textures_;
    std::array<MeshProgram, 10> meshPrograms_; // by shaders::MeshMode (5 of them), then plain ones
    bool BuildSky();
    gl::Program skyProgram_;
    gl::Program sunProgram_;
    bool skyTried_ = false;
    GLuint skyVao_ = 0, skyVertices_ = 0, skyIndices_ = 0;
    GLsizei skyIndexCount_ = 0;
    int64_t frame_ = 0;
    std::vector<GpuMesh> meshes_; // full and low detail of each shape, grown as shapes are drawn
    std::vector<bool> meshBuilt_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint emptyVao_ = 0; // the sky draws from gl_VertexID alone
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<Instance> instances_;
    MaterialData defaultMaterial_;

    struct SkyUniforms {
        GLint viewRotProj, skyTop, skyHorizon, skyBottom, fogColor, fogOn;
    } su_{};
    struct SunUniforms {
        GLint viewRotProj, sunDirection, sunColor, fogOn;
    } sun_{};
};

} // namespace engine
