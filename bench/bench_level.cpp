// A headless frame of the busiest level (level 13) with 10 of the player's bullets in flight,
// against the physics step inside those same frames (timed on the thread's CPU clock around the
// frame's fixed step), so that both sides see the same world: bullets live, hit and are removed
// as in play. One fixed step per frame (0.02 s frames). Then the same frame with 1, 10 and 100
// bullets: 100 may cost at most 12x what 10 do.
#include "Ratio.h"

#include "app/LevelShortcut.h"
#include "engine/Systems.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/GameClasses.h"
#include "menus/StartMsgPanel.h"
#include "outcome/GameOver.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 0.02f;
constexpr int kBusiestLevel = 13;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Brackets the frame's fixed steps: the first is installed before every other system and the
// second after them, and only the physics system does work in a fixed step.
struct StepClock {
    double began = 0, total = 0;
};
class StepStart : public engine::System {
public:
    explicit StepStart(StepClock& clock) : clock_(clock) {}
    void FixedStep(float) override { clock_.began = ThreadSeconds(); }

private:
    StepClock& clock_;
};
class StepEnd : public engine::System {
public:
    explicit StepEnd(StepClock& clock) : clock_(clock) {}
    void FixedStep(float) override { clock_.total += ThreadSeconds() - clock_.began; }

private:
    StepClock& clock_;
};

struct Level {
    engine::Engine engine;
    engine::Template bullet;
    StepClock physics;
    int spawned = 0;

    // A level opens behind its start message with the clock stopped: tap its start button, as
    // the player does, or nothing moves and the frame measures a paused level.
    void StartPlay() {
        auto* panel = engine.world().Find("StartMessage/StartPanel");
        if (auto* start = panel ? panel->GetComponent<game::StartMsgPanel>() : nullptr)
            start->onClickStartGame();
    }

    Level() {
        engine.AddSystem(std::make_unique<StepStart>(physics));
        engine::InstallSystems(engine, engine::SystemOptions{});
        engine.AddSystem(std::make_unique<StepEnd>(physics));
        engine.AddSystem(std::make_unique<app::LevelShortcut>(kBusiestLevel));
        engine.scenes().LoadNow(0);
        for (int i = 0; i < 4; ++i)
            engine.Frame(kFrame);
        StartPlay();
        engine.Frame(kFrame);
        bullet = engine::Template::Load("prefabs/player_bullet.json");
    }

    // Keeps `count` bullets in the air, fired up over the range so that they fly their whole
    // life, and keeps the level in play: the clock is wound back so the level never times out.
    void TopUpBullets(int count) {
        auto& world = engine.world();
        if (game::GameOver::isGameOver || game::GameOver::isLevelFinish) {
            // A gunman's shot ended it: start the level afresh, as a replay would.
            engine.scenes().LoadScene("GamePlay");
            engine.Frame(kFrame);
            StartPlay();
            engine.Frame(kFrame);
        }
        if (auto* holder = world.Find("Player/Main Camera/GunAndHands"))
            if (auto* referee = holder->GetComponent<game::GameOver>()) referee->tmr = 100.0f;
        std::vector<engine::GameObject*> flying = world.FindGameObjectsWithTag("Bullet");
        // Fewer wanted than fly (the previous run kept more): the oldest go.
        for (size_t i = 0; i + count < flying.size(); ++i)
            world.DestroyImmediate(*flying[i]);
        for (int n = static_cast<int>(flying.size()); n < count; ++n, ++spawned) {
            const float yaw = -60.0f + 12.0f * static_cast<float>(spawned % 11);
            const float pitch = -40.0f + 2.0f * static_cast<float>(spawned % 7);
            const glm::quat aim = engine::Transform::FromEuler({pitch, yaw, 0.0f});
            engine::GameObject* b = engine::Instantiate(bullet, {0, 1.6f, 0.6f}, aim);
            if (!b) return;
            if (auto* body = b->GetComponent<engine::Rigidbody>())
                body->AddForce(aim * glm::vec3(0, 0, 3000.0f));
        }
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

// The frame, on the thread's CPU clock; the physics step inside the same frames is reported
// as a counter, and "frame_per_physics" is the ratio of the two over the run.
void BM_FrameOfBusiestLevel(benchmark::State& state) {
    Level& level = TheLevel();
    const int bullets = static_cast<int>(state.range(0));
    double frames = 0;
    const double physicsBefore = level.physics.total;
    for (auto _ : state) {
        state.PauseTiming();
        level.TopUpBullets(bullets);
        state.ResumeTiming();
        const double t0 = ThreadSeconds();
        level.engine.Frame(kFrame);
        frames += ThreadSeconds() - t0;
    }
    const double physics = level.physics.total - physicsBefore;
    state.counters["physics_us"] =
        benchmark::Counter(physics * 1e6 / static_cast<double>(state.iterations()));
    state.counters["frame_per_physics"] = physics > 0 ? frames / physics : 0.0;
}
BENCHMARK(BM_FrameOfBusiestLevel)->Arg(10)->Name("BM_FrameOfBusiestLevelWith10Bullets");
BENCHMARK(BM_FrameOfBusiestLevel)->Name("BM_BulletScaling")->Arg(1)->Arg(10)->Arg(100);

} // namespace

int main(int argc, char** argv) {
    bench::UseAssetFolder();
    engine::Log::SetStderr(false);
    const auto dir =
        std::filesystem::temp_directory_path() / ("shardwick-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Settings::Open(engine::AssetRoot() + "/settings.default.json");
    engine::Prefs::Open((dir / "prefs.json").string());
    game::RegisterGameClasses();
    engine::Time::SetFixedDeltaTime(kFrame);
    bench::InitializeInterleaved(argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double share =
        reporter.Counter("BM_FrameOfBusiestLevelWith10Bullets/10", "frame_per_physics");
    const auto [lo, hi] =
        reporter.CounterSpread("BM_FrameOfBusiestLevelWith10Bullets/10", "frame_per_physics");
    if (share > 0)
        std::printf("ratio frame of level 13 with 10 bullets / the physics step inside it: %.3f "
                    "(target <= 2.00) %s"
                    "  [repetitions %.3f..%.3f]\n",
                    share, share <= 2.0 ? "ok" : "OVER", lo, hi);
    else
        std::printf(
            "ratio frame of level 13 with 10 bullets / the physics step inside it: not measured\n");
    bench::PrintRatio(reporter, {"frame of level 13 with 100 bullets / with 10",
                                 "BM_BulletScaling/100", "BM_BulletScaling/10", 12.0});
    bench::PrintRatio(reporter, {"frame of level 13 with 10 bullets / with 1 (reference)",
                                 "BM_BulletScaling/10", "BM_BulletScaling/1", 12.0});
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
namespace {
void BM_FrameOfBusiestLevelNoBullets(benchmark::State& state) {
    Level& level = TheLevel();
    for (auto _ : state)
        level.engine.Frame(kFrame);
}
BENCHMARK(BM_FrameOfBusiestLevelNoBullets);
} // namespace
