#include "estimator/orbit/fair_orbit_counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <thread>
#include <utility>

#include "estimator/sampling/fine_scale.h"
#include "runtime/fair_draw.h"
#include "runtime/random_jump.h"
#include "tests/estimator/orbit/orbit_reference.h"

namespace pidemo {
namespace {

using testing::SampledFairInside;

constexpr LcgJump kBack = JumpOf((std::uint64_t{1} << 32) - 1);

// The RandomSeed from which the next fair point is point `index` of `parity`.
std::uint32_t SeedBefore(const FairOrbitCounter& counter, unsigned parity, std::uint64_t index) {
  return kBack.Apply(counter.StateOfRank(static_cast<std::uint32_t>(2 * index + parity)));
}

unsigned AllCores() { return std::max(1U, std::thread::hardware_concurrency()); }

// Ranks against the fair draw itself: from state 0 the k-th state it takes
// has rank k (state 0 itself is rank 0). The first 150000 ranks, every
// 97th looked up, cross two units of the table; the last rank is the
// accepted state just before state 0.
TEST(FairOrbitCounterTest, RanksAreTheFairDrawsInOrder) {
  for (const std::int32_t side : {478, 348}) {
    const FairOrbitCounter counter = FairOrbitCounter::ForSide(side, 1);
    const std::uint16_t bound = counter.Geometry().Bound;
    RandomSource random;  // RandomSeed 0
    EXPECT_EQ(counter.StateOfRank(0), 0U);
    for (std::uint32_t rank = 1; rank < 150000; ++rank) {
      FairRandomBelow(random, bound);
      if (rank % 97 != 0) continue;
      ASSERT_EQ(counter.StateOfRank(rank), random.RandomSeed) << "side " << side << ", " << rank;
    }
    std::uint32_t last = kBack.Apply(0);
    while ((last >> 16) >= bound) last = kBack.Apply(last);
    EXPECT_EQ(counter.StateOfRank(FairAcceptedPerPeriod(bound) - 1), last);
    EXPECT_EQ(counter.PointsPerPeriod(), std::uint64_t{bound} * 32768);
  }
  // Seed 0's first point takes state 1 (rank 1), seed 1's 08088406h
  // (rank 2): the two parities.
  const FairOrbitCounter counter = FairOrbitCounter::ForSide(478, 1);
  EXPECT_EQ(counter.PointAfter(0).Parity, 1U);
  EXPECT_EQ(counter.PointAfter(0).Index, 0U);
  EXPECT_EQ(counter.PointAfter(1).Parity, 0U);
  EXPECT_EQ(counter.PointAfter(1).Index, 1U);
}

// Windows that start at a period's start, inside a unit, across units,
// across the period's end (as a refresh series does once the run is past
// a period) and far along, on both parities; and seeds as given.
TEST(FairOrbitCounterTest, EveryWindowAsSampled) {
  struct Window {
    unsigned Parity;
    std::uint64_t First;  // from the period's end when Back
    std::uint64_t Points;
    bool Back = false;
  };
  const Window windows[] = {
      {0, 0, 1},
      {1, 0, 2499},
      {0, 12345, 50001},
      {1, 23999, 2},
      {0, 3000, 6000, true},
      {1, 1, 2, true},
      {0, 2500, 2500, true},
      {1, 1000000000, 1000000},
  };
  for (const std::int32_t side : {478, 348}) {
    const FairOrbitCounter counter = FairOrbitCounter::ForSide(side, 1);
    const std::uint64_t period = counter.PointsPerPeriod();
    for (const Window& window : windows) {
      const std::uint64_t first = window.Back ? period - window.First : window.First;
      const std::uint32_t seed = SeedBefore(counter, window.Parity, first);
      ASSERT_EQ(counter.PointAfter(seed).Parity, window.Parity);
      ASSERT_EQ(counter.PointAfter(seed).Index, first);
      EXPECT_EQ(counter.InsideCount(seed, window.Points),
                SampledFairInside(counter.Geometry(), seed, window.Points))
          << "side " << side << ", parity " << window.Parity << ", from " << first << ", "
          << window.Points << " points";
    }
    for (const std::uint32_t seed : {0U, 0x384E0C22U, 0xFFFFFFFFU}) {
      EXPECT_EQ(counter.InsideCount(seed, 99999),
                SampledFairInside(counter.Geometry(), seed, 99999))
          << seed;
    }
  }
}

// The block that ends a jump: RandomSeed and the last point's draws as the
// fair draw leaves them, also past the period's end.
TEST(FairOrbitCounterTest, BlockEndsWhereSamplingEnds) {
  const FairOrbitCounter counter = FairOrbitCounter::ForSide(478, 1);
  const std::uint32_t near_end = SeedBefore(counter, 1, counter.PointsPerPeriod() - 2);
  for (const std::uint32_t seed : {0U, 1U, near_end}) {
    for (const std::uint64_t points : {1U, 2U, 40000U}) {
      RandomSource random{seed};
      std::uint16_t x = 0;
      std::uint16_t y = 0;
      for (std::uint64_t i = 0; i < points; ++i) {
        x = FairRandomBelow(random, counter.Geometry().Bound);
        y = FairRandomBelow(random, counter.Geometry().Bound);
      }
      const SamplingState block = counter.BlockFrom(seed, points);
      EXPECT_EQ(block.RandomSeed, random.RandomSeed) << seed << ", " << points;
      EXPECT_EQ(block.LastX, x) << seed << ", " << points;
      EXPECT_EQ(block.LastY, y) << seed << ", " << points;
      EXPECT_EQ(static_cast<std::uint64_t>(block.InsideCount),
                SampledFairInside(counter.Geometry(), seed, points));
    }
  }
}

using Pixel = std::pair<std::int32_t, std::int32_t>;

// A screen 60 pixels high, whose tables are computed at start: a window
// of each parity across the period's end, its count and its edge's hits
// as sampled, and whole periods adding their count.
TEST(FairOrbitCounterTest, ComputedTablesAsSampled) {
  constexpr std::int32_t kSide = 58;
  constexpr std::int32_t kEdge = kSide + 1;
  constexpr std::uint64_t kPoints = 3'000'000;
  const FairOrbitCounter counter = FairOrbitCounter::ForSide(kSide, AllCores());
  ASSERT_FALSE(FairOrbitCounter::HasBuiltInTable(kSide));
  const HitDisc disc = counter.Geometry();
  const std::uint64_t period = counter.PointsPerPeriod();
  for (const unsigned parity : {0U, 1U}) {
    const std::uint64_t from = period - kPoints / 2;
    RandomSource random{SeedBefore(counter, parity, from)};
    std::uint64_t inside = 0;
    std::map<Pixel, std::uint64_t> edge;
    for (std::uint64_t i = 0; i < kPoints; ++i) {
      const std::int32_t x = FairRandomBelow(random, disc.Bound);
      const std::int32_t y = FairRandomBelow(random, disc.Bound);
      const std::int32_t dx = x - disc.Centre;
      const std::int32_t dy = y - disc.Centre;
      if (dy * dy + dx * dx < disc.RadiusSquared) ++inside;
      const Pixel pixel{x / FineScale + 1, y / FineScale + 1};
      if (pixel.first == kEdge || pixel.second == kEdge) ++edge[pixel];
    }
    const OrbitPoint first{parity, static_cast<std::uint32_t>(from)};
    EXPECT_EQ(counter.WindowCount(first, kPoints), inside) << parity;
    std::map<Pixel, std::uint64_t> listed;
    for (const EdgeHits::PixelHits& hits : counter.EdgeHitsOf(parity)->InWindow(first, kPoints)) {
      listed[{hits.X, hits.Y}] = hits.Hits;
    }
    EXPECT_EQ(listed, edge) << parity;
    EXPECT_EQ(counter.WindowCount(first, 7 * period + kPoints),
              7 * counter.PeriodCount(parity) + inside);
  }
}

TEST(FairOrbitCounterTest, WindowsStayWithinTheDiscrepancy) {
  const FairOrbitCounter counter = FairOrbitCounter::ForSide(478, 1);
  const std::uint64_t period = counter.PointsPerPeriod();
  std::uint64_t mix = 88172645463325252ULL;
  for (int i = 0; i < 100; ++i) {
    mix ^= mix << 13;
    mix ^= mix >> 7;
    mix ^= mix << 17;
    const unsigned parity = mix & 1;
    const auto index = static_cast<std::uint32_t>((mix >> 1) % period);
    const std::uint64_t points = (mix >> 20) % (3 * period);
    const double share =
        static_cast<double>(counter.PeriodCount(parity)) / static_cast<double>(period);
    const auto count = static_cast<double>(counter.WindowCount({parity, index}, points));
    EXPECT_LE(std::abs(count - share * static_cast<double>(points)), counter.Discrepancy(parity))
        << parity << ", " << index << ", " << points;
  }
}

}  // namespace
}  // namespace pidemo
