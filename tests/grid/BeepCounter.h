/*
 * Swaps the grid's beep function for one that counts, and puts the earlier one back on
 * destruction, so overlapping counters must nest.
 */
#pragma once

#include "GridHooks.h"

namespace kavlora::testing {

/// Counts the grid's beeps while alive.
class BeepCounter {
public:
    BeepCounter() : previous_(SetGridBeep([this] { ++count; })) {}
    ~BeepCounter() { SetGridBeep(std::move(previous_)); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;
    int count = 0;

private:
    BeepFunction previous_;
};

}  // namespace kavlora::testing
