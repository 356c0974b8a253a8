/*
 * Scales the last number of polls by interval over elapsed time and keeps the result between 1 and
 * a ceiling set by that number.
 */
#include "platform/pacing/poll_budget.h"

#include <algorithm>

namespace pidemo {

std::uint64_t NextPollBudget(std::uint64_t polls, std::chrono::nanoseconds elapsed,
                             std::chrono::nanoseconds interval) {
  // Zero polls count as one here, so the ceiling is at least 4.
  const std::uint64_t ceiling =
      std::min(kLargestPollBudget, std::max<std::uint64_t>(polls, 1) * kPollBudgetGrowth);
  if (elapsed.count() <= 0) return ceiling;
  // In floating point: polls times interval can pass 2^64 for long intervals.
  const double wanted = static_cast<double>(polls) * static_cast<double>(interval.count()) /
                        static_cast<double>(elapsed.count());
  // Compared before the cast, since converting a double too large for 64 bits is undefined.
  if (wanted >= static_cast<double>(ceiling)) return ceiling;
  return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(wanted));
}

}  // namespace pidemo
