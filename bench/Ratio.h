// Ratio reporting for the benchmark programs: each program runs pairs of benchmarks (ours and a
// bare baseline doing the same work) in one run and prints "ratio NAME: X.XX (target <= T)".
//
// Timings drift with whatever else the machine does, so every benchmark runs several times,
// interleaved with the others in random order; a ratio is taken between medians, and the fastest
// and slowest repetition of each side are printed beside it.
#pragma once

#include "engine/core/LoadContext.h"
#include "engine/platform/AssetFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The calling thread's CPU time in seconds: what a busy machine does not inflate.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Benchmarks find the asset folder as the game does (the build folder's marker).
inline void UseAssetFolder() {
    const engine::AssetFolder assets = engine::FindAssetFolder("");
    if (!assets) std::fprintf(stderr, "%s\n", assets.error.c_str());
    engine::SetAssetRoot(assets.folder);
}

// Benchmarks are named by function and arguments ("BM_Frame/1000"). The console shows each
// benchmark's aggregates; the ratios use the median over the repetitions
// (or the single run when repetitions are switched off). CPU time by default; real time for work
// that waits on the disk or on other threads.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Real };
    explicit RatioReporter(OutputOptions options = OO_Tabular, Clock clock = Clock::Cpu)
        : ConsoleReporter(options), clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate
                    ? run.aggregate_name == "median" || run.aggregate_name == "cv"
                    : run.repetitions <= 1)
                shown.push_back(run);
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name +
                                     (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            const double t =
                clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                median_[name] = t;
                cpuMedian_[name] = run.GetAdjustedCPUTime();
                for (const auto& [key, counter] : run.counters)
                    counters_[name + "#" + key] = counter.value;
            } else if (run.run_type == Run::RT_Iteration) {
                for (const auto& [key, counter] : run.counters) {
                    auto [c, first] =
                        counterSpread_.try_emplace(name + "#" + key, counter.value, counter.value);
                    if (!first)
                        c->second = {std::min(c->second.first, counter.value),
                                     std::max(c->second.second, counter.value)};
                }
                single_[name] = t;
                auto [it, fresh] = spread_.try_emplace(name, t, t);
                if (!fresh)
                    it->second = {std::min(it->second.first, t), std::max(it->second.second, t)};
            }
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    double Time(const std::string& name) const {
        if (auto it = median_.find(name); it != median_.end()) return it->second;
        if (auto it = single_.find(name); it != single_.end()) return it->second;
        return 0.0;
    }
    // The median CPU time whatever the ratios use (a process's CPU time where the benchmark
    // measures that).
    double CpuTime(const std::string& name) const {
        auto it = cpuMedian_.find(name);
        return it == cpuMedian_.end() ? 0.0 : it->second;
    }
    // A counter's median over the repetitions, and its smallest and largest value.
    double Counter(const std::string& name, const std::string& counter) const {
        auto it = counters_.find(name + "#" + counter);
        return it == counters_.end() ? 0.0 : it->second;
    }
    std::pair<double, double> CounterSpread(const std::string& name,
                                            const std::string& counter) const {
        auto it = counterSpread_.find(name + "#" + counter);
        return it == counterSpread_.end() ? std::pair<double, double>{0, 0} : it->second;
    }
    // The fastest and slowest repetition.
    std::pair<double, double> Spread(const std::string& name) const {
        auto it = spread_.find(name);
        return it == spread_.end() ? std::pair<double, double>{0, 0} : it->second;
    }

private:
    Clock clock_;
    std::map<std::string, double> median_, single_, cpuMedian_;
    std::map<std::string, std::pair<double, double>> spread_;
    std::map<std::string, double> counters_;
    std::map<std::string, std::pair<double, double>> counterSpread_;
};

struct RatioSpec {
    std::string label;
    std::string ours;
    std::string baseline;
    double target;
};

// Initializes Google Benchmark with interleaved repetitions unless the command line says
// otherwise (flags given there come later and win).
inline void InitializeInterleaved(int& argc, char**& argv, int repetitions = 9) {
    static std::vector<std::string> flags;
    static std::vector<char*> args;
    flags = {"--benchmark_enable_random_interleaving=true",
             "--benchmark_repetitions=" + std::to_string(repetitions)};
    args.assign(argv, argv + argc);
    for (std::string& flag : flags)
        args.insert(args.begin() + 1, flag.data());
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
}

// "ratio LABEL: X (target <= T) ok|OVER raw A vs B", A and B the two medians, then both sides'
// spread; bench/run reads the line up to the medians.
inline void PrintRatio(const RatioReporter& reporter, const RatioSpec& r) {
    const double a = reporter.Time(r.ours), b = reporter.Time(r.baseline);
    if (a <= 0 || b <= 0) {
        std::printf("ratio %s: not measured\n", r.label.c_str());
        return;
    }
    const double ratio = a / b;
    const auto [aMin, aMax] = reporter.Spread(r.ours);
    const auto [bMin, bMax] = reporter.Spread(r.baseline);
    std::printf("ratio %s: %.3f (target <= %.2f) %s raw %.4g vs %.4g  [repetitions %.4g..%.4g vs "
                "%.4g..%.4g]\n",
                r.label.c_str(), ratio, r.target, ratio <= r.target ? "ok" : "OVER", a, b, aMin,
                aMax, bMin, bMax);
}

// Runs every registered benchmark, interleaved and repeated, then prints the ratios. Returns 0
// (the ratios are reported, not enforced, so a loaded machine does not fail a build).
inline int RunAndReport(int argc, char** argv, const std::vector<RatioSpec>& ratios,
                        RatioReporter::Clock clock = RatioReporter::Clock::Cpu,
                        int repetitions = 9) {
    InitializeInterleaved(argc, argv, repetitions);
    RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular, clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioSpec& r : ratios)
        PrintRatio(reporter, r);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
