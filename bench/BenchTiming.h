#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Timing helpers shared by the benchmark programs that run their own rounds.
namespace kavlora::bench {

using Clock = std::chrono::steady_clock;

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace kavlora::bench
