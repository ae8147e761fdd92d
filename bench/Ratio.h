// Ratio reporting for the benchmark programs: each program runs pairs of benchmarks (ours and a
// bare baseline doing the same work) in one run and prints "ratio NAME: X.XX (target <= T)".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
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
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioSpec& r : ratios) {
        auto a = reporter.times.find(r.ours);
        auto b = reporter.times.find(r.baseline);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
        const double ratio = a->second / b->second;
        std::printf("ratio %s: %.3f (target <= %.2f) %s\n", r.label.c_str(), ratio, r.target,
                    ratio <= r.target ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
