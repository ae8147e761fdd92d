// Rendering at 1280x720 offscreen, each against the bare library doing the least the same job
// needs, in one run with interleaved repetitions (the ratios use the medians):
//   (a) a frame of a 200-object scene (sky, fog, light, glass, labels) against a bare GL ES
//       frame that draws the same meshes at the same places (the same coarse or full meshes, the
//       same objects left out of view, one instanced draw per mesh and colour) with a
//       constant-colour shader, behind a sky quad (target 1.5x, wall time);
//   (b) process start to the first shown frame of the game (`shardwick --exit-after-first-frame`,
//       the main menu) against a bare program that starts SDL, opens the window and GL ES
//       context, compiles the renderer's shader programs and draws a triangle with each (the
//       rasteriser's first draw with a program is dear), clears and shows; both end there
//       without tearing down.
// Draw calls and triangles per frame are reported beside the times.
#include "engine/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"
#include "engine/scene/SceneManager.h"
#include "game/GameClasses.h"

#include "Ratio.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The renderer's programs, each compiled, linked and used for one small draw.
void CompileAndFirstDrawPrograms() {
    std::vector<std::pair<std::string, std::string>> sources;
    // As the game's first frame (the main menu) builds them: the lit program the renderer tries
    // first, shiny surfaces with and without a picture, plain glass, the sky, the sun, the UI.
    const std::pair<int, bool> meshPrograms[] = {{engine::shaders::kLit, true},
                                                 {engine::shaders::kShiny, false},
                                                 {engine::shaders::kShiny, true},
                                                 {engine::shaders::kGlass, false}};
    for (const auto& [mode, textured] : meshPrograms)
        sources.emplace_back(engine::shaders::MeshVertex(mode, textured),
                             engine::shaders::MeshFragment(mode, textured));
    sources.emplace_back(engine::shaders::kSkyVertex, engine::shaders::kSkyFragment);
    sources.emplace_back(engine::shaders::kSunVertex, engine::shaders::kSunFragment);
    sources.emplace_back(engine::shaders::kUiVertex, engine::shaders::kUiFragment);
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float triangle[] = {-0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f};
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttrib4f(engine::shaders::kModel0, 1, 0, 0, 0);
    glVertexAttrib4f(engine::shaders::kModel0 + 1, 0, 1, 0, 0);
    glVertexAttrib4f(engine::shaders::kModel0 + 2, 0, 0, 1, 0);
    glVertexAttrib4f(engine::shaders::kModel0 + 3, 0, 0, 0, 1);
    glViewport(0, 0, kWidth, kHeight);
    for (const auto& [vertex, fragment] : sources) {
        glUseProgram(Link(vertex, fragment));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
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
    CompileAndFirstDrawPrograms();
    SDL_GL_SwapWindow(w->window);
    glFinish();
    std::fflush(nullptr);
    std::_Exit(0);
}

// ---- (a) one frame ----

constexpr int kObjects = 199;
const char* const kMeshNames[] = {"box", "sphere", "cylinder", "capsule", "bottle"};
const engine::MeshShape kMeshes[] = {engine::MeshShape::Box, engine::MeshShape::Sphere,
                                     engine::MeshShape::Cylinder, engine::MeshShape::Capsule,
                                     engine::MeshShape::Bottle};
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

// The bare scene frame: the bench scene's shapes with one constant-colour program, behind a
// sky quad. Each mesh is the engine's own geometry, coarse where the renderer draws it coarse,
// and objects out of view are left out as the renderer leaves them out.
struct BareScene {
    struct Group {
        GLuint vao = 0, instances = 0;
        GLsizei indexCount = 0, count = 0;
        glm::vec4 colour{1.0f};
        bool glass = false;
    };
    std::vector<Group> groups;
    GLuint program = 0, sky = 0, skyVao = 0;
    GLint viewProj = -1, colour = -1, skyColour = -1;
    glm::mat4 viewProjection{1.0f};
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

    static constexpr const char* kConstantColour = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; })";

    void Build() {
        program = Link(R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPosition, 1.0); })",
                       kConstantColour);
        viewProj = glGetUniformLocation(program, "uViewProj");
        colour = glGetUniformLocation(program, "uColor");
        sky = Link(R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0, 1.0); })",
                   kConstantColour);
        skyColour = glGetUniformLocation(sky, "uColor");
        glGenVertexArrays(1, &skyVao);
        glBindVertexArray(skyVao);
        GLuint quad = 0;
        glGenBuffers(1, &quad);
        glBindBuffer(GL_ARRAY_BUFFER, quad);
        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

        // The bench scene's camera: at (0, 2, -2), pitched down 10 degrees, 60 degrees high.
        const glm::vec3 eye(0, 2, -2);
        const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), eye) *
                                        glm::mat4_cast(engine::Transform::FromEuler({10, 0, 0}));
        const glm::mat4 view =
            glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
        const glm::mat4 projection =
            glm::perspective(glm::radians(60.0f), float(kWidth) / float(kHeight), 0.1f, 1000.0f);
        viewProjection = projection * view;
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
            add(kMeshes[i % 5], i % 5, model);
        }
        add(engine::MeshShape::Plane, 5, glm::scale(glm::mat4(1.0f), glm::vec3(20, 1, 20)));

        for (auto& [key, models] : batches) {
            const auto [shape, detail, kind] = key;
            const engine::MeshData& data =
                meshOf(static_cast<engine::MeshShape>(shape),
                       detail ? engine::MeshDetail::Low : engine::MeshDetail::Full);
            Group g;
            g.colour = kind < 5 ? kColours[kind] : glm::vec4(0.74f, 0.66f, 0.5f, 1.0f);
            g.glass = kind < 5 && kGlass[kind];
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
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex), nullptr);
            glGenBuffers(1, &indices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &g.instances);
            glBindBuffer(GL_ARRAY_BUFFER, g.instances);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(),
                         GL_STATIC_DRAW);
            for (unsigned c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(3 + c);
                glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                      reinterpret_cast<void*>(sizeof(glm::vec4) * c));
                glVertexAttribDivisor(3 + c, 1);
            }
            triangles += g.indexCount / 3 * g.count;
            groups.push_back(g);
        }
        std::stable_partition(groups.begin(), groups.end(),
                              [](const Group& g) { return !g.glass; });
        glBindVertexArray(0);
    }

    void Draw() {
        glViewport(0, 0, kWidth, kHeight);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(sky);
        glUniform4f(skyColour, 0.62f, 0.71f, 0.75f, 1.0f);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glUseProgram(program);
        glUniformMatrix4fv(viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
        draws = 1;
        for (const Group& g : groups) {
            if (g.glass) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            glUniform4fv(colour, 1, glm::value_ptr(g.colour));
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    g.count);
            ++draws;
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
    }
};

void BM_BareSceneFrame(benchmark::State& state) {
    BareWindow w;
    if (!w.Open(0)) {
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
    settings.samples = 0; // as the bare scene's context: no multisampling on either side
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
                      {"frame of the 200-object scene / bare GL ES drawing the same meshes (wall)",
                       scene, bare, 1.5});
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
