// The autoplay pilot's run over all 15 levels, headless: simulated seconds per wall second, the
// 99th percentile play frame (target at most 10% of an 8.3 ms frame at 120 Hz) and peak memory;
// the pilot plays every level twice over in the same process, and the heap's live bytes after the
// second pass must stay within 1.02x of the first (nothing may pile up from level to level). Frames
// are timed on the thread's CPU clock, which a busy machine does not inflate, less the pilot's own
// work in them (a player's finger costs nothing). Frames that switch scenes, and the first frame of
// each new scene, are reported apart from play frames; the switch itself is bench_level's.
#include "Ratio.h"
#include "app/LevelShortcut.h"
#include "app/Pilot.h"
#include "engine/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/GameClasses.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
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

double ThreadMs() {
    return 1e3 * bench::ThreadSeconds();
}

// Brackets the pilot's own work in each frame (finding buttons and targets in the scene, aiming):
// the first runs just before the pilot's BeginFrame and the second just after, and the play
// frames are timed without it. What the pilot's touches make the game do stays in.
struct PilotClock {
    double began = 0, total = 0;
};
class PilotStart : public engine::System {
public:
    explicit PilotStart(PilotClock& clock) : clock_(clock) {}
    void BeginFrame() override { clock_.began = ThreadMs(); }

private:
    PilotClock& clock_;
};
class PilotEnd : public engine::System {
public:
    explicit PilotEnd(PilotClock& clock) : clock_(clock) {}
    void BeginFrame() override { clock_.total += ThreadMs() - clock_.began; }

private:
    PilotClock& clock_;
};

// Counts scene switches, so that a frame can tell whether it switched.
class SwitchCounter : public engine::System {
public:
    int switches = 0;
    void SceneLoaded(const std::string&) override { ++switches; }
};

struct Pass {
    double simulated = 0, wall = 0, p99Ms = 0, maxMs = 0;
    double switchMedianMs = 0, switchMaxMs = 0;
    size_t playFrames = 0, switchFrames = 0;
    long rssKb = 0, liveKb = 0;
    int finished = 0, levels = 0;
};

double Percentile(std::vector<double>& v, int percent) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * percent / 100)];
}

// The heap's live bytes: what the program holds, without what the allocator keeps back from
// freed blocks (resident memory counts those too, and how much of them it keeps from one moment
// to the next is the allocator's choice, not a pile-up).
long LiveHeapKb() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

// One pilot plays every level twice over in one run; each round is a pass. Both passes are read
// at the same moment: as the result of the round's last level is shown.
std::vector<Pass> RunPasses(engine::Engine& engine, SwitchCounter& counter, std::FILE* quiet) {
    PilotClock pilotClock;
    engine.AddSystem(std::make_unique<PilotStart>(pilotClock));
    const int levels = game::PPs::TOTAL_LEVEL;
    auto& pilot = static_cast<app::Pilot&>(engine.AddSystem(std::make_unique<app::Pilot>(
        app::PilotOptions{1, levels, 0, 2, {}},
        [](int level) { app::LevelShortcut(level).EndFrame(); }, quiet)));
    engine.AddSystem(std::make_unique<PilotEnd>(pilotClock));
    engine.scenes().LoadNow(0);
    std::vector<Pass> passes;
    std::vector<double> frames, switches;
    double simulatedStart = engine::Time::unscaledTime();
    auto wallStart = std::chrono::steady_clock::now();
    bool switched = false;
    size_t results = 0;
    while (!pilot.done() && passes.size() < 2 && frames.size() + switches.size() < 200000) {
        const int before = counter.switches;
        const double t0 = ThreadMs(), pilotBefore = pilotClock.total;
        engine.Frame(kFrame);
        const double ms = ThreadMs() - t0 - (pilotClock.total - pilotBefore);
        // A switch lasts to the new scene's first frame, which wakes it and builds the level's
        // content (bench_level times the two together): both are switch frames.
        const bool switching = counter.switches != before;
        (switching || switched ? switches : frames).push_back(ms);
        switched = switching;
        if (pilot.results().size() == results) continue;
        results = pilot.results().size();
        if (results % static_cast<size_t>(levels) != 0) continue;
        Pass p;
        p.wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        p.simulated = engine::Time::unscaledTime() - simulatedStart;
        p.playFrames = frames.size();
        p.switchFrames = switches.size();
        p.p99Ms = Percentile(frames, 99);
        p.maxMs = frames.empty() ? 0 : frames.back();
        p.switchMedianMs = Percentile(switches, 50);
        p.switchMaxMs = switches.empty() ? 0 : switches.back();
        p.rssKb = StatusKb("VmRSS");
        p.liveKb = LiveHeapKb();
        p.levels = levels;
        for (size_t i = results - static_cast<size_t>(levels); i < results; ++i)
            p.finished += pilot.results()[i].finished ? 1 : 0;
        passes.push_back(p);
        frames.clear();
        switches.clear();
        simulatedStart = engine::Time::unscaledTime();
        wallStart = std::chrono::steady_clock::now();
    }
    return passes;
}

void Print(const char* name, const Pass& p) {
    std::printf("%s: %d of %d levels finished, %.1f simulated s in %.2f wall s = %.1f simulated s "
                "per wall s; "
                "%zu play frames, p99 %.3f ms (max %.3f ms); %zu scene switches, median %.2f ms "
                "(max %.2f ms); "
                "RSS %.1f MiB, live heap %.1f MiB\n",
                name, p.finished, p.levels, p.simulated, p.wall, p.simulated / p.wall, p.playFrames,
                p.p99Ms, p.maxMs, p.switchFrames, p.switchMedianMs, p.switchMaxMs,
                static_cast<double>(p.rssKb) / 1024.0, static_cast<double>(p.liveKb) / 1024.0);
}

} // namespace

int main() {
    bench::UseAssetFolder();
    engine::Log::SetStderr(false);
    const auto dir = std::filesystem::temp_directory_path() /
                     ("shardwick-pilot-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Settings::Open(engine::AssetRoot() + "/settings.default.json");
    engine::Prefs::Open((dir / "prefs.json").string());
    game::RegisterGameClasses();
    std::FILE* quiet = std::fopen("/dev/null", "w");
    {
        engine::Engine engine;
        engine::InstallSystems(engine, engine::SystemOptions{});
        auto& counter =
            static_cast<SwitchCounter&>(engine.AddSystem(std::make_unique<SwitchCounter>()));
        const std::vector<Pass> passes = RunPasses(engine, counter, quiet);
        if (passes.size() < 2) {
            std::printf("ratio play frame p99 (worse pass) / 8.3 ms frame: not measured\n"
                        "ratio memory after second pass / after first: not measured\n");
            return 1;
        }
        const Pass& first = passes[0];
        const Pass& second = passes[1];
        Print("first pass", first);
        Print("second pass", second);
        const double target = 0.1 * 8.3;
        const double p99 = std::max(first.p99Ms, second.p99Ms);
        std::printf("ratio play frame p99 (worse pass) / 8.3 ms frame: %.3f (target <= 0.10) %s "
                    "raw %.3fms vs 8.3ms"
                    "  [first pass %.3f ms, second %.3f ms]\n",
                    p99 / 8.3, p99 <= target ? "ok" : "OVER", p99, first.p99Ms, second.p99Ms);
        const double ratio = static_cast<double>(second.liveKb) / static_cast<double>(first.liveKb);
        std::printf("ratio memory after second pass / after first: %.3f (target <= 1.02) %s raw "
                    "%ldKiB vs %ldKiB  [live heap; resident %ld KiB vs %ld KiB]\n",
                    ratio, ratio <= 1.02 ? "ok" : "OVER", second.liveKb, first.liveKb, second.rssKb,
                    first.rssKb);
        std::printf("peak memory (VmHWM): %.1f MiB\n",
                    static_cast<double>(StatusKb("VmHWM")) / 1024.0);
    }
    std::fclose(quiet);
    std::filesystem::remove_all(dir);
    return 0;
}
