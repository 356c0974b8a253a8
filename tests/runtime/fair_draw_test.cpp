// The fair draw: the original generator with rejection.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/fair_draw.h"

namespace pidemo {
namespace {

TEST(FairDrawTest, TakesTheHighHalvesBelowTheBoundAndStepsOverTheRest) {
  // The states from seed 0 are 00000001h, 08088406h, DC6DAC1Fh, 33DC589Ch,
  // 45DE2B0Dh, ABF18B42h: their high halves 0, 2056, 56429, 13276, 17886,
  // 44017. 56429 is at or above 47801, so it is skipped.
  RandomSource random;
  for (int value : {0, 2056, 13276, 17886, 44017}) {
    EXPECT_EQ(FairRandomBelow(random, 47801), value);
  }
  EXPECT_EQ(random.RandomSeed, 0xABF18B42u);
  // A bound of 1 takes only the high half 0: from seed 0 the very first.
  RandomSource one;
  EXPECT_EQ(FairRandomBelow(one, 1), 0);
  EXPECT_EQ(one.RandomSeed, 1u);
}

TEST(FairDrawTest, EveryValueIsEquallyLikelyOverThePeriod) {
  // Over the whole period every high half comes up 65536 times, so over
  // any stretch of whole periods each value below the bound does too; a
  // stretch of 2^22 draws already shows the fair spread closely,
  // where the original draw gives 0..17734 twice as often.
  constexpr std::uint16_t kBound = 47801;
  std::vector<int> below_split(2);
  RandomSource random;
  for (int i = 0; i < 1 << 22; ++i) ++below_split[FairRandomBelow(random, kBound) < 17735 ? 0 : 1];
  const double share = below_split[0] / static_cast<double>(below_split[0] + below_split[1]);
  EXPECT_NEAR(share, 17735.0 / kBound, 0.002);
}

// Counting a stretch's draws and skipping them agree with drawing one by
// one: lengths that are not whole rounds of the lanes, bounds that take
// nearly every step, nearly none, or exactly half (32768: the high halves'
// top bit).
TEST(FairDrawTest, CountsAndSkipsTheDrawsOfAStretchAsDrawingThemDoes) {
  struct Case {
    std::uint32_t seed;
    std::uint32_t steps;
    std::uint16_t bound;
  };
  const Case cases[] = {{0, 0, 47801},
                        {0, 1, 47801},
                        {0, 3, 47801},
                        {0, 7, 1},
                        {0x12345678, 4096, 47801},
                        {0xFFFFFFFF, 4099, 34801},
                        {42, 100'003, 65535},
                        {7, 65'541, 32768},
                        {99, 200'000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seed) + ", " + std::to_string(c.steps) + " steps, bound " +
                 std::to_string(c.bound));
    RandomSource random{c.seed};
    std::uint32_t draws = 0;
    std::uint32_t after_last_draw = c.seed;
    for (std::uint32_t step = 0; step < c.steps; ++step) {
      if (random.NextSeed() >> 16 < c.bound) {
        ++draws;
        after_last_draw = random.RandomSeed;
      }
    }
    EXPECT_EQ(FairDrawsWithin(c.seed, c.steps, c.bound), draws);
    EXPECT_EQ(SkipFairDraws(c.seed, draws, c.bound), after_last_draw);
  }
}

}  // namespace
}  // namespace pidemo
