#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "estimator/orbit/edge_hits.h"
#include "estimator/orbit/orbit_point.h"
#include "estimator/sampling/hit_disc.h"
#include "estimator/sampling/sampling_kernel.h"

namespace pidemo {

// A source of points whose points repeat with the generator's orbit, seen
// through its tables: the counts of any stretch of a run, the hits of the
// pixels that stay grey longest, and where the generator ends up, all
// without sampling. The original source (OrbitCounter) and the fair one
// (FairOrbitCounter) each have one; FastForward takes a run on with either.
//
// A run's points fall into one of two parities, fixed by its seed, each
// with PointsPerPeriod points that then repeat.
class SourceOrbit {
 public:
  using OrbitPoint = pidemo::OrbitPoint;

  virtual ~SourceOrbit() = default;

  virtual const HitDisc& Geometry() const = 0;
  virtual std::uint64_t PointsPerPeriod() const = 0;
  // Where the next point drawn from RandomSeed `seed` stands.
  virtual OrbitPoint PointAfter(std::uint32_t seed) const = 0;
  // The inside count of `points` consecutive points of a parity from the
  // index `first` on, past the period's end as often as it takes.
  virtual std::uint64_t WindowCount(OrbitPoint first, std::uint64_t points) const = 0;
  // A whole period's count of a parity.
  virtual std::uint64_t PeriodCount(unsigned parity) const = 0;
  // A bound on how far any window of a parity's points strays from its
  // share of the period's count: |WindowCount - points x PeriodCount /
  // PointsPerPeriod| <= Discrepancy, for every first index and number of
  // points.
  virtual double Discrepancy(unsigned parity) const = 0;
  // The hits of a parity's points on column and row Side + 1; nothing
  // where they are too many to list.
  virtual std::optional<EdgeHits> EdgeHitsOf(unsigned parity) const = 0;
  // What a block of `points` points (at least 1) sampled from `seed` ends
  // with: RandomSeed, its inside count and its last point's draws.
  virtual SamplingState BlockFrom(std::uint32_t seed, std::uint64_t points) const = 0;

  // Points inside the circle among the `points` points drawn from
  // RandomSeed `seed` on.
  std::uint64_t InsideCount(std::uint32_t seed, std::uint64_t points) const {
    return WindowCount(PointAfter(seed), points);
  }
};

// The points inside the circle among the `points` points of `source`
// drawn from RandomSeed `seed` on, on the fastest path, counted only: the
// framebuffer is never looked at, as every point is promised white and the
// log, which none reaches, keeps the block from drawing.
inline std::uint64_t SampledInsideCount(PointSource source, const HitDisc& disc, std::uint32_t seed,
                                        std::uint64_t points) {
  constexpr std::int32_t kOffTheFramebuffer = 32767;
  const SamplingGeometry geometry{disc.Bound, disc.Centre,        disc.RadiusSquared,
                                  nullptr,    kOffTheFramebuffer, kOffTheFramebuffer};
  constexpr std::uint32_t kEveryDraw = std::uint32_t{1} << 16;
  HitLog none;
  SamplingState state{seed, 0, 0, 0};
  SampleSourceBlock(source, FastestSamplingPath(), geometry, {kEveryDraw, kEveryDraw}, 0, points,
                    state, &none);
  assert(none.Count == 0);
  return static_cast<std::uint64_t>(state.InsideCount);
}

// The Discrepancy of a parity's table of inside counts from the period's
// start, whose entry i counts the first points_before(i) points, the last
// entry the whole `period`, entries at most `widest_gap` points apart.
template <typename PointsBefore>
double CumulativeDiscrepancy(std::span<const std::uint32_t> cumulative, std::uint64_t period,
                             std::uint64_t widest_gap, PointsBefore points_before) {
  const double share = cumulative.back() / static_cast<double>(period);
  double lowest = 0;
  double highest = 0;
  for (std::size_t entry = 0; entry < cumulative.size(); ++entry) {
    const double excess = cumulative[entry] - share * static_cast<double>(points_before(entry));
    lowest = std::min(lowest, excess);
    highest = std::max(highest, excess);
  }
  // Between two entries a count from the start strays from its share by
  // at most a gap more than at the entry below it, either way; and a
  // point for the rounding of the doubles.
  return highest - lowest + 2 * static_cast<double>(widest_gap) + 1;
}

}  // namespace pidemo
