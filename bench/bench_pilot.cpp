// The autoplay pilot's run over all 15 levels, headless: simulated seconds per wall second, the
// 99th percentile frame time (target at most 10% of an 8.3 ms frame at 120 Hz) and peak memory;
// then a second pass over every level in the same process, whose memory must stay within 1.02x
// of the first (nothing may pile up from level to level).
#include "Ratio.h"
#include "app/LevelShortcut.h"
#include "app/Pilot.h"
#include "engine/scene/SceneManager.h"
#include "engine/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameClasses.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return 0;
}

struct Pass {
    double simulated = 0, wall = 0, p99Ms = 0, maxMs = 0;
    long rssKb = 0;
    int finished = 0, levels = 0;
};

Pass RunPass(engine::Engine& engine, std::FILE* quiet) {
    auto& pilot = static_cast<app::Pilot&>(engine.AddSystem(std::make_unique<app::Pilot>(
        app::PilotOptions{1, 15, 0}, [](int level) { app::LevelShortcut(level).EndFrame(); }, quiet)));
    if (engine.scenes().activeSceneName() != "Mainmenu") engine.scenes().LoadNow(0);
    std::vector<double> frames;
    const double simulatedStart = engine::Time::unscaledTime();
    const auto wallStart = std::chrono::steady_clock::now();
    while (!pilot.done() && frames.size() < 200000) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Pass p;
    p.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    p.simulated = engine::Time::unscaledTime() - simulatedStart;
    std::sort(frames.begin(), frames.end());
    p.p99Ms = frames[frames.size() * 99 / 100];
    p.maxMs = frames.back();
    p.rssKb = StatusKb("VmRSS");
    p.levels = static_cast<int>(pilot.results().size());
    for (const auto& r : pilot.results()) p.finished += r.finished ? 1 : 0;
    return p;
}

void Print(const char* name, const Pass& p) {
    std::printf("%s: %d of %d levels finished, %.1f simulated s in %.2f wall s = %.1f simulated s per wall s; "
                "frame p99 %.3f ms (max %.3f ms); RSS %.1f MiB\n",
                name, p.finished, p.levels, p.simulated, p.wall, p.simulated / p.wall, p.p99Ms, p.maxMs,
                static_cast<double>(p.rssKb) / 1024.0);
}

} // namespace

int main() {
    bench::UseAssetFolder();
    engine::Log::SetStderr(false);
    const auto dir = std::filesystem::temp_directory_path() / ("shardwick-pilot-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Settings::Open(engine::AssetRoot() + "/settings.default.json");
    engine::Prefs::Open((dir / "prefs.json").string());
    game::RegisterGameClasses();
    std::FILE* quiet = std::fopen("/dev/null", "w");
    {
        engine::Engine engine;
        engine::InstallSystems(engine, engine::SystemOptions{});
        const Pass first = RunPass(engine, quiet);
        const Pass second = RunPass(engine, quiet);
        Print("first pass", first);
        Print("second pass", second);
        // A play frame's 99th percentile against the whole frame of a 120 Hz screen.
        bench::PrintRatio("frame p99 / 8.3 ms frame", first.p99Ms, 8.3, 0.1, "ms");
        bench::PrintRatio("memory after second pass / after first", static_cast<double>(second.rssKb),
                          static_cast<double>(first.rssKb), 1.02, "KiB");
        std::printf("peak memory (VmHWM): %.1f MiB\n", static_cast<double>(StatusKb("VmHWM")) / 1024.0);
    }
    std::fclose(quiet);
    std::filesystem::remove_all(dir);
    return 0;
}
