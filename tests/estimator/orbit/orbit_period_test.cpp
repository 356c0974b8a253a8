// Each parity's whole period (2^31 points) sampled on every core, point by
// point with the sampling loop's own kernel, against the orbit tables and
// the edge's hits; and the same for the fair source's period.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "estimator/orbit/edge_hits.h"
#include "estimator/orbit/fair_orbit_counter.h"
#include "estimator/orbit/orbit_counter.h"
#include "estimator/sampling/sampling_kernel.h"
#include "runtime/fair_draw.h"
#include "runtime/random_jump.h"
#include "runtime/random_orbit.h"

namespace pidemo {
namespace {

using Pixel = std::pair<std::int32_t, std::int32_t>;

// Each thread fills a share of its own, so no lock is needed, and shares merge by adding Inside
// and the hits of equal pixels. A pixel without hits has no entry.
struct PeriodSample {
  std::uint64_t Inside = 0;
  // Hits on column and row Side + 1.
  std::map<Pixel, std::uint64_t> EdgeHits;
};

// Cuts the period into 2^31 / 2^16 = 32768 blocks, which the threads take as they come free. Each
// block works out its start state from its own place in the orbit, so the totals do not depend on
// which thread samples a block or in what order.
PeriodSample SamplePeriod(std::int32_t side, unsigned parity) {
  const HitDisc orbit = *HitDiscForMaxY(side + 1);
  const std::int32_t screen = side + 2;
  const SamplingGeometry geometry{orbit.Bound, orbit.Centre, orbit.RadiusSquared,
                                  nullptr,     screen,       screen};
  // Everything short of the largest draw is promised white, so only the
  // edge's hits are logged.
  const auto largest = static_cast<std::uint32_t>(side) * 100;
  constexpr std::uint64_t kBlock = std::uint64_t{1} << 16;
  constexpr std::uint64_t kBlocks = kPointsPerPeriod / kBlock;
  std::atomic<std::uint64_t> next{0};
  // hardware_concurrency may return 0, and the calling thread needs a share in any case.
  std::vector<PeriodSample> shares(std::max(1U, std::thread::hardware_concurrency()));
  const auto work = [&](PeriodSample& share) {
    // A point logs at most one hit, so one offset per point is room enough for any block.
    std::vector<std::uint32_t> offsets(kBlock);
    for (std::uint64_t block = next++; block < kBlocks; block = next++) {
      // Block 0 of parity 0 has place 0, and place - 1 then wraps to 2^32 - 1, the place before
      // it. The last block starts at 2 * 32767 * 65536 + parity, still within 32 bits.
      const auto place = static_cast<std::uint32_t>(2 * block * kBlock + parity);
      SamplingState state{StateAtOrbitPosition(place - 1), 0, 0, 0};
      HitLog log{offsets.data(), 0};
      SampleBlock(FastestSamplingPath(), geometry, {largest, largest}, kBlock, state, &log);
      share.Inside += static_cast<std::uint64_t>(state.InsideCount);
      for (std::size_t i = 0; i < log.Count; ++i) {
        // An offset is row * screen + column: for side 478 the screen is 480 wide, and offset
        // 230399 gives column 479 and row 479, the corner.
        ++share.EdgeHits[{
            static_cast<std::int32_t>(offsets[i] % static_cast<std::uint32_t>(screen)),
            static_cast<std::int32_t>(offsets[i] / static_cast<std::uint32_t>(screen))}];
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    // The calling thread works on share 0 itself. jthread copies its arguments, hence std::ref.
    // Leaving the braces joins the threads, so the sums below read finished shares.
    for (std::size_t i = 1; i < shares.size(); ++i) threads.emplace_back(work, std::ref(shares[i]));
    work(shares[0]);
  }
  PeriodSample total;
  for (const PeriodSample& share : shares) {
    total.Inside += share.Inside;
    for (const auto& [pixel, hits] : share.EdgeHits) total.EdgeHits[pixel] += hits;
  }
  return total;
}

TEST(OrbitPeriodTest, EachParityAsSampled) {
  // 640x480 and 640x350 from the built-in tables, 800x600 from tables
  // computed at start.
  for (const std::int32_t side : {478, 348, 598}) {
    const OrbitCounter counter = OrbitCounter::ForSide(side, std::thread::hardware_concurrency());
    std::uint64_t corner_hits = 0;
    for (const unsigned parity : {0U, 1U}) {
      const PeriodSample sampled = SamplePeriod(side, parity);
      EXPECT_EQ(counter.PeriodCount(parity), sampled.Inside) << side << ", parity " << parity;
      const std::optional<EdgeHits> edge = EdgeHits::Find(side, parity);
      ASSERT_TRUE(edge);
      std::map<Pixel, std::uint64_t> counted;
      // A whole period holds the same points from any start, so index 12345 must give the hits of
      // a sample begun at point 0.
      for (const EdgeHits::PixelHits& pixel : edge->InWindow({parity, 12345}, kPointsPerPeriod)) {
        counted[{pixel.X, pixel.Y}] = pixel.Hits;
      }
      // The maps must name the same pixels too: one listed with zero hits would fail, since
      // sampling makes no such entry.
      EXPECT_TRUE(counted == sampled.EdgeHits) << "edge hits differ, side " << side;
      const auto corner = sampled.EdgeHits.find({side + 1, side + 1});
      if (corner != sampled.EdgeHits.end()) corner_hits += corner->second;
      if (side == 478 && parity == 1) {
        // Seed 0's parity.
        EXPECT_EQ(sampled.Inside, 312919678U);
      }
    }
    if (side == 478) {
      EXPECT_EQ(corner_hits, 1U) << "the corner, over both parities' periods";
    }
  }
}

// The fair draw one point after another, in blocks of 32768 points (a
// period is `bound` of them), each from the state before its first X.
PeriodSample SampleFairPeriod(const FairOrbitCounter& counter, unsigned parity) {
  const HitDisc disc = counter.Geometry();
  // Only the largest draw, Bound - 1, falls on the edge: for side 478, 47800 / 100 + 1 = 479,
  // while 47799 gives 478.
  const std::int32_t edge = (disc.Bound - 1) / 100 + 1;
  constexpr std::uint64_t kBlock = 32768;
  const std::uint64_t blocks = counter.PointsPerPeriod() / kBlock;
  // The generator runs through all 2^32 states before it repeats, so 2^32 - 1 steps forward amount
  // to one step back.
  constexpr LcgJump kBack = JumpOf((std::uint64_t{1} << 32) - 1);
  std::atomic<std::uint64_t> next{0};
  std::vector<PeriodSample> shares(std::max(1U, std::thread::hardware_concurrency()));
  const auto work = [&](PeriodSample& share) {
    for (std::uint64_t block = next++; block < blocks; block = next++) {
      // Two ranks per point make 2 * 47801 * 32768 = 3,132,686,336 for side 478, so the cast to 32
      // bits loses nothing.
      const auto rank = static_cast<std::uint32_t>(2 * block * kBlock + parity);
      RandomSource random{kBack.Apply(counter.StateOfRank(rank))};
      for (std::uint64_t i = 0; i < kBlock; ++i) {
        const std::int32_t x = FairRandomBelow(random, disc.Bound);
        const std::int32_t y = FairRandomBelow(random, disc.Bound);
        const std::int32_t dx = x - disc.Centre;
        const std::int32_t dy = y - disc.Centre;
        if (dy * dy + dx * dx < disc.RadiusSquared) ++share.Inside;
        const Pixel pixel{x / 100 + 1, y / 100 + 1};
        // An edge pixel counts its points whether or not they are inside the disc, and a point on
        // the corner counts once.
        if (pixel.first == edge || pixel.second == edge) ++share.EdgeHits[pixel];
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 1; i < shares.size(); ++i) threads.emplace_back(work, std::ref(shares[i]));
    work(shares[0]);
  }
  PeriodSample total;
  for (const PeriodSample& share : shares) {
    total.Inside += share.Inside;
    for (const auto& [pixel, hits] : share.EdgeHits) total.EdgeHits[pixel] += hits;
  }
  return total;
}

TEST(OrbitPeriodTest, EachFairParityAsSampled) {
  const FairOrbitCounter counter = FairOrbitCounter::ForSide(478, 1);
  for (const unsigned parity : {0U, 1U}) {
    const PeriodSample sampled = SampleFairPeriod(counter, parity);
    EXPECT_EQ(counter.PeriodCount(parity), sampled.Inside) << "parity " << parity;
    std::map<Pixel, std::uint64_t> counted;
    for (const EdgeHits::PixelHits& pixel :
         counter.EdgeHitsOf(parity)->InWindow({parity, 12345}, counter.PointsPerPeriod())) {
      counted[{pixel.X, pixel.Y}] = pixel.Hits;
    }
    EXPECT_TRUE(counted == sampled.EdgeHits) << "edge hits differ, parity " << parity;
  }
}

}  // namespace
}  // namespace pidemo
