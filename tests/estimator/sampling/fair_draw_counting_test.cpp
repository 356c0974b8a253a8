// The fair draws' count of a stretch on this CPU's fastest path, against
// the portable count (itself checked against drawing one by one).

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

}  // namespace
}  // namespace pidemo
