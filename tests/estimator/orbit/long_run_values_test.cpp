#include "estimator/orbit/long_run_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "estimator/orbit/orbit_counter.h"
#include "tests/estimator/run/run_rig.h"

namespace pidemo {
namespace {

using testing::RunRig;

// How many of the 65536 high halves of the state RandomBelow(bound) turns
// into each result, counted one by one.
std::vector<std::uint64_t> DrawWeights(std::uint16_t bound) {
  std::vector<std::uint64_t> weights(bound);
  for (std::uint32_t high = 0; high < 65536; ++high) ++weights[high % bound];
  return weights;
}

// Every point of the disc's bounding square put through the hit test, with
// each point's weight the product of its coordinates' weights; the points
// outside that square are outside the disc and weigh nothing.
std::uint64_t BruteForceWeightedInside(const HitDisc& disc,
                                       const std::vector<std::uint64_t>& weights) {
  std::int64_t radius = 0;
  while (radius * radius < disc.RadiusSquared) ++radius;
  const std::int64_t first = std::max<std::int64_t>(0, disc.Centre - radius);
  const std::int64_t last = std::min<std::int64_t>(disc.Bound - 1, disc.Centre + radius);
  std::uint64_t sum = 0;
  for (std::int64_t x = first; x <= last; ++x) {
    for (std::int64_t y = first; y <= last; ++y) {
      const std::int64_t dx = x - disc.Centre;
      const std::int64_t dy = y - disc.Centre;
      if (dy * dy + dx * dx < disc.RadiusSquared) {
        sum += weights[static_cast<std::size_t>(x)] * weights[static_cast<std::size_t>(y)];
      }
    }
  }
  return sum;
}

TEST(LongRunValuesTest, DiscIsTheOneTheRunSamples) {
  for (const int height : {2, 3, 100, 350, 480, 657}) {
    RunRig rig(ScreenSize{640, height});
    rig.StopAfter(1);
    rig.run.Execute();
    const auto disc = HitDiscForMaxY(height - 1);
    ASSERT_TRUE(disc.has_value()) << height;
    EXPECT_EQ(disc->Bound, rig.run.SampleRange) << height;
    EXPECT_EQ(disc->Centre, rig.run.Centre) << height;
    EXPECT_EQ(disc->RadiusSquared, rig.run.RadiusSquared) << height;
  }
}

TEST(LongRunValuesTest, NoDiscWhereTheFirstDrawStopsTheRun) {
  EXPECT_FALSE(HitDiscForMaxY(0).has_value());
  EXPECT_FALSE(HitDiscForMaxY(657).has_value());
  EXPECT_FALSE(HitDiscForMaxY(32767).has_value());
  EXPECT_EQ(HitDiscForMaxY(656)->Bound, 65501);
  EXPECT_EQ(HitDiscForMaxY(1)->Bound, 1);
}

// Screens small enough for the brute force, on both sides of a bound of
// 32768 (where each result comes from 2 or 3 high halves, or from 1 or 2),
// and with 65536 mod bound both inside and beyond the disc.
TEST(LongRunValuesTest, ExpectationsMatchTheBruteForce) {
  for (const int max_y : {1, 2, 3, 4, 7, 40, 97, 200, 330}) {
    const HitDisc disc = *HitDiscForMaxY(max_y);
    const std::uint64_t bound = disc.Bound;
    EXPECT_EQ(OriginalExpectationFor(disc),
              ExactFraction::Reduced(16 * BruteForceWeightedInside(disc, DrawWeights(disc.Bound)),
                                     std::uint64_t{1} << 32))
        << max_y;
    EXPECT_EQ(FairExpectationFor(disc),
              ExactFraction::Reduced(
                  16 * BruteForceWeightedInside(
                           disc, std::vector<std::uint64_t>(static_cast<std::size_t>(bound), 1)),
                  bound * bound))
        << max_y;
  }
}

TEST(LongRunValuesTest, ReferenceScreensSettleWhereTheirLessonSays) {
  struct Case {
    int max_y;
    const char* original;
    const char* fair;
  };
  for (const Case& c :
       {Case{479, "2.33143309876", "3.14145776575"}, Case{349, "3.54329802096", "3.14140625824"}}) {
    const HitDisc disc = *HitDiscForMaxY(c.max_y);
    EXPECT_EQ(DecimalText(OriginalExpectationFor(disc), 11), c.original) << c.max_y;
    EXPECT_EQ(DecimalText(FairExpectationFor(disc), 11), c.fair) << c.max_y;
  }
}

// A whole period of either parity, as sampled point by point in the orbit
// period test: 312919678 points inside for seed 0's parity (the odd), and
// 312919672 for the even. Seed 1's first X comes from place 2.
TEST(LongRunValuesTest, WholePeriodIsThatOfTheSeedsParity) {
  const OrbitCounter counter = OrbitCounter::ForSide(478, 1);
  constexpr std::uint64_t kPeriod = std::uint64_t{1} << 31;
  EXPECT_EQ(PeriodValue(counter, 0), ExactFraction::Reduced(16 * 312919678ULL, kPeriod));
  EXPECT_EQ(DecimalText(PeriodValue(counter, 0), 12), "2.331433281302");
  EXPECT_EQ(PeriodValue(counter, 1), ExactFraction::Reduced(16 * 312919672ULL, kPeriod));
  // 0xFFFFFFFF is the state before 0: its first X is state 0 itself, at
  // place 0, the even parity as seed 1's.
  EXPECT_EQ(PeriodValue(counter, 0xFFFFFFFFu), PeriodValue(counter, 1));
}

}  // namespace
}  // namespace pidemo
