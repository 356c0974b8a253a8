// The fair draws' count of a stretch on this CPU's fastest path, against
// the portable count (itself checked against drawing one by one), and the
// skip that counts its way ahead against skipping one draw at a time.

#include "estimator/sampling/fair_draw_counting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/fair_draw.h"

namespace pidemo {
namespace {

// Lengths around the 32 chains of a round, bounds that take nearly every
// step, nearly none, or the high halves' top bit.
TEST(FairDrawCountingTest, CountsAsThePortableCountDoes) {
  for (const std::uint16_t bound :
       {std::uint16_t{47801}, std::uint16_t{65535}, std::uint16_t{32768}, std::uint16_t{3}}) {
    for (const std::uint32_t steps : {0U, 1U, 31U, 32U, 33U, 4096U, 4127U, 100'003U}) {
      for (const std::uint32_t seed : {0U, 0x12345678U, 0xFFFFFFFFU}) {
        EXPECT_EQ(CountFairDraws(seed, steps, bound), FairDrawsWithin(seed, steps, bound))
            << "seed " << seed << ", " << steps << " steps, bound " << bound;
      }
    }
  }
}

// Skips that end inside the first run, exactly at its last draw, just past
// it and many runs on; a bound that takes nearly every step, and one that
// takes so few that a run of steps often holds no draw at all.
TEST(FairDrawCountingTest, SkipsToTheStateOfTheLastDrawSkipped) {
  struct Case {
    std::uint16_t bound;
    std::uint64_t draws;
  };
  const std::uint32_t seed = 0x9E3779B9U;
  const std::uint32_t in_first_run = CountFairDraws(seed, 512, 47801);
  const Case cases[] = {
      {47801, 0},
      {47801, 1},
      {47801, 63},
      {47801, in_first_run},
      {47801, in_first_run + 1},
      {47801, 1'000'003},
      {65535, 4096},
      {3, 1},
      {3, 7},
  };
  for (const Case& c : cases) {
    for (const std::uint32_t start : {seed, 0U, 0xFFFFFFFFU}) {
      EXPECT_EQ(SkipCountedFairDraws(start, c.draws, c.bound),
                SkipFairDraws(start, c.draws, c.bound))
          << "seed " << start << ", " << c.draws << " draws, bound " << c.bound;
    }
  }
}

}  // namespace
}  // namespace pidemo
