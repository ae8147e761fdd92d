// Rendering at 1280x720 offscreen, each against the bare library doing the least the same job
// needs, in one run:
//   (a) a frame of a 200-object scene (sky, fog, light, glass, labels) against a frame that only
//       clears the screen and shows it;
//   (b) process start to the first shown frame of the game (`shardwick --exit-after-first-frame`,
//       the main menu) against a bare program that starts SDL, opens the window and GL ES
//       context, clears and shows; both end there without tearing down.
// Draw calls per frame are reported beside the times. Prints "ratio NAME: X (target <= T)".
#include "Ratio.h"
#include "engine/scene/SceneManager.h"
#include "engine/Systems.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/GameClasses.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
std::string g_self;    // this program, for the bare first-frame run
std::string g_game;    // the game binary

// ---- the bare baseline: SDL, a window, a GL ES 3.0 context, clear, show ----

struct BareWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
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

// Ends the process at the first shown frame without tearing down, as the game's
// --exit-after-first-frame does.
int BareFirstFrame() {
    auto* w = new BareWindow();
    if (!w->Open()) return 1;
    w->ClearAndShow();
    glFinish();
    std::fflush(nullptr);
    std::_Exit(0);
}

// ---- (a) one frame ----

std::string RangeScene() {
    std::string objects;
    const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "bottle"};
    const char* materials[] = {
        R"({ "color": [0.62, 0.45, 0.25] })", R"({ "color": [0.3, 0.38, 0.45], "specular": 0.5 })",
        R"({ "color": [0.2, 0.25, 0.6] })", R"({ "color": [0.85, 0.65, 0.5] })",
        R"({ "shader": "transparent", "color": [0.3, 0.7, 0.35, 0.25] })"};
    for (int i = 0; i < 199; ++i) {
        const int kind = i % 5;
        const float x = static_cast<float>(i % 20) * 1.6f - 15.0f;
        const float z = 6.0f + static_cast<float>(i / 20) * 4.0f;
        char entry[512];
        std::snprintf(entry, sizeof entry,
                      R"({ "name": "O%d", "transform": { "position": [%.2f, 0.6, %.2f], "rotation": [0, %d, 0] },
                         "components": [ { "type": "MeshRenderer", "mesh": "%s", "material": %s } ] },)",
                      i, x, z, i * 17 % 360, meshes[kind], materials[kind]);
        objects += entry;
    }
    return R"({"scene": "Bench", "settings": { "fog_colour": [0.62, 0.71, 0.75, 1], "fog_start": 20, "fog_end": 90 },
      "objects": [ )" + objects + R"(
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

void BM_BareClearFrame(benchmark::State& state) {
    BareWindow w;
    if (!w.Open()) {
        state.SkipWithError("no GL ES 3.0 context");
        return;
    }
    for (auto _ : state) {
        w.ClearAndShow();
        glFinish();
    }
    state.counters["draw_calls"] = 0;
}

void BM_SceneFrame(benchmark::State& state) {
    game::RegisterGameClasses();
    engine::Engine engine;
    engine::SystemOptions options;
    options.headless = true;
    engine::InstallSystems(engine, options);
    options.headless = false;
    auto& renderer = static_cast<engine::RenderSystem&>(engine.AddSystem(std::make_unique<engine::RenderSystem>(options.windowWidth, options.windowHeight)));
    engine::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.offscreen = true;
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
    state.counters["objects"] = renderer.stats().objects;
}

// ---- (b) start to first frame ----

double Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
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
        if (Spawn({g_self, "--bare-first-frame"}) < 0) state.SkipWithError("the bare program failed");
}

void BM_GameFirstFrame(benchmark::State& state) {
    if (!std::filesystem::exists(g_game)) {
        state.SkipWithError(("no game binary at " + g_game).c_str());
        return;
    }
    const std::string prefs = (std::filesystem::temp_directory_path() / "shardwick-bench-prefs.json").string();
    for (auto _ : state)
        if (Spawn({g_game, "--exit-after-first-frame", "--prefs", prefs, "--window", "1280x720"}) < 0)
            state.SkipWithError("the game failed to start");
    std::filesystem::remove(prefs);
}

// Frames are timed on the wall clock and, since Mesa rasterises on worker threads, also by the
// CPU time of the whole process: the work done, which a busy machine does not inflate.
BENCHMARK(BM_BareClearFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFirstFrame)->UseRealTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstFrame)->UseRealTime()->Iterations(10)->Unit(benchmark::kMillisecond);

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
            cpuTimes[r.benchmark_name()] = r.GetAdjustedCPUTime();
            if (auto it = r.counters.find("draw_calls"); it != r.counters.end()) drawCalls[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times, cpuTimes, drawCalls;
};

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
    g_game = game ? game : (std::filesystem::path(g_self).parent_path().parent_path() / "shardwick").string();

    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Ratio {
        const char* label;
        const char* ours;
        const char* bare;
        double target;
        bool cpu;
    };
    const Ratio ratios[] = {
        {"frame_200_objects_vs_clear", "BM_SceneFrame/process_time/real_time", "BM_BareClearFrame/process_time/real_time",
         3.0, true},
        {"start_to_first_frame_vs_bare_sdl", "BM_GameFirstFrame/iterations:10/real_time",
         "BM_BareFirstFrame/iterations:10/real_time", 1.5, false},
    };
    for (const Ratio& r : ratios) {
        auto a = reporter.times.find(r.ours), b = reporter.times.find(r.bare);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) {
            std::printf("ratio %s: not measured\n", r.label);
            continue;
        }
        bench::PrintRatio(r.label, a->second, b->second, r.target, "ms");
        if (r.cpu)
            bench::PrintRatio(std::string(r.label) + "_process_cpu", reporter.cpuTimes[r.ours],
                              reporter.cpuTimes[r.bare], r.target, "ms");
    }
    if (auto it = reporter.drawCalls.find("BM_SceneFrame/process_time/real_time"); it != reporter.drawCalls.end())
        std::printf("draw calls per frame of the 200-object scene: %.0f\n", it->second);
    benchmark::Shutdown();
    return 0;
}
