// Core benchmarks: the frame loop, first runs, waiting sequences and scene loading, each against
// a bare baseline doing the same work, measured in one run.
#include "Ratio.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/core/internal/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 10000;

class Counter : public engine::Behaviour {
public:
    float speed = 1.0f;
    float value = 0.0f;
    void Update() override { value += speed; }
    engine::Routine Sleep() { co_await engine::wait(1e9f); }
};

struct Scene {
    engine::Engine engine;
    explicit Scene(int behaviours, bool sleeping = false) {
        for (int i = 0; i < behaviours; ++i) {
            auto* c = engine.world().CreateObject("C")->AddComponent<Counter>();
            if (sleeping) c->StartRoutine(c->Sleep());
        }
        engine.Frame(1.0f / 60.0f); // first runs done
    }
};

void BM_UpdatePass(benchmark::State& state) {
    Scene scene(kCount);
    for (auto _ : state) engine::FramePasses::RunUpdates(scene.engine.world());
}
BENCHMARK(BM_UpdatePass);

// The same behaviours, called through a bare loop of virtual calls.
void BM_BareVirtualLoop(benchmark::State& state) {
    Scene scene(kCount);
    std::vector<engine::Behaviour*> objects;
    for (const auto& root : scene.engine.world().roots())
        objects.push_back(root->GetComponent<Counter>());
    for (auto _ : state)
        for (engine::Behaviour* o : objects) o->Update();
}
BENCHMARK(BM_BareVirtualLoop);

void BM_SteadyFrame(benchmark::State& state) {
    Scene scene(kCount);
    for (auto _ : state) scene.engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_SteadyFrame);

// A frame in which 10,000 behaviours run for the first time (made outside the timing).
void BM_FirstRunFrame(benchmark::State& state) {
    engine::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine.RemoveSceneObjects();
        for (int i = 0; i < kCount; ++i) engine.world().CreateObject("C")->AddComponent<Counter>();
        state.ResumeTiming();
        engine.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FirstRunFrame);

void BM_FrameWithoutSequences(benchmark::State& state) {
    Scene scene(kCount, false);
    for (auto _ : state) scene.engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithoutSequences);

void BM_FrameWith10kWaitingSequences(benchmark::State& state) {
    Scene scene(kCount, true);
    for (auto _ : state) scene.engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith10kWaitingSequences);

std::string SceneText(int objects) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        list.push_back({{"name", "Bottle " + std::to_string(i)},
                        {"tag", "bullet"},
                        {"transform", {{"position", {i * 0.5, 1.0, 12.0}}, {"rotation", {0, i, 0}}}},
                        {"components", {{{"type", "Counter"}, {"speed", 2.5}}}},
                        {"children", {{{"name", "Cap"}, {"transform", {{"position", {0, 0.3, 0}}}}}}}});
    }
    return nlohmann::json{{"scene", "Bench"}, {"objects", list}}.dump(1);
}

void BM_Load500ObjectScene(benchmark::State& state) {
    const std::string text = SceneText(250); // 250 bottles with a child each: 500 objects
    engine::Engine engine;
    for (auto _ : state) {
        auto file = engine::SceneLoader::ParseText("bench.scene.json", text);
        engine::SceneLoader::BuildScene(*file, "Bench");
        state.PauseTiming();
        engine.RemoveSceneObjects();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load500ObjectScene);

void BM_Parse500ObjectSceneText(benchmark::State& state) {
    const std::string text = SceneText(250);
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_Parse500ObjectSceneText);

} // namespace

int main(int argc, char** argv) {
    bench::UseAssetFolder();
    engine::Log::SetStderr(false);
    engine::ClassRegistry::Register<Counter>("Counter").Field("speed", &Counter::speed);
    return bench::RunAndReport(
        argc, argv,
        {{"update pass over 10k behaviours / bare virtual loop", "BM_UpdatePass", "BM_BareVirtualLoop", 2.0},
         {"frame with 10k first runs / steady frame", "BM_FirstRunFrame", "BM_SteadyFrame", 3.0},
         {"frame with 10k waiting sequences / none", "BM_FrameWith10kWaitingSequences",
          "BM_FrameWithoutSequences", 1.05},
         {"load 500-object scene / parse its text", "BM_Load500ObjectScene", "BM_Parse500ObjectSceneText", 3.0}});
}
namespace {
void BM_UpdatePassSleeping(benchmark::State& state) {
    Scene scene(kCount, true);
    for (auto _ : state) engine::FramePasses::RunUpdates(scene.engine.world());
}
BENCHMARK(BM_UpdatePassSleeping);
void BM_ResumeDueSleeping(benchmark::State& state) {
    Scene scene(kCount, true);
    for (auto _ : state) scene.engine.world().scheduler().ResumeDue(engine::Time::Now(), engine::Time::frameCount() + 1);
}
BENCHMARK(BM_ResumeDueSleeping);
}
