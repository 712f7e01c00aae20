#include "BenchSupport.h"

namespace kavlora::bench {
namespace {

std::vector<Goal>& GoalList() {
    static std::vector<Goal> goals;  // filled by static registration, before main
    return goals;
}

}  // namespace

const std::vector<Goal>& Goals() { return GoalList(); }

namespace detail {

void AddGoal(Goal goal) { GoalList().push_back(std::move(goal)); }

void ApplyRoundSettings(benchmark::internal::Benchmark* benchmark, benchmark::IterationCount passes) {
    // A fixed pass count keeps every round the same amount of work and spares
    // the library's trial runs, which would write rows outside any round.
    benchmark->Iterations(passes)
        ->Repetitions(kRounds)
        ->UseRealTime()  // waiting for the disk is the cost; CPU time would hide it
        ->Unit(benchmark::kMillisecond)
        ->DisplayAggregatesOnly();
}

}  // namespace detail
}  // namespace kavlora::bench
