// main() of kavlora-bench: runs the registered benchmarks with the rounds of
// all of them interleaved, then prints one line per goal,
// "NAME: MEASURED (goal <= GOAL)", MEASURED being the ratio of the medians.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "TempDatabase.h"

namespace {

/// A run that failed. Google Benchmark 1.8 put `skipped` (a reason) in the
/// place of `error_occurred`; Debian 12 has 1.7, Debian 13 1.9.
template <class Run>
bool Failed(const Run& run) {
    if constexpr (requires { run.error_occurred; })
        return run.error_occurred;
    else
        return run.skipped == decltype(run.skipped)::SkippedWithError;
}

/// The console report, keeping each benchmark's median time per pass. It takes
/// the place of the library's own report, so --benchmark_format has no effect.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: scripts/bench.sh reads the output through a pipe.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (Failed(run)) {
                failed_ = true;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    bool failed() const { return failed_; }
    /// Seconds, or nullptr when the benchmark did not run (filtered out or failed).
    const double* median(const std::string& name) const {
        const auto found = medians_.find(name);
        return found == medians_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, double> medians_;
    bool failed_ = false;
};

void PrintGoals(const MedianReporter& reporter) {
    for (const kavlora::bench::Goal& goal : kavlora::bench::Goals()) {
        const double* ours = reporter.median(goal.ours);
        const double* baseline = reporter.median(goal.baseline);
        if (!ours || !baseline) continue;
        std::printf("%s: %.2f (goal <= %g)\n", goal.name.c_str(), *ours / *baseline, goal.limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Interleaved rounds by default, so a slow spell of the disk hits both
    // sides of a comparison alike; a flag on the command line still wins.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], interleave};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The sides own attachments: close them before the client library stops.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::Shutdown();
    kavlora::testing::ShutDownEngineAndRemoveItsFolders();

    PrintGoals(reporter);
    return reporter.failed() ? 1 : 0;
}
