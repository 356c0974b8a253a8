/*
 * Checks a generator whose 32-bit state is a public field, so a test can set it, draw, and compare
 * both the draw and the state left behind. A draw steps the state once and then takes the upper 16
 * bits of the new state modulo the bound. The order shows from state 0: the step gives 1, whose
 * upper half is 0, so the first draw is 0.
 */
#include "runtime/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace pidemo {
namespace {

struct Draw {
  std::uint16_t value;
  std::uint32_t state_after;
};

TEST(RandomSourceTest, DrawsFromSeedZeroGiveTheKnownSequence) {
  // The third state shows the reduction: its upper half DC6Dh is 56429, and 56429 - 47801 = 8628.
  const std::vector<Draw> expected = {{0, 0x00000001},     {2056, 0x08088406},
                                      {8628, 0xDC6DAC1F},  {13276, 0x33DC589C},
                                      {17886, 0x45DE2B0D}, {44017, 0xABF18B42}};
  RandomSource random;
  for (const Draw& draw : expected) {
    EXPECT_EQ(random.RandomBelow(47801), draw.value);
    EXPECT_EQ(random.RandomSeed, draw.state_after);
  }
}

TEST(RandomSourceTest, DrawsFromSeedOneAreTheSameSequenceOneStepOn) {
  RandomSource random;
  random.RandomSeed = 1;
  for (int value : {2056, 8628, 13276, 17886, 44017, 20885}) {
    EXPECT_EQ(random.RandomBelow(47801), value);
  }
  EXPECT_EQ(random.RandomSeed, 0x5195C04Bu);
}

TEST(RandomSourceTest, ClockReadingBecomesTheSeedWithoutAStep) {
  RandomSource random;
  // From the top byte down the seed holds 56 (38h), 78 (4Eh), 12 (0Ch) and 34 (22h).
  random.SeedFromClock({.Hour = 12, .Minute = 34, .Second = 56, .Hundredths = 78});
  EXPECT_EQ(random.RandomSeed, 0x384E0C22u);
  for (int value : {3614, 43767, 36684, 33893}) {
    EXPECT_EQ(random.RandomBelow(47801), value);
  }
}

TEST(RandomSourceTest, MidnightSeedsZero) {
  RandomSource random;
  random.RandomSeed = 12345;
  random.SeedFromClock({});
  EXPECT_EQ(random.RandomSeed, 0u);
}

TEST(RandomSourceTest, DegenerateBoundsStillStepTheState) {
  RandomSource random;
  EXPECT_EQ(random.RandomBelow(0), 0);
  EXPECT_EQ(random.RandomSeed, 1u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random.RandomBelow(1), 0);
  // One draw with bound 0 and 100 with bound 1 make 101 steps.
  EXPECT_EQ(random.RandomSeed, [] {
    RandomSource reference;
    for (int i = 0; i < 101; ++i) reference.NextSeed();
    return reference.RandomSeed;
  }());
}

TEST(RandomSourceTest, LargestBoundFromSeedZeroGivesZero) {
  RandomSource random;
  EXPECT_EQ(random.RandomBelow(65535), 0);
}

}  // namespace
}  // namespace pidemo
