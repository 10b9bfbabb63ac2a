// A benchmark main that measures searches against a plain reference in the same run: the usual
// table, then one line per pair with the ratio of their CPU times (the medians when the run repeats,
// --benchmark_repetitions=N) and the goal it is held to.
//
//   ORV_BENCHMARK_MAIN_WITH_RATIOS({{"BM_Fast", "BM_Plain", 0.5}});
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orvbench {

struct RatioPair {
    std::string measured;
    std::string reference;
    double goal;  // the ratio the measured one is to stay at or below
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioPair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.function_name;
            // A median beats the single runs it summarises.
            if (!median && medians_.count(name)) continue;
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            seconds_[name] = seconds;
            if (median) medians_[name] = true;
        }
    }

    void Finalize() override {
        benchmark::ConsoleReporter::Finalize();
        for (const RatioPair& pair : pairs_) {
            auto a = seconds_.find(pair.measured);
            auto b = seconds_.find(pair.reference);
            if (a == seconds_.end() || b == seconds_.end() || b->second <= 0) continue;
            const double ratio = a->second / b->second;
            std::printf("ratio %s / %s = %.3f (goal at most %.2f)%s\n", pair.measured.c_str(),
                        pair.reference.c_str(), ratio, pair.goal, ratio <= pair.goal ? "" : "  MISSED");
        }
        std::fflush(stdout);
    }

private:
    std::vector<RatioPair> pairs_;
    std::map<std::string, double> seconds_;
    std::map<std::string, bool> medians_;
};

inline int runWithRatios(int argc, char** argv, std::vector<RatioPair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace orvbench

#define ORV_BENCHMARK_MAIN_WITH_RATIOS(...)                                                       \
    int main(int argc, char** argv) {                                                             \
        return orvbench::runWithRatios(argc, argv, std::vector<orvbench::RatioPair> __VA_ARGS__); \
    }
