// Core benchmarks: the frame loop, first runs, waiting sequences and scene loading, each against
// a bare baseline doing the same work, measured in one run with interleaved repetitions; and how
// the frame's cost per behaviour grows from 1k to 100k behaviours against the bare loop's.
#include "Ratio.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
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

// A behaviour with a first run of its own: the first-run frame has real work to time.
class Starter : public engine::Behaviour {
public:
    float speed = 1.0f;
    float value = 0.0f;
    void Start() override { value = speed * 0.5f; }
    void Update() override { value += speed; }
};

template <class T = Counter> struct Scene {
    engine::Engine engine;
    explicit Scene(int behaviours, bool sleeping = false) {
        for (int i = 0; i < behaviours; ++i) {
            auto* c = engine.world().CreateObject("C")->AddComponent<T>();
            if constexpr (std::is_same_v<T, Counter>)
                if (sleeping) c->StartRoutine(c->Sleep());
        }
        engine.Frame(1.0f / 60.0f); // first runs done
    }
};

// The whole frame step over 10,000 behaviours with an Update (nothing else in the world).
void BM_UpdateFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_UpdateFrame)->Arg(kCount);

// The same behaviours, called through a bare loop of virtual calls.
void BM_BareVirtualLoop(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<engine::Behaviour*> objects;
    for (const auto& root : scene.engine.world().roots())
        objects.push_back(root->GetComponent<Counter>());
    for (auto _ : state)
        for (engine::Behaviour* o : objects)
            o->Update();
}
BENCHMARK(BM_BareVirtualLoop)->Arg(kCount);

// Scaling: the same pair at 1k, 10k and 100k behaviours.
BENCHMARK(BM_UpdateFrame)->Name("BM_UpdateFrameScaling")->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_BareVirtualLoop)
    ->Name("BM_BareVirtualLoopScaling")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000);

// 10,000 objects as a scene makes them: each is created with its behaviour, runs Start and its
// first Update in the next frame, and is removed again. All of it is timed, removal too.
void BM_FirstRunCycle(benchmark::State& state) {
    engine::Engine engine;
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i)
            engine.world().CreateObject("C")->AddComponent<Starter>();
        engine.Frame(1.0f / 60.0f);
        engine.RemoveSceneObjects();
    }
}
BENCHMARK(BM_FirstRunCycle);

// The same objects without the engine: an object holding its name, its place and its behaviour
// (the behaviour class the engine side uses), made with new, Start and Update called through
// the behaviour, then deleted.
struct BareObject {
    std::string name;
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<std::unique_ptr<engine::Behaviour>> components;
};
void BM_BareFirstRunCycle(benchmark::State& state) {
    std::vector<BareObject*> objects;
    objects.reserve(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            auto* o = new BareObject{"C"};
            o->components.push_back(std::make_unique<Starter>());
            objects.push_back(o);
        }
        for (BareObject* o : objects)
            o->components[0]->Start();
        for (BareObject* o : objects)
            o->components[0]->Update();
        for (BareObject* o : objects)
            delete o;
        objects.clear();
    }
}
BENCHMARK(BM_BareFirstRunCycle);

void BM_FrameWithoutSequences(benchmark::State& state) {
    Scene scene(kCount, false);
    for (auto _ : state)
        scene.engine.Frame(1.0f / 60.0f);
}
// A 5% target needs more repetitions than the rest: 25 of each, on the CPU clock.
BENCHMARK(BM_FrameWithoutSequences)->Repetitions(25)->MinTime(0.1);

void BM_FrameWith10kWaitingSequences(benchmark::State& state) {
    Scene scene(kCount, true);
    for (auto _ : state)
        scene.engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith10kWaitingSequences)->Repetitions(25)->MinTime(0.1);

std::string SceneText(int objects) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        list.push_back(
            {{"name", "Bottle " + std::to_string(i)},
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
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_Parse500ObjectSceneText);

// Per-object cost growth from 1k to 100k behaviours, the frame's against the bare loop's.
void PrintScaling(const bench::RatioReporter& reporter) {
    const double frame1k = reporter.Time("BM_UpdateFrameScaling/1000") / 1000;
    const double frame100k = reporter.Time("BM_UpdateFrameScaling/100000") / 100000;
    const double bare1k = reporter.Time("BM_BareVirtualLoopScaling/1000") / 1000;
    const double bare100k = reporter.Time("BM_BareVirtualLoopScaling/100000") / 100000;
    if (frame1k <= 0 || frame100k <= 0 || bare1k <= 0 || bare100k <= 0) {
        std::printf("ratio per-object growth 1k->100k, frame / bare loop: not measured\n");
        return;
    }
    const double frame10k = reporter.Time("BM_UpdateFrameScaling/10000") / 10000;
    const double bare10k = reporter.Time("BM_BareVirtualLoopScaling/10000") / 10000;
    const double growth = (frame100k / frame1k) / (bare100k / bare1k);
    std::printf("per object, frame: %.2f / %.2f / %.2f ns at 1k / 10k / 100k; bare loop: %.2f / "
                "%.2f / %.2f ns\n",
                frame1k, frame10k, frame100k, bare1k, bare10k, bare100k);
    std::printf("ratio per-object growth 1k->100k, frame / bare loop: %.3f (target <= 1.00) %s raw "
                "%.3fx vs %.3fx\n",
                growth, growth <= 1.0 ? "ok" : "OVER", frame100k / frame1k, bare100k / bare1k);
}

} // namespace

int main(int argc, char** argv) {
    bench::UseAssetFolder();
    engine::Log::SetStderr(false);
    engine::ClassRegistry::Register<Counter>("Counter").Field("speed", &Counter::speed);
    bench::InitializeInterleaved(argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::vector<bench::RatioSpec> ratios = {
        {"frame over 10k behaviours / bare virtual loop", "BM_UpdateFrame/10000",
         "BM_BareVirtualLoop/10000", 2.0},
        {"10k objects made, first run and removed / bare new, Start, Update, delete",
         "BM_FirstRunCycle", "BM_BareFirstRunCycle", 3.0},
        {"frame with 10k waiting sequences / none", "BM_FrameWith10kWaitingSequences",
         "BM_FrameWithoutSequences", 1.05},
        {"load 500-object scene / parse its text", "BM_Load500ObjectScene",
         "BM_Parse500ObjectSceneText", 3.0}};
    for (const auto& r : ratios)
        bench::PrintRatio(reporter, r);
    PrintScaling(reporter);
    benchmark::Shutdown();
    return 0;
}
