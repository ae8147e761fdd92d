// Ratio reporting for the benchmark programs: each program runs pairs of benchmarks (ours and a
// bare baseline doing the same work) in one run and prints "ratio NAME: X.XX (target <= T)".
#pragma once

#include "engine/core/LoadContext.h"
#include "engine/platform/AssetFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Benchmarks find the asset folder as the game does (the build folder's marker).
inline void UseAssetFolder() {
    const engine::AssetFolder assets = engine::FindAssetFolder("");
    if (!assets) std::fprintf(stderr, "%s\n", assets.error.c_str());
    engine::SetAssetRoot(assets.folder);
}

// The console output plus each benchmark's time per iteration for the ratios: the median over
// the repetitions, or the single run when repetitions are switched off. CPU time by default;
// real time for work that waits on the disk.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Real };
    explicit RatioReporter(OutputOptions options = OO_Defaults, Clock clock = Clock::Cpu)
        : ConsoleReporter(options), clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            const double t = clock_ == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") median_[name] = t;
            else if (run.run_type == Run::RT_Iteration) single_[name] = t;
        }
    }
    double Time(const std::string& name) const {
        if (auto it = median_.find(name); it != median_.end()) return it->second;
        if (auto it = single_.find(name); it != single_.end()) return it->second;
        return 0.0;
    }

private:
    Clock clock_;
    std::map<std::string, double> median_, single_;
};

struct RatioSpec {
    std::string label;
    std::string ours;
    std::string baseline;
    double target;
};

// Runs every registered benchmark, then prints the ratios. Returns 0 (the ratios are reported,
// not enforced, so a loaded machine does not fail a build).
inline int RunAndReport(int argc, char** argv, const std::vector<RatioSpec>& ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioSpec& r : ratios) {
        const double a = reporter.Time(r.ours), b = reporter.Time(r.baseline);
        if (a <= 0 || b <= 0) continue;
        const double ratio = a / b;
        std::printf("ratio %s: %.3f (target <= %.2f) %s\n", r.label.c_str(), ratio, r.target,
                    ratio <= r.target ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
