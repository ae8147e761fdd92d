// Rendering at 1280x720 offscreen with the game's multisampling, each against the bare library
// doing the least the same job needs, in one run with interleaved repetitions (the ratios use the
// medians):
//   (a) a frame of a 200-object scene (sky, fog, light, glass, labels) against a bare GL ES
//       frame that draws the same meshes at the same places with the renderer's own programs
//       and the same light, fog, sky, sun and labels (the same coarse or full meshes, the same
//       objects left out of view, one instanced draw per mesh and material) (target 1.3x, wall
//       time);
//   (b) process start to the first shown frame of the game (`shardwick --exit-after-first-frame`,
//       the main menu's loading screen) against a bare program that starts SDL, opens the window
//       and GL ES context, clears and draws the same loading screen with the renderer's UI
//       program from a texture of the glyph atlas's kind (the rasteriser's first draw with a
//       program and its state is dear), and shows; both end there without tearing down, and
//       neither has a shader cache to start from.
// Draw calls and triangles per frame are reported beside the times.
#include "engine/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/internal/SceneRenderer.h"
#include "engine/render/internal/Shaders.h"
#include "engine/scene/SceneManager.h"
#include "game/GameClasses.h"

#include "Ratio.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
std::string g_self; // this program, for the bare first-frame run
std::string g_game; // the game binary

// ---- the bare baseline: SDL, a window, a GL ES 3.0 context, clear, show ----

struct BareWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // `samples` as the engine's window asks for them; without them when the context has none.
    bool Open(int samples) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        for (int tried : {samples, 0}) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, tried > 1 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, tried > 1 ? tried : 0);
            window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
            if (!window) return false;
            context = SDL_GL_CreateContext(window);
            if (context) break;
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        if (!context) return false;
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    void ClearAndShow() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    ~BareWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

GLuint Compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "bare shader: %s\n", log);
    }
    return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    return program;
}

// The game's first frame is the main menu's loading screen: a panel of one opaque colour over the
// whole screen (the menu's scene and its other layers are all under it), the title, the tagline
// and "LOADING..." each over its shadow, and the bar. All of it is quads of the renderer's UI
// program sampling the glyph atlas (one channel, 1024 texels a side, linear, clamped, one level):
// distance fields for the glyphs, its solid corner for the rectangles, blended in one draw. The
// bare frame draws the same quads the same way. Its glyphs are boxes of the size a bold glyph's
// field is drawn at with made-up fields in them; the game reads its fields from a cache file
// after its first start.
void DrawLoadingScreen() {
    constexpr int kAtlas = 1024;
    struct Vertex {
        float x, y, u, v;
        uint8_t colour[4];
        float mode;
    };
    std::vector<Vertex> vertices;
    std::vector<uint8_t> atlas(static_cast<size_t>(kAtlas) * kAtlas, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            atlas[static_cast<size_t>(y) * kAtlas + static_cast<size_t>(x)] = 255;
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    auto quad = [&](float x, float y, float w, float h, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c,
                    float mode) {
        const Vertex corner{0, 0, 0, 0, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, mode};
        const float xs[] = {x, x + w, x + w, x}, ys[] = {y, y, y + h, y + h};
        const float us[] = {uv0.x, uv1.x, uv1.x, uv0.x}, vs[] = {uv0.y, uv0.y, uv1.y, uv1.y};
        for (int i = 0; i < 4; ++i) {
            Vertex v = corner;
            v.x = xs[i];
            v.y = ys[i];
            v.u = us[i];
            v.v = vs[i];
            vertices.push_back(v);
        }
    };
    const glm::vec2 solid(1.0f / kAtlas);
    auto rect = [&](float x, float y, float w, float h, glm::vec4 c) {
        quad(x, y, w, h, solid, solid, c, 2.0f);
    };
    // A glyph's field at the atlas's 40-pixel em with 5 texels of spread, packed in rows.
    int penX = 5, penY = 0; // a texel clear of the solid corner
    std::map<char, std::pair<glm::vec2, glm::vec2>> fields;
    auto field = [&](char c) {
        constexpr int kW = 34, kH = 40;
        auto [it, fresh] = fields.try_emplace(c);
        if (!fresh) return it->second;
        if (penX + kW + 1 > kAtlas) {
            penX = 0;
            penY += kH + 1;
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const float d = glm::length(glm::vec2(x - kW / 2.0f, y - kH / 2.0f)) / (kH / 2.0f);
                atlas[static_cast<size_t>(penY + y) * kAtlas + static_cast<size_t>(penX + x)] =
                    static_cast<uint8_t>(glm::clamp(1.0f - d, 0.0f, 1.0f) * 255);
            }
        it->second = {glm::vec2(penX, penY) / float(kAtlas),
                      glm::vec2(penX + kW, penY + kH) / float(kAtlas)};
        penX += kW + 1;
        return it->second;
    };
    // A centred line of bold text at `size` pixels, its middle at (cx, cy).
    auto text = [&](const char* line, float size, float cx, float cy, glm::vec4 c) {
        const float k = size / 40.0f, advance = 0.7f * size;
        const float left = cx - advance * static_cast<float>(std::strlen(line)) / 2.0f;
        for (size_t i = 0; line[i]; ++i) {
            if (line[i] == ' ') continue;
            const auto [uv0, uv1] = field(line[i]);
            quad(left + advance * static_cast<float>(i) - 5 * k, cy - 20 * k, 34 * k, 40 * k, uv0,
                 uv1, c, 1.0f);
        }
    };
    const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    const glm::vec4 shadow(0, 0, 0, 0.55f), white(1, 1, 1, 1);
    rect(0, 0, kWidth, kHeight, {0.06f, 0.08f, 0.13f, 1});
    text("Shardwick", 120, cx + 2, cy - 117, shadow);
    text("Shardwick", 120, cx, cy - 120, {1, 0.84f, 0.3f, 1});
    text("Break the bottles. Spare the people.", 34, cx + 2, cy - 27, shadow);
    text("Break the bottles. Spare the people.", 34, cx, cy - 30, white);
    text("LOADING...", 30, cx + 2, cy + 103, shadow);
    text("LOADING...", 30, cx, cy + 100, white);
    rect(cx - 310, cy + 135, 620, 30, {0.2f, 0.23f, 0.3f, 1});
    rect(cx - 310, cy + 139, 2, 22, {1, 0.72f, 0.25f, 1});

    const GLuint program = Link(engine::shaders::kUiVertex, engine::shaders::kUiFragment);
    GLuint texture = 0, vao = 0, buffers[2] = {};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    std::vector<uint16_t> indices;
    for (size_t q = 0; q < vertices.size() / 4; ++q)
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(q * 4 + static_cast<size_t>(i)));
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(engine::shaders::kPosition);
    glVertexAttribPointer(engine::shaders::kPosition, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(engine::shaders::kUv);
    glVertexAttribPointer(engine::shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(engine::shaders::kColour);
    glVertexAttribPointer(engine::shaders::kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(engine::shaders::kMode);
    glVertexAttribPointer(engine::shaders::kMode, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uScreen"), kWidth, kHeight);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
}

// Ends the process at the first shown frame without tearing down, as the game's
// --exit-after-first-frame does.
int BareFirstFrame() {
    // The game's first frame is drawn with its window's multisampling: so is this one.
    auto* w = new BareWindow();
    if (!w->Open(engine::WindowSettings{}.samples)) return 1;
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawLoadingScreen();
    SDL_GL_SwapWindow(w->window);
    glFinish();
    std::fflush(nullptr);
    std::_Exit(0);
}

// ---- (a) one frame ----

constexpr int kObjects = 199;
const char* const kMeshNames[] = {"box", "sphere", "cylinder", "capsule", "bottle"};
// By name: the bottle is the game's, registered with its classes.
engine::MeshShape MeshOf(int kind) {
    game::RegisterGameClasses();
    return *engine::MeshShapeFromName(kMeshNames[kind]);
}
const glm::vec4 kColours[] = {{0.62f, 0.45f, 0.25f, 1},
                              {0.3f, 0.38f, 0.45f, 1},
                              {0.2f, 0.25f, 0.6f, 1},
                              {0.85f, 0.65f, 0.5f, 1},
                              {0.3f, 0.7f, 0.35f, 0.25f}};
constexpr bool kGlass[] = {false, false, false, false, true};

glm::vec3 PlaceOf(int i) {
    return {static_cast<float>(i % 20) * 1.6f - 15.0f, 0.6f,
            6.0f + static_cast<float>(i / 20) * 4.0f};
}

std::string RangeScene() {
    std::string objects;
    const char* const* meshes = kMeshNames;
    const char* materials[] = {
        R"({ "color": [0.62, 0.45, 0.25] })", R"({ "color": [0.3, 0.38, 0.45], "specular": 0.5 })",
        R"({ "color": [0.2, 0.25, 0.6] })", R"({ "color": [0.85, 0.65, 0.5] })",
        R"({ "shader": "transparent", "color": [0.3, 0.7, 0.35, 0.25] })"};
    for (int i = 0; i < kObjects; ++i) {
        const int kind = i % 5;
        const float x = PlaceOf(i).x;
        const float z = PlaceOf(i).z;
        char entry[512];
        std::snprintf(
            entry, sizeof entry,
            R"({ "name": "O%d", "transform": { "position": [%.2f, 0.6, %.2f], "rotation": [0, %d, 0] },
                         "components": [ { "type": "MeshRenderer", "mesh": "%s", "material": %s } ] },)",
            i, x, z, i * 17 % 360, meshes[kind], materials[kind]);
        objects += entry;
    }
    return R"({"scene": "Bench", "settings": { "fog_colour": [0.62, 0.71, 0.75, 1], "fog_start": 20, "fog_end": 90 },
      "objects": [ )" +
           objects + R"(
      { "name": "Ground", "transform": { "scale": [20, 1, 20] },
        "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": { "color": [0.74, 0.66, 0.5] } } ] },
      { "name": "Main Camera", "transform": { "position": [0, 2, -2], "rotation": [10, 0, 0] },
        "components": [ { "type": "Camera" }, { "type": "Skybox", "material": { "shader": "sky" } } ] },
      { "name": "Sun", "transform": { "rotation": [40, 35, 0] }, "components": [ { "type": "Light" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Level", "components": [
          { "type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
            "anchored_position": [30, -24], "size_delta": [400, 60] },
          { "type": "Text", "text": "Level 3", "font_size": 44, "color": [1, 1, 1, 1], "bold": true } ] },
        { "name": "Timer", "components": [
          { "type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
            "anchored_position": [-30, -24], "size_delta": [300, 60] },
          { "type": "Text", "text": "00:42", "font_size": 44, "alignment": "upper_right" } ] },
        { "name": "Fire", "components": [
          { "type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
            "anchored_position": [-40, 40], "size_delta": [220, 110] },
          { "type": "Image", "color": [0.85, 0.18, 0.12, 0.92] } ] } ] } ] })";
}

// The bare scene frame: the bench scene's shapes drawn with the renderer's own programs (lit,
// shiny and glass surfaces with their light and fog, the sky dome and the sun, the labels' glyphs
// and the button's picture), with the same multisampling. Each mesh is the engine's own
// geometry, coarse where the renderer draws it coarse; objects out of view are left out as the
// renderer leaves them out, and each mesh and material is one instanced draw.
struct BareScene {
    struct Group {
        GLuint vao = 0, instances = 0;
        GLsizei indexCount = 0, count = 0;
        glm::vec4 colour{1.0f};
        int mode = engine::shaders::kLit;
    };
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProj, uvTransform, camera, toLight, lightColor, ambient, fog, color, emission,
            fogColor, specular, shininess, skyTop, skyHorizon, skyBottom, transmission;
    };
    std::vector<Group> groups;
    std::map<int, MeshProgram> programs;
    GLuint sky = 0, skyVao = 0, sun = 0, emptyVao = 0, ui = 0, uiVao = 0, uiBuffer = 0;
    GLuint glyphs = 0, white = 0;
    GLsizei skyIndices = 0, uiGlyphVertices = 0, uiImageVertices = 0;
    glm::mat4 viewProjection{1.0f}, viewRotProj{1.0f};
    glm::vec3 eye{0, 2, -2};
    int triangles = 0, draws = 0;

    static bool InView(const glm::mat4& m, const glm::vec3& c, float r) {
        const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]),
            row1(m[0][1], m[1][1], m[2][1], m[3][1]), row2(m[0][2], m[1][2], m[2][2], m[3][2]),
            row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const glm::vec4 planes[] = {row3 + row0, row3 - row0, row3 + row1,
                                    row3 - row1, row3 + row2, row3 - row2};
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r * glm::length(glm::vec3(p))) return false;
        return true;
    }

    MeshProgram& ProgramFor(int mode) {
        MeshProgram& p = programs[mode];
        if (p.id) return p;
        p.id = Link(engine::shaders::MeshVertex(mode, false),
                    engine::shaders::MeshFragment(mode, false));
        auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.viewProj = at("uViewProj");
        p.uvTransform = at("uUvTransform");
        p.camera = at("uCamera");
        p.toLight = at("uToLight");
        p.lightColor = at("uLightColor");
        p.ambient = at("uAmbient");
        p.fog = at("uFog");
        p.color = at("uColor");
        p.emission = at("uEmission");
        p.fogColor = at("uFogColor");
        p.specular = at("uSpecular");
        p.shininess = at("uShininess");
        p.skyTop = at("uSkyTop");
        p.skyHorizon = at("uSkyHorizon");
        p.skyBottom = at("uSkyBottom");
        p.transmission = at("uTransmission");
        return p;
    }

    void BuildSky() {
        sky = Link(engine::shaders::kSkyVertex, engine::shaders::kSkyFragment);
        sun = Link(engine::shaders::kSunVertex, engine::shaders::kSunFragment);
        // The renderer's dome.
        const engine::SkyDome dome = engine::BuildSkyDome();
        const std::vector<glm::vec3>& points = dome.points;
        const std::vector<uint16_t>& indices = dome.indices;
        glGenVertexArrays(1, &skyVao);
        glBindVertexArray(skyVao);
        GLuint buffers[2] = {};
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec3)),
                     points.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
        skyIndices = static_cast<GLsizei>(indices.size());
        glGenVertexArrays(1, &emptyVao);
    }

    // The labels' glyphs ("Level 3", "00:42" at 44 pixels) and the button's picture, as quads
    // of the UI program in one buffer: a distance-field texture for the glyphs, white for the
    // picture.
    void BuildUi() {
        ui = Link(engine::shaders::kUiVertex, engine::shaders::kUiFragment);
        struct UiVertex {
            glm::vec2 position, uv;
            glm::vec4 colour;
            float mode;
        };
        std::vector<UiVertex> vertices;
        auto quad = [&](glm::vec2 at, glm::vec2 size, glm::vec4 colour, float mode) {
            const glm::vec2 c[] = {at,        at + glm::vec2(size.x, 0), at + size, at,
                                   at + size, at + glm::vec2(0, size.y)};
            const glm::vec2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
            for (int i = 0; i < 6; ++i)
                vertices.push_back({c[i], uv[i], colour, mode});
        };
        for (int i = 0; i < 7; ++i) // "Level 3", upper left
            quad({30.0f + 24.0f * i, 24.0f}, {26, 44}, {1, 1, 1, 1}, 1.0f);
        for (int i = 0; i < 5; ++i) // "00:42", upper right
            quad({kWidth - 30.0f - 24.0f * (5 - i), 24.0f}, {26, 44}, {1, 1, 1, 1}, 1.0f);
        uiGlyphVertices = static_cast<GLsizei>(vertices.size());
        quad({kWidth - 260.0f, kHeight - 150.0f}, {220, 110}, {0.85f, 0.18f, 0.12f, 0.92f}, 0.0f);
        uiImageVertices = static_cast<GLsizei>(vertices.size()) - uiGlyphVertices;
        glGenVertexArrays(1, &uiVao);
        glBindVertexArray(uiVao);
        glGenBuffers(1, &uiBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(engine::shaders::kUv);
        glVertexAttribPointer(engine::shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(engine::shaders::kColour);
        glVertexAttribPointer(engine::shaders::kColour, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, colour)));
        glEnableVertexAttribArray(engine::shaders::kMode);
        glVertexAttribPointer(engine::shaders::kMode, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, mode)));
        // A round glyph's distance field, and the white picture.
        std::vector<uint8_t> field(64 * 64 * 4, 255);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float d = glm::length(glm::vec2(x - 31.5f, y - 31.5f)) / 32.0f;
                field[(y * 64 + x) * 4 + 3] =
                    static_cast<uint8_t>(glm::clamp(1.0f - d, 0.0f, 1.0f) * 255);
            }
        glGenTextures(1, &glyphs);
        glBindTexture(GL_TEXTURE_2D, glyphs);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, field.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    void Build() {
        BuildSky();
        BuildUi();
        // The bench scene's camera: at (0, 2, -2), pitched down 10 degrees, 60 degrees high.
        const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), eye) *
                                        glm::mat4_cast(engine::Transform::FromEuler({10, 0, 0}));
        const glm::mat4 view =
            glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
        const glm::mat4 projection =
            glm::perspective(glm::radians(60.0f), float(kWidth) / float(kHeight), 0.1f, 1000.0f);
        viewProjection = projection * view;
        viewRotProj = projection * glm::mat4(glm::mat3(view));
        const float pixelsPerUnit = projection[1][1] * static_cast<float>(kHeight) * 0.5f;

        // (shape, detail, kind) -> the models drawn with it.
        std::map<std::tuple<int, int, int>, std::vector<glm::mat4>> batches;
        std::map<std::pair<int, int>, engine::MeshData> meshes;
        auto meshOf = [&](engine::MeshShape shape, engine::MeshDetail detail) -> engine::MeshData& {
            auto key = std::make_pair(static_cast<int>(shape), static_cast<int>(detail));
            auto it = meshes.find(key);
            if (it == meshes.end())
                it = meshes.emplace(key, engine::BuildMesh(shape, detail)).first;
            return it->second;
        };
        auto add = [&](engine::MeshShape shape, int kind, const glm::mat4& model) {
            const engine::MeshData& full = meshOf(shape, engine::MeshDetail::Full);
            const glm::vec3 centre = glm::vec3(model * glm::vec4(full.boundsCentre(), 1.0f));
            const float radius = full.boundsRadius() * std::max({glm::length(glm::vec3(model[0])),
                                                                 glm::length(glm::vec3(model[1])),
                                                                 glm::length(glm::vec3(model[2]))});
            if (!InView(viewProjection, centre, radius)) return;
            const float distance = glm::length(centre - eye);
            const bool low = 2.0f * radius * pixelsPerUnit < 48.0f * std::max(distance, 1e-3f);
            batches[{static_cast<int>(shape), low ? 1 : 0, kind}].push_back(model);
        };
        for (int i = 0; i < kObjects; ++i) {
            const glm::mat4 model = glm::translate(glm::mat4(1.0f), PlaceOf(i)) *
                                    glm::mat4_cast(engine::Transform::FromEuler(
                                        {0, static_cast<float>(i * 17 % 360), 0}));
            add(MeshOf(i % 5), i % 5, model);
        }
        add(engine::MeshShape::Plane, 5, glm::scale(glm::mat4(1.0f), glm::vec3(20, 1, 20)));

        for (auto& [key, models] : batches) {
            const auto [shape, detail, kind] = key;
            const engine::MeshData& data =
                meshOf(static_cast<engine::MeshShape>(shape),
                       detail ? engine::MeshDetail::Low : engine::MeshDetail::Full);
            Group g;
            g.colour = kind < 5 ? kColours[kind] : glm::vec4(0.74f, 0.66f, 0.5f, 1.0f);
            g.mode = kind < 5 && kGlass[kind] ? engine::shaders::kGlass
                     : kind == 1              ? engine::shaders::kShiny
                                              : engine::shaders::kLit;
            ProgramFor(g.mode);
            g.indexCount = static_cast<GLsizei>(data.indices.size());
            g.count = static_cast<GLsizei>(models.size());
            glGenVertexArrays(1, &g.vao);
            glBindVertexArray(g.vao);
            GLuint vertices = 0, indices = 0;
            glGenBuffers(1, &vertices);
            glBindBuffer(GL_ARRAY_BUFFER, vertices);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.vertices.size() * sizeof(engine::Vertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            const auto stride = static_cast<GLsizei>(sizeof(engine::Vertex));
            glEnableVertexAttribArray(engine::shaders::kPosition);
            glVertexAttribPointer(engine::shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                                  nullptr);
            glEnableVertexAttribArray(engine::shaders::kNormal);
            glVertexAttribPointer(engine::shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(engine::Vertex, normal)));
            glEnableVertexAttribArray(engine::shaders::kUv);
            glVertexAttribPointer(engine::shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(engine::Vertex, uv)));
            glGenBuffers(1, &indices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            // Per instance: the model's four columns, then 1 / scale^2 per axis for the normals.
            std::vector<glm::vec4> instances;
            for (const glm::mat4& m : models) {
                for (int c = 0; c < 4; ++c)
                    instances.push_back(m[c]);
                glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                glm::length(glm::vec3(m[2])));
                instances.push_back(glm::vec4(1.0f / (scale * scale), 0.0f));
            }
            glGenBuffers(1, &g.instances);
            glBindBuffer(GL_ARRAY_BUFFER, g.instances);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(instances.size() * sizeof(glm::vec4)),
                         instances.data(), GL_STATIC_DRAW);
            for (unsigned c = 0; c < 5; ++c) {
                glEnableVertexAttribArray(engine::shaders::kModel0 + c);
                glVertexAttribPointer(engine::shaders::kModel0 + c, c < 4 ? 4 : 3, GL_FLOAT,
                                      GL_FALSE, 5 * sizeof(glm::vec4),
                                      reinterpret_cast<void*>(sizeof(glm::vec4) * c));
                glVertexAttribDivisor(engine::shaders::kModel0 + c, 1);
            }
            triangles += g.indexCount / 3 * g.count;
            groups.push_back(g);
        }
        std::stable_partition(groups.begin(), groups.end(),
                              [](const Group& g) { return g.mode != engine::shaders::kGlass; });
        glBindVertexArray(0);
    }

    void Draw() {
        const glm::vec3 fogColour(0.62f, 0.71f, 0.75f), top(0.25f, 0.45f, 0.8f),
            horizon(0.7f, 0.8f, 0.9f), bottom(0.45f, 0.42f, 0.4f);
        const glm::vec3 toLight = engine::Transform::FromEuler({40, 35, 0}) * glm::vec3(0, 0, -1);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(fogColour.r, fogColour.g, fogColour.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        draws = 0;
        int current = -1;
        for (const Group& g : groups) {
            const MeshProgram& p = programs[g.mode];
            if (g.mode != current) {
                current = g.mode;
                glUseProgram(p.id);
                glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
                glUniform3fv(p.camera, 1, glm::value_ptr(eye));
                glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
                glUniform3f(p.lightColor, 1.0f, 0.96f, 0.9f);
                glUniform3f(p.ambient, 0.35f, 0.35f, 0.38f);
                glUniform3fv(p.skyTop, 1, glm::value_ptr(top));
                glUniform3fv(p.skyHorizon, 1, glm::value_ptr(horizon));
                glUniform3fv(p.skyBottom, 1, glm::value_ptr(bottom));
                glUniform3fv(p.fogColor, 1, glm::value_ptr(fogColour));
                glUniform3f(p.fog, 20.0f, 1.0f / 70.0f, 1.0f);
                glUniform4f(p.uvTransform, 0, 0, 1, 1);
                if (g.mode == engine::shaders::kGlass) {
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                }
            }
            glUniform4fv(p.color, 1, glm::value_ptr(g.colour));
            glUniform3f(p.emission, 0, 0, 0);
            glUniform1f(p.specular, g.mode == engine::shaders::kLit ? 0.0f : 0.5f);
            glUniform1f(p.shininess, 32.0f);
            if (g.mode == engine::shaders::kGlass) {
                const glm::vec3 through = glm::vec3(g.colour) * (1.0f - g.colour.a);
                glBlendColor(through.r, through.g, through.b, 1.0f);
                glBlendFunc(GL_ONE, GL_CONSTANT_COLOR);
                glUniform3fv(p.transmission, 1, glm::value_ptr(through));
            }
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    g.count);
            ++draws;
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        // The sky behind everything, then the sun on it.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(sky);
        glUniformMatrix4fv(glGetUniformLocation(sky, "uViewRotProj"), 1, GL_FALSE,
                           glm::value_ptr(viewRotProj));
        glUniform3fv(glGetUniformLocation(sky, "uSkyTop"), 1, glm::value_ptr(top));
        glUniform3fv(glGetUniformLocation(sky, "uSkyHorizon"), 1, glm::value_ptr(horizon));
        glUniform3fv(glGetUniformLocation(sky, "uSkyBottom"), 1, glm::value_ptr(bottom));
        glUniform3fv(glGetUniformLocation(sky, "uFogColor"), 1, glm::value_ptr(fogColour));
        glUniform1f(glGetUniformLocation(sky, "uFogOn"), 1.0f);
        glBindVertexArray(skyVao);
        glDrawElements(GL_TRIANGLES, skyIndices, GL_UNSIGNED_SHORT, nullptr);
        glUseProgram(sun);
        glUniformMatrix4fv(glGetUniformLocation(sun, "uViewRotProj"), 1, GL_FALSE,
                           glm::value_ptr(viewRotProj));
        glUniform3fv(glGetUniformLocation(sun, "uSunDirection"), 1, glm::value_ptr(toLight));
        glUniform3f(glGetUniformLocation(sun, "uSunColor"), 1.0f, 0.95f, 0.85f);
        glUniform1f(glGetUniformLocation(sun, "uFogOn"), 1.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        draws += 2;
        // The labels and the button on top.
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui);
        glUniform2f(glGetUniformLocation(ui, "uScreen"), kWidth, kHeight);
        glUniform1i(glGetUniformLocation(ui, "uTexture"), 0);
        glBindVertexArray(uiVao);
        glBindTexture(GL_TEXTURE_2D, glyphs);
        glDrawArrays(GL_TRIANGLES, 0, uiGlyphVertices);
        glBindTexture(GL_TEXTURE_2D, white);
        glDrawArrays(GL_TRIANGLES, uiGlyphVertices, uiImageVertices);
        draws += 2;
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }
};

void BM_BareSceneFrame(benchmark::State& state) {
    BareWindow w;
    if (!w.Open(engine::WindowSettings{}.samples)) {
        state.SkipWithError("no GL ES 3.0 context");
        return;
    }
    BareScene scene;
    scene.Build();
    scene.Draw();
    SDL_GL_SwapWindow(w.window);
    glFinish();
    for (auto _ : state) {
        scene.Draw();
        SDL_GL_SwapWindow(w.window);
        glFinish();
    }
    state.counters["draw_calls"] = scene.draws;
    state.counters["triangles"] = scene.triangles;
}

void BM_SceneFrame(benchmark::State& state) {
    game::RegisterGameClasses();
    engine::Engine engine;
    engine::SystemOptions options;
    options.headless = true;
    engine::InstallSystems(engine, options);
    options.headless = false;
    auto& renderer = static_cast<engine::RenderSystem&>(engine.AddSystem(
        std::make_unique<engine::RenderSystem>(options.windowWidth, options.windowHeight)));
    engine::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.offscreen = true;
    // The game's samples, as the bare scene's context has them.
    if (!renderer.Open(settings)) {
        state.SkipWithError(("no GL ES 3.0 context: " + renderer.error()).c_str());
        return;
    }
    if (!engine.scenes().LoadText("Bench", RangeScene())) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    engine.Frame(1.0f / 60.0f); // first use: shaders and glyphs are made here
    glFinish();
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        glFinish();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["objects"] = renderer.stats().objects;
}

// ---- (b) start to first frame ----

double Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

void BM_BareFirstFrame(benchmark::State& state) {
    for (auto _ : state)
        if (Spawn({g_self, "--bare-first-frame"}) < 0)
            state.SkipWithError("the bare program failed");
}

void BM_GameFirstFrame(benchmark::State& state) {
    if (!std::filesystem::exists(g_game)) {
        state.SkipWithError(("no game binary at " + g_game).c_str());
        return;
    }
    const std::string prefs =
        (std::filesystem::temp_directory_path() / "shardwick-bench-prefs.json").string();
    for (auto _ : state)
        if (Spawn({g_game, "--exit-after-first-frame", "--prefs", prefs, "--window", "1280x720"}) <
            0)
            state.SkipWithError("the game failed to start");
    std::filesystem::remove(prefs);
}

// Frames are timed on the wall clock and, since Mesa rasterises on worker threads, also by the
// CPU time of the whole process: the work done, which a busy machine does not inflate.
BENCHMARK(BM_BareSceneFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFirstFrame)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstFrame)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::UseAssetFolder();
    if (argc > 1 && std::strcmp(argv[1], "--bare-first-frame") == 0) return BareFirstFrame();
    // Draw offscreen (real GL ES through Mesa) whether or not there is a display, and keep the
    // game's sound silent: both sides measure the same work.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Start-up is timed as a player's first start: no shader cache on either side.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    const char* game = std::getenv("SHARDWICK_BIN");
    g_game =
        game ? game
             : (std::filesystem::path(g_self).parent_path().parent_path() / "shardwick").string();

    bench::InitializeInterleaved(argc, argv, 7);
    bench::RatioReporter wall(benchmark::ConsoleReporter::OO_Tabular,
                              bench::RatioReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&wall);
    const std::string scene = "BM_SceneFrame", bare = "BM_BareSceneFrame";
    bench::PrintRatio(wall,
                      {"frame of the 200-object scene / bare GL ES with the same programs (wall)",
                       scene, bare, 1.3});
    // The rasteriser's worker threads share the machine with everything else running: the CPU
    // time of the whole process is the work done, beside the wall time the target is set in.
    if (wall.CpuTime(scene) > 0 && wall.CpuTime(bare) > 0)
        std::printf(
            "ratio frame of the 200-object scene / bare GL ES, process CPU (reference): %.3f\n",
            wall.CpuTime(scene) / wall.CpuTime(bare));
    bench::PrintRatio(wall,
                      {"start to first frame / bare SDL + GL ES with the same programs (wall)",
                       "BM_GameFirstFrame", "BM_BareFirstFrame", 1.5});
    std::printf("per frame: the scene %.0f draws, %.0f triangles; the bare frame %.0f draws, %.0f "
                "triangles\n",
                wall.Counter(scene, "draw_calls"), wall.Counter(scene, "triangles"),
                wall.Counter(bare, "draw_calls"), wall.Counter(bare, "triangles"));
    benchmark::Shutdown();
    return 0;
}
