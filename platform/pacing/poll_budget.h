#pragma once

#include <chrono>
#include <cstdint>

namespace pidemo {

// How many empty keyboard polls the sampling loop may make before the
// keyboard's input source (the window, the page) is serviced again.
// Services should come about once per interval whatever the machine's
// speed: often enough that keys, frames and a window's events are handled
// promptly, rarely enough that the loop keeps its full speed.
//
// The next budget is the rate just measured (polls per elapsed time spent in
// the loop) times the interval. It grows at most kPollBudgetGrowth-fold at a
// time, so that one interval the scheduler shortened, or a clock too coarse
// to see it (elapsed 0), cannot throw it far off; it shrinks at once, so a
// slower loop is serviced on time from the next interval on. It is never
// below 1 nor above kLargestPollBudget.
//   NextPollBudget(1000, 10us, 1ms) == 4000      (growth limited)
//   NextPollBudget(100000, 2ms, 1ms) == 50000    (shrinks at once)
inline constexpr std::uint64_t kFirstPollBudget = 1000;
inline constexpr std::uint64_t kPollBudgetGrowth = 4;
inline constexpr std::uint64_t kLargestPollBudget = std::uint64_t{1} << 32;

std::uint64_t NextPollBudget(std::uint64_t polls, std::chrono::nanoseconds elapsed,
                             std::chrono::nanoseconds interval);

}  // namespace pidemo
