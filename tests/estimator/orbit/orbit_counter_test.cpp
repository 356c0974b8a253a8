/*
 * Holds OrbitCounter's counts of points inside the disc against plain sampling of the same points.
 * A window of points is named by a parity and an index: SeedBefore turns that pair into a seed,
 * NextPoint turns the seed back into the pair, and SampledInside draws the window's points one by
 * one as the reference. Windows that can span whole periods would take too long to draw, so they
 * are checked by arithmetic with PeriodCount and by the bound that Discrepancy gives.
 */
#include "estimator/orbit/orbit_counter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "estimator/orbit/built_in_orbit_tables.h"
#include "runtime/random_orbit.h"
#include "tests/estimator/orbit/orbit_reference.h"

namespace pidemo {
namespace {

using testing::SampledInside;

// The RandomSeed from which the next point is point `index` of `parity`.
std::uint32_t SeedBefore(unsigned parity, std::uint64_t index) {
  // A point takes two places of the orbit, so point 3 of parity 1 has its X at place 2 * 3 + 1 = 7
  // and its seed is the state at place 6. Point 0 of parity 0 wraps to 2^32 - 1, the place before
  // place 0.
  return StateAtOrbitPosition(static_cast<std::uint32_t>(2 * index + parity - 1));
}

TEST(OrbitCounterTest, KnownCountsFromSeedZero) {
  const OrbitCounter counter = OrbitCounter::ForSide(478, 1);
  EXPECT_EQ(counter.InsideCount(0, 2500), 364U);
  EXPECT_EQ(counter.InsideCount(0, 5000), 730U);
  EXPECT_EQ(counter.InsideCount(0, 25000), 3621U);
  // Seed 0's first point takes its X from place 1: the odd parity.
  EXPECT_EQ(OrbitCounter::NextPoint(0).Parity, 1U);
  EXPECT_EQ(counter.PeriodCount(1), 312919678U);
}

TEST(OrbitCounterTest, EveryWindowAsSampled) {
  constexpr std::uint64_t kStride = kOrbitStride;
  constexpr std::uint64_t kPeriod = kPointsPerPeriod;
  struct Window {
    unsigned Parity;
    std::uint64_t First;
    std::uint64_t Points;
  };
  // Windows that start on an entry, just past one, just before one and
  // half way; that cross one entry or several; that run past the
  // period's end; lengths around a refresh and a stride.
  const Window windows[] = {
      {0, 0, 1},
      {1, 0, 2499},
      {0, 5 * kStride, 2501},
      {1, 5 * kStride + 1, kStride},
      {0, 7 * kStride - 1, 2},
      {1, 9 * kStride + kStride / 2, kStride / 2},
      {0, 9 * kStride + kStride / 2 + 1, kStride / 2 - 1},
      {1, 1234567, 3 * kStride + 17},
      {0, kPeriod - 3000, 6000},
      {1, kPeriod - 1, 2},
      {0, kPeriod - kStride / 2, kStride + 5},
      {1, 1000000000, 1000000},
  };
  for (const std::int32_t side : {478, 348}) {
    const OrbitCounter counter = OrbitCounter::ForSide(side, 1);
    for (const Window& window : windows) {
      const std::uint32_t seed = SeedBefore(window.Parity, window.First);
      // NextPoint must undo SeedBefore here; otherwise the two counts below could agree over a
      // window other than the one listed.
      ASSERT_EQ(OrbitCounter::NextPoint(seed).Parity, window.Parity);
      ASSERT_EQ(OrbitCounter::NextPoint(seed).Index, window.First);
      EXPECT_EQ(counter.InsideCount(seed, window.Points),
                SampledInside(counter.Geometry(), seed, window.Points))
          << "side " << side << ", parity " << window.Parity << ", from " << window.First << ", "
          << window.Points << " points";
    }
  }
}

TEST(OrbitCounterTest, SeedsAsGivenAsSampled) {
  const OrbitCounter counter = OrbitCounter::ForSide(478, 1);
  for (const std::uint32_t seed : {1U, 0x384E0C22U, 305419896U, 0xFFFFFFFFU}) {
    for (const std::uint64_t points : {1U, 2500U, 99999U, 400000U}) {
      EXPECT_EQ(counter.InsideCount(seed, points), SampledInside(counter.Geometry(), seed, points))
          << seed << ", " << points;
    }
  }
}

TEST(OrbitCounterTest, WholePeriodsAddTheirCount) {
  const OrbitCounter counter = OrbitCounter::ForSide(348, 1);
  for (const unsigned parity : {0U, 1U}) {
    const OrbitCounter::OrbitPoint first{parity, 123456789};
    const std::uint64_t rest = counter.WindowCount(first, 40000);
    // Seven periods are 15,032,385,536 points, more than 32 bits hold, and must add exactly seven
    // times the period's count to that of the 40000 points left over.
    EXPECT_EQ(counter.WindowCount(first, 7 * kPointsPerPeriod + 40000),
              7 * counter.PeriodCount(parity) + rest);
    EXPECT_EQ(counter.WindowCount(first, kPointsPerPeriod), counter.PeriodCount(parity));
  }
}

TEST(OrbitCounterTest, WindowsStayWithinTheDiscrepancy) {
  const OrbitCounter counter = OrbitCounter::ForSide(478, 1);
  std::uint64_t mix = 88172645463325252ULL;
  for (int i = 0; i < 300; ++i) {
    // A xorshift sequence from a fixed start, so each run of the test checks the same 300 windows.
    // Their lengths stay below three periods.
    mix ^= mix << 13;
    mix ^= mix >> 7;
    mix ^= mix << 17;
    const unsigned parity = mix & 1;
    const auto index = static_cast<std::uint32_t>((mix >> 1) % kPointsPerPeriod);
    const std::uint64_t points = (mix >> 20) % (3 * kPointsPerPeriod);
    const double share =
        static_cast<double>(counter.PeriodCount(parity)) / static_cast<double>(kPointsPerPeriod);
    const auto count = static_cast<double>(counter.WindowCount({parity, index}, points));
    // An even spread would put share * points inside: for parity 1, 2500 points give about 364.29,
    // where the window from seed 0 holds 364. The bound has to cover that gap for windows of other
    // starts and lengths too.
    EXPECT_LE(std::abs(count - share * static_cast<double>(points)), counter.Discrepancy(parity))
        << parity << ", " << index << ", " << points;
  }
}

TEST(OrbitCounterTest, BuiltInScreens) {
  EXPECT_EQ(BuiltInOrbitTableSides(), (std::vector<std::int32_t>{478, 348}));
  EXPECT_TRUE(OrbitCounter::HasBuiltInTable(478));
  EXPECT_TRUE(OrbitCounter::HasBuiltInTable(348));
  EXPECT_FALSE(OrbitCounter::HasBuiltInTable(598));
}

}  // namespace
}  // namespace pidemo
