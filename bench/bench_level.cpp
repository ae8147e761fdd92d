// A headless frame of the busiest level (level 13) with 10 of the player's bullets in flight,
// against the physics step of the same world alone. One fixed step per frame (0.02 s frames).
#include "Ratio.h"

#include "app/LevelShortcut.h"
#include "engine/scene/SceneManager.h"
#include "engine/Systems.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameClasses.h"
#include "outcome/GameOver.h"

#include <cmath>
#include <string>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

constexpr float kFrame = 0.02f;
constexpr int kBusiestLevel = 13;

struct Level {
    engine::Engine engine;
    engine::Template bullet;
    int spawned = 0;

    Level() {
        engine::InstallSystems(engine, engine::SystemOptions{});
        engine.AddSystem(std::make_unique<app::LevelShortcut>(kBusiestLevel));
        engine.scenes().LoadNow(0);
        for (int i = 0; i < 4; ++i) engine.Frame(kFrame);
        bullet = engine::Template::Load("prefabs/player_bullet.json");
    }

    // Keeps 10 bullets in the air, fired up over the range so that they fly their whole life,
    // and keeps the level in play: the clock is wound back so the level never times out.
    void TopUpBullets() {
        auto& world = engine.world();
        if (game::GameOver::isGameOver || game::GameOver::isLevelFinish) {
            // A gunman's shot ended it: start the level afresh, as a replay would.
            engine.scenes().LoadScene("GamePlay");
            for (int i = 0; i < 2; ++i) engine.Frame(kFrame);
        }
        if (auto* holder = world.Find("Player/Main Camera/GunAndHands"))
            if (auto* referee = holder->GetComponent<game::GameOver>()) referee->tmr = 100.0f;
        int flying = static_cast<int>(world.FindGameObjectsWithTag("Bullet").size());
        for (; flying < 10; ++flying, ++spawned) {
            const float yaw = -60.0f + 12.0f * static_cast<float>(spawned % 11);
            const glm::quat aim = engine::Transform::FromEuler({-40.0f, yaw, 0.0f});
            engine::GameObject* b = engine::Instantiate(bullet, {0, 1.6f, 0.6f}, aim);
            if (!b) return;
            if (auto* body = b->GetComponent<engine::Rigidbody>()) body->AddForce(aim * glm::vec3(0, 0, 3000.0f));
        }
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

void BM_FrameOfBusiestLevelWith10Bullets(benchmark::State& state) {
    Level& level = TheLevel();
    for (auto _ : state) {
        state.PauseTiming();
        level.TopUpBullets();
        state.ResumeTiming();
        level.engine.Frame(kFrame);
    }
    state.counters["bullets_spawned"] = level.spawned;
}
BENCHMARK(BM_FrameOfBusiestLevelWith10Bullets);

void BM_PhysicsStepOfTheSameWorld(benchmark::State& state) {
    Level& level = TheLevel();
    auto* physics = level.engine.GetSystem<engine::PhysicsSystem>();
    for (auto _ : state) {
        state.PauseTiming();
        level.TopUpBullets();
        state.ResumeTiming();
        physics->FixedStep(kFrame);
    }
}
BENCHMARK(BM_PhysicsStepOfTheSameWorld);

} // namespace

int main(int argc, char** argv) {
    bench::UseAssetFolder();
    engine::Log::SetStderr(false);
    const auto dir = std::filesystem::temp_directory_path() / ("shardwick-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Settings::Open(engine::AssetRoot() + "/settings.default.json");
    engine::Prefs::Open((dir / "prefs.json").string());
    game::RegisterGameClasses();
    engine::Time::SetFixedDeltaTime(kFrame);
    const int status = bench::RunAndReport(
        argc, argv,
        {{"frame of level 13 with 10 bullets / its physics step", "BM_FrameOfBusiestLevelWith10Bullets",
          "BM_PhysicsStepOfTheSameWorld", 2.0}});
    std::filesystem::remove_all(dir);
    return status;
}
namespace {
void BM_FrameOfBusiestLevelNoBullets(benchmark::State& state) {
    Level& level = TheLevel();
    for (auto _ : state) level.engine.Frame(kFrame);
}
BENCHMARK(BM_FrameOfBusiestLevelNoBullets);
}
