// The busiest level (level 13), headless, one fixed step per 0.02 s frame:
//  - its frame with 10 of the player's bullets in flight against a bare step of the same Bullet
//    world plus a bare loop of Update and LateUpdate calls over the same behaviours (the physics
//    step the engine takes inside its frame is printed beside it);
//  - the extra cost of each bullet in flight at 100 and 1000 bullets against its cost at 10
//    (frames less the frame without bullets, over the bullets): linear costs the same per bullet
//    (one bullet's is printed for reference: it is smaller than the frames' own spread);
//  - the level switch a player waits for (the scene file read, parsed and built, and the first
//    frame of the new scene) against a bare parse of the same text plus a bare construction of
//    every object it names, and against the same switch building every level's objects at once.
#include "Ratio.h"

#include "app/LevelShortcut.h"
#include "engine/Systems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/GameClasses.h"
#include "menus/StartMsgPanel.h"
#include "outcome/GameOver.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 0.02f;
constexpr int kBusiestLevel = 13;

// Brackets the frame's fixed steps: the first is installed before every other system and the
// second after them, and only the physics system does work in a fixed step.
struct StepClock {
    double began = 0, total = 0;
};
class StepStart : public engine::System {
public:
    explicit StepStart(StepClock& clock) : clock_(clock) {}
    void FixedStep(float) override { clock_.began = bench::ThreadSeconds(); }

private:
    StepClock& clock_;
};
class StepEnd : public engine::System {
public:
    explicit StepEnd(StepClock& clock) : clock_(clock) {}
    void FixedStep(float) override { clock_.total += bench::ThreadSeconds() - clock_.began; }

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
// as a counter.
void BM_FrameOfBusiestLevel(benchmark::State& state) {
    Level& level = TheLevel();
    const int bullets = static_cast<int>(state.range(0));
    const double physicsBefore = level.physics.total;
    for (auto _ : state) {
        state.PauseTiming();
        level.TopUpBullets(bullets);
        state.ResumeTiming();
        level.engine.Frame(kFrame);
    }
    const double physics = level.physics.total - physicsBefore;
    state.counters["physics_us"] =
        benchmark::Counter(physics * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameOfBusiestLevel)->Arg(10)->Name("BM_FrameOfBusiestLevelWith10Bullets");
// Per-bullet costs are small differences of whole frames: more repetitions, shorter ones.
BENCHMARK(BM_FrameOfBusiestLevel)
    ->Name("BM_BulletScaling")
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Repetitions(31)
    ->MinTime(0.1);

// Every behaviour the frame calls: enabled, on active objects.
void CollectBehaviours(const engine::GameObject& o, std::vector<engine::Behaviour*>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<engine::Behaviour*>(c.get()); b && b->enabled())
            out.push_back(b);
    for (const auto& child : o.children())
        CollectBehaviours(*child, out);
}

// The same level and bullets: Bullet's own step of the engine's world, then Update and
// LateUpdate called on the same behaviours in a bare loop.
void BM_BareFrameOfBusiestLevel(benchmark::State& state) {
    Level& level = TheLevel();
    auto* physics = level.engine.GetSystem<engine::PhysicsSystem>();
    if (!physics) {
        state.SkipWithError("no physics system");
        return;
    }
    btDiscreteDynamicsWorld& world = physics->world().bullet();
    std::vector<engine::Behaviour*> behaviours;
    for (auto _ : state) {
        state.PauseTiming();
        level.TopUpBullets(static_cast<int>(state.range(0)));
        behaviours.clear();
        for (const auto& root : level.engine.world().roots())
            CollectBehaviours(*root, behaviours);
        state.ResumeTiming();
        world.stepSimulation(kFrame, 0, kFrame);
        for (engine::Behaviour* b : behaviours)
            b->Update();
        for (engine::Behaviour* b : behaviours)
            b->LateUpdate();
    }
    state.counters["behaviours"] = static_cast<double>(behaviours.size());
}
BENCHMARK(BM_BareFrameOfBusiestLevel)->Arg(10);

// ---- the level switch ----

std::string ReadAsset(const std::string& path) {
    std::ifstream in(engine::AssetRoot() + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// From the main menu into level 13 as the level list does it, timed from the file's text to the
// new scene's first frame; back to the menu outside the timing. `everyLevel` builds the objects
// of all fifteen levels at the switch instead of each level's when it is first played.
// Objects built so far (children left for later are not looked at, which would build them).
size_t Built(const engine::GameObject& o) {
    size_t n = 1;
    if (!o.childrenDeferred())
        for (const auto& child : o.children())
            n += Built(*child);
    return n;
}

void LevelSwitch(benchmark::State& state, bool everyLevel) {
    Level& level = TheLevel();
    const std::string text = ReadAsset("scenes/gameplay.scene.json");
    engine::SceneLoader::SetDeferInactiveChildren(!everyLevel);
    for (auto _ : state) {
        state.PauseTiming();
        level.engine.scenes().LoadNow(0);
        level.engine.Frame(kFrame);
        state.ResumeTiming();
        if (!level.engine.scenes().LoadText("GamePlay", text)) state.SkipWithError("no switch");
        level.engine.Frame(kFrame);
    }
    size_t built = 0;
    for (const auto& root : level.engine.world().roots())
        built += Built(*root);
    state.counters["objects"] = static_cast<double>(built);
    engine::SceneLoader::SetDeferInactiveChildren(true);
    // The other benchmarks go on in the level (the timing is over).
    level.engine.scenes().LoadScene("GamePlay");
    level.engine.Frame(kFrame);
    level.StartPlay();
    level.engine.Frame(kFrame);
}
void BM_LevelSwitch(benchmark::State& state) {
    LevelSwitch(state, false);
}
void BM_LevelSwitchBuildingEveryLevel(benchmark::State& state) {
    LevelSwitch(state, true);
}
BENCHMARK(BM_LevelSwitch)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_LevelSwitchBuildingEveryLevel)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// An object as a bare loader keeps it: its name, tag, place, components and children.
struct BareObject {
    std::string name, tag;
    glm::vec3 position{0.0f}, rotation{0.0f}, scale{1.0f};
    std::vector<std::unique_ptr<engine::Component>> components;
    std::vector<std::unique_ptr<BareObject>> children;
};

struct BareBuilder {
    std::map<std::string, nlohmann::json> templates; // read once, as the engine keeps them
    size_t objects = 0;

    static glm::vec3 Vec(const nlohmann::json& j, glm::vec3 otherwise) {
        if (j.is_number()) return glm::vec3(j.get<float>());
        if (!j.is_array() || j.size() != 3) return otherwise;
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    std::unique_ptr<BareObject> Build(const nlohmann::json& entry) {
        std::unique_ptr<BareObject> o;
        if (auto t = entry.find("template"); t != entry.end()) {
            o = Build(templates[t->get<std::string>()]["object"]);
        } else {
            o = std::make_unique<BareObject>();
            ++objects;
            if (auto c = entry.find("components"); c != entry.end())
                for (const auto& component : *c)
                    if (const auto* info =
                            engine::ClassRegistry::Find(component["type"].get<std::string>());
                        info && info->create)
                        o->components.push_back(info->create());
        }
        if (auto n = entry.find("name"); n != entry.end()) o->name = n->get<std::string>();
        if (auto n = entry.find("tag"); n != entry.end()) o->tag = n->get<std::string>();
        if (auto t = entry.find("transform"); t != entry.end()) {
            if (auto p = t->find("position"); p != t->end()) o->position = Vec(*p, o->position);
            if (auto r = t->find("rotation"); r != t->end()) o->rotation = Vec(*r, o->rotation);
            if (auto sc = t->find("scale"); sc != t->end()) o->scale = Vec(*sc, o->scale);
        }
        if (auto c = entry.find("children"); c != entry.end())
            for (const auto& child : *c)
                o->children.push_back(Build(child));
        return o;
    }
};

// The same text parsed, and every object it names (templates expanded) made with its
// components, by new and the classes' own constructors; no fields are read.
void BM_BareParseAndConstruct(benchmark::State& state) {
    const std::string text = ReadAsset("scenes/gameplay.scene.json");
    BareBuilder builder;
    for (const char* t : {"prefabs/bottle.json"})
        builder.templates[t] = nlohmann::json::parse(ReadAsset(t));
    for (auto _ : state) {
        builder.objects = 0;
        const nlohmann::json scene = nlohmann::json::parse(text);
        std::vector<std::unique_ptr<BareObject>> roots;
        for (const auto& entry : scene["objects"])
            roots.push_back(builder.Build(entry));
        benchmark::DoNotOptimize(roots.data());
    }
    state.counters["objects"] = static_cast<double>(builder.objects);
}
BENCHMARK(BM_BareParseAndConstruct)->Unit(benchmark::kMillisecond)->MinTime(0.5);

double PerBullet(const bench::RatioReporter& r, int bullets) {
    const double none = r.Time("BM_BulletScaling/0");
    const double with = r.Time("BM_BulletScaling/" + std::to_string(bullets));
    return none > 0 && with > 0 ? (with - none) / bullets : 0.0;
}

// The widest the extra cost per bullet can be from the repetitions: the fastest frames with
// bullets less the slowest without, and the other way round.
std::pair<double, double> PerBulletSpread(const bench::RatioReporter& r, int bullets) {
    const auto [noneMin, noneMax] = r.Spread("BM_BulletScaling/0");
    const auto [withMin, withMax] = r.Spread("BM_BulletScaling/" + std::to_string(bullets));
    return {(withMin - noneMax) / bullets, (withMax - noneMin) / bullets};
}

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
    bench::PrintRatio(reporter, {"frame of level 13 with 10 bullets / bare Bullet step and "
                                 "behaviour loop",
                                 "BM_FrameOfBusiestLevelWith10Bullets/10",
                                 "BM_BareFrameOfBusiestLevel/10", 2.0});
    std::printf("physics step inside the frame of level 13 with 10 bullets: %.1f us\n",
                reporter.Counter("BM_FrameOfBusiestLevelWith10Bullets/10", "physics_us"));
    // One bullet's cost is a difference of whole frames far smaller than their spread from
    // repetition to repetition; ten bullets' is the least the frames resolve, and the base.
    const double ten = PerBullet(reporter, 10);
    std::printf("extra cost per bullet: %.2f / %.2f / %.2f / %.2f us at 1 / 10 / 100 / 1000 "
                "bullets  [frame without bullets %.1f us]\n",
                PerBullet(reporter, 1) * 1e-3, ten * 1e-3, PerBullet(reporter, 100) * 1e-3,
                PerBullet(reporter, 1000) * 1e-3, reporter.Time("BM_BulletScaling/0") * 1e-3);
    const auto [tenLo, tenHi] = PerBulletSpread(reporter, 10);
    for (int n : {1, 100, 1000}) {
        const double each = PerBullet(reporter, n);
        const std::string label = "extra cost per bullet at " + std::to_string(n) +
                                  " bullets / at 10" + (n == 1 ? " (reference)" : "");
        const auto [lo, hi] = PerBulletSpread(reporter, n);
        if (ten <= 0 || each <= 0)
            std::printf("ratio %s: not measured\n", label.c_str());
        else
            std::printf("ratio %s: %.3f (target <= 1.50) %s raw %.3gus vs %.3gus  [repetitions "
                        "%.3g..%.3g us vs %.3g..%.3g us]\n",
                        label.c_str(), each / ten, each / ten <= 1.5 ? "ok" : "OVER", each * 1e-3,
                        ten * 1e-3, lo * 1e-3, hi * 1e-3, tenLo * 1e-3, tenHi * 1e-3);
    }
    bench::PrintRatio(reporter, {"level switch, parse included / bare parse and construction",
                                 "BM_LevelSwitch", "BM_BareParseAndConstruct", 1.0});
    bench::PrintRatio(reporter, {"level switch / the same switch building every level",
                                 "BM_LevelSwitch", "BM_LevelSwitchBuildingEveryLevel", 0.5});
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
