// Ratio reporting for the benchmark programs: each program runs pairs of benchmarks (ours and a
// bare baseline doing the same work) in one run and prints one line per figure:
//
//   ratio NAME: RATIO (target <= T) ok|OVER raw A vs B
//
// A and B are the two measurements the ratio divides (ours, then the baseline), each a number
// with its unit written on, no space between (412.5us, 1.83ms, 10240KiB). NAME holds no ": ".
// A figure that could not be taken is "ratio NAME: not measured". bench/run reads these lines
// and nothing else of a program's output; this line is its interface.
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
            unit_[name] = benchmark::GetTimeUnitString(run.time_unit);
        }
    }
    double Time(const std::string& name) const {
        if (auto it = median_.find(name); it != median_.end()) return it->second;
        if (auto it = single_.find(name); it != single_.end()) return it->second;
        return 0.0;
    }
    // The unit Time() is in ("ns" unless the benchmark chose another).
    std::string Unit(const std::string& name) const {
        auto it = unit_.find(name);
        return it == unit_.end() ? "ns" : it->second;
    }

private:
    Clock clock_;
    std::map<std::string, double> median_, single_;
    std::map<std::string, std::string> unit_;
};

// "412.5us": a time in the unit that keeps it between 1 and 1000; other units as given.
inline std::string Measurement(double value, const std::string& unit) {
    static const char* const times[] = {"ns", "us", "ms", "s"};
    int at = 0;
    while (at < 4 && unit != times[at]) ++at;
    if (at < 4)
        while (at < 3 && value >= 1000.0) value /= 1000.0, ++at;
    char text[64];
    if (at < 4) std::snprintf(text, sizeof text, "%.4g%s", value, times[at]);
    else std::snprintf(text, sizeof text, "%.6g%s", value, unit.c_str());
    return text;
}

// Prints the figure line above for measurements `a` (ours) and `b` (the baseline) in `unit`.
inline void PrintRatio(const std::string& label, double a, double b, double target, const std::string& unit) {
    if (a <= 0 || b <= 0) {
        std::printf("ratio %s: not measured\n", label.c_str());
        return;
    }
    const double ratio = a / b;
    std::printf("ratio %s: %.3f (target <= %.2f) %s raw %s vs %s\n", label.c_str(), ratio, target,
                ratio <= target ? "ok" : "OVER", Measurement(a, unit).c_str(), Measurement(b, unit).c_str());
}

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
    for (const RatioSpec& r : ratios)
        PrintRatio(r.label, reporter.Time(r.ours), reporter.Time(r.baseline), r.target, reporter.Unit(r.ours));
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
