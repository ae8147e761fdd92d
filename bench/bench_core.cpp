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

#include <algorithm>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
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

// Scaling: the frame and the bare loop at 1k, 10k and 100k behaviours, paired. At each size the
// two take turns over the same behaviours in blocks of about the same length, each block timed on
// the thread's CPU clock, so that whatever else the machine does falls on both alike; each
// repetition gives the two costs per behaviour and their ratio.
void BM_ScalingPair(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    std::vector<engine::Behaviour*> objects;
    for (const auto& root : scene.engine.world().roots())
        objects.push_back(root->GetComponent<Counter>());
    const int block = std::max(1, 100000 / n); // a block is about 100,000 updates
    double frame = 0, bare = 0;
    long passes = 0;
    for (auto _ : state) {
        const double t0 = bench::ThreadSeconds();
        for (int i = 0; i < block; ++i)
            scene.engine.Frame(1.0f / 60.0f);
        const double t1 = bench::ThreadSeconds();
        for (int i = 0; i < block; ++i)
            for (engine::Behaviour* o : objects)
                o->Update();
        const double t2 = bench::ThreadSeconds();
        frame += t1 - t0;
        bare += t2 - t1;
        passes += block;
    }
    const double per = 1e9 / (static_cast<double>(passes) * n);
    state.counters["frame_ns"] = frame * per;
    state.counters["bare_ns"] = bare * per;
    state.counters["ratio"] = bare > 0 ? frame / bare : 0;
}
BENCHMARK(BM_ScalingPair)->Arg(1000)->Arg(10000)->Arg(100000);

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
    explicit BareObject(std::string n) : name(std::move(n)) {}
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
            auto* o = new BareObject("C");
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
// A 5% target needs more repetitions than the rest: 101 short ones of each, on the CPU clock,
// interleaved with the rest, so that the medians fall within a percent or two on a busy machine.
BENCHMARK(BM_FrameWithoutSequences)->Repetitions(101)->MinTime(0.02);

void BM_FrameWith10kWaitingSequences(benchmark::State& state) {
    Scene scene(kCount, true);
    for (auto _ : state)
        scene.engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWith10kWaitingSequences)->Repetitions(101)->MinTime(0.02);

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

// Per-object cost growth from 1k to 100k behaviours, the frame's against the bare loop's: the
// paired ratio at 100k over the paired ratio at 1k (medians over the repetitions).
void PrintScaling(const bench::RatioReporter& reporter) {
    const auto at = [&](int n, const char* counter) {
        return reporter.Counter("BM_ScalingPair/" + std::to_string(n), counter);
    };
    const double r1k = at(1000, "ratio"), r100k = at(100000, "ratio");
    if (r1k <= 0 || r100k <= 0) {
        std::printf("ratio per-object growth 1k->100k, frame / bare loop: not measured\n");
        return;
    }
    std::printf("per object, frame: %.2f / %.2f / %.2f ns at 1k / 10k / 100k; bare loop: %.2f / "
                "%.2f / %.2f ns\n",
                at(1000, "frame_ns"), at(10000, "frame_ns"), at(100000, "frame_ns"),
                at(1000, "bare_ns"), at(10000, "bare_ns"), at(100000, "bare_ns"));
    const double growth = r100k / r1k;
    const auto [lo1k, hi1k] = reporter.CounterSpread("BM_ScalingPair/1000", "ratio");
    const auto [lo100k, hi100k] = reporter.CounterSpread("BM_ScalingPair/100000", "ratio");
    std::printf("ratio per-object growth 1k->100k, frame / bare loop: %.3f (target <= 1.00) %s raw "
                "%.3fx vs %.3fx  [frame / bare at 100k %.3f..%.3f, at 1k %.3f..%.3f]\n",
                growth, growth <= 1.0 ? "ok" : "OVER",
                at(100000, "frame_ns") / at(1000, "frame_ns"),
                at(100000, "bare_ns") / at(1000, "bare_ns"), lo100k, hi100k, lo1k, hi1k);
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
