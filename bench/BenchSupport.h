#pragma once

// What every benchmark of kavlora-bench shares: a pair of benchmarks (the
// program's code and a baseline doing the same work) compared against a goal.

#include <memory>
#include <exception>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Errors.h"
#include "TextCodec.h"

namespace kavlora::bench {

/// NAME: median time per pass of `ours` / that of `baseline` must stay <= limit.
struct Goal {
    std::string name;
    std::string ours;
    std::string baseline;
    double limit;
};

/// The goals registered so far, in registration order.
const std::vector<Goal>& Goals();

/// Rounds per side. The run interleaves the rounds of all benchmarks and
/// compares medians: with many short rounds, a slow spell of the shared disk
/// or processor spoils a few rounds of either side instead of one side's result.
constexpr int kRounds = 201;

namespace detail {

void AddGoal(Goal goal);
/// Real time in milliseconds, a fixed number of passes per round, medians shown.
void ApplyRoundSettings(benchmark::internal::Benchmark* benchmark, benchmark::IterationCount passes);

/// Registers one side. Side is made on its first round, outside the timing, and
/// destroyed with the registered benchmarks (benchmark::ClearRegisteredBenchmarks).
template <class Side>
void RegisterSide(const std::string& name, benchmark::IterationCount passes) {
    auto side = std::make_shared<std::unique_ptr<Side>>();
    auto run = [side](benchmark::State& state) {
        try {
            if (!*side) *side = std::make_unique<Side>();
            for (auto _ : state) (*side)->pass();
        } catch (const DatabaseError& error) {
            state.SkipWithError(Cp1254ToUtf8(error.what()).c_str());
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    };
    ApplyRoundSettings(benchmark::RegisterBenchmark(name.c_str(), run), passes);
}

}  // namespace detail

/// Registers NAME/ours and NAME/baseline, each running `passes` passes per
/// round, and the goal NAME: ours / baseline <= limit. Ours and Baseline are
/// default-constructible classes with a method pass() doing one unit of work.
template <class Ours, class Baseline>
void RegisterComparison(const std::string& name, benchmark::IterationCount passes, double limit) {
    const Goal goal{name, name + "/ours", name + "/baseline", limit};
    detail::RegisterSide<Ours>(goal.ours, passes);
    detail::RegisterSide<Baseline>(goal.baseline, passes);
    detail::AddGoal(goal);
}

}  // namespace kavlora::bench
