#include "platform/pacing/poll_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace pidemo {
namespace {

using namespace std::chrono_literals;

struct BudgetCase {
  const char* what;
  std::uint64_t polls;
  std::chrono::nanoseconds elapsed;
  std::uint64_t next;
};

TEST(NextPollBudgetTest, AimsAtTheIntervalWithinItsLimits) {
  const BudgetCase cases[] = {
      {"steady", 100'000, 1ms, 100'000},
      {"slower loop shrinks at once", 100'000, 2ms, 50'000},
      {"much slower loop", 100'000, 1s, 100},
      {"faster loop grows at most fourfold", 1'000, 10us, 4'000},
      {"a clock that saw no time passing", 1'000, 0ns, 4'000},
      {"never below one", 1, 1s, 1},
      {"never above the largest", kLargestPollBudget, 1ns, kLargestPollBudget},
      {"from no polls at all", 0, 1ms, 1},
  };
  for (const BudgetCase& c : cases) {
    EXPECT_EQ(NextPollBudget(c.polls, c.elapsed, 1ms), c.next) << c.what;
  }
}

// A loop of constant speed, serviced as the budget says: from the first
// budget the services settle at the interval within a few dozen services.
TEST(NextPollBudgetTest, SettlesOnTheLoopsRate) {
  constexpr double kPollsPerNanosecond = 0.05;  // 50 million polls a second
  std::uint64_t budget = 1;
  for (int service = 0; service < 30; ++service) {
    const auto elapsed = std::chrono::nanoseconds(
        static_cast<std::int64_t>(static_cast<double>(budget) / kPollsPerNanosecond));
    budget = NextPollBudget(budget, elapsed, 1ms);
  }
  EXPECT_NEAR(static_cast<double>(budget), 50'000.0, 1.0);
}

}  // namespace
}  // namespace pidemo
