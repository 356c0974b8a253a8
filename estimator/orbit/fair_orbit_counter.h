#pragma once

#include <cstdint>
#include <optional>

#include "estimator/orbit/fair_orbit_table.h"
#include "estimator/orbit/source_orbit.h"

namespace pidemo {

// The fair source's counts, edge hits and end states for any number of
// points from any seed, from its orbit tables (estimator/orbit/fair_orbit_table.h)
// as OrbitCounter has them for the original:
//
//   inside = whole periods x the period's count + the count of a window,
//
// a window's count the difference of two counts from the period's start,
// each a table entry and at most 32768 points sampled forward from it.
// Going from a state to its rank, or back, steps through at most one unit
// of 65536 places of the orbit.
//
//   FairOrbitCounter counter = FairOrbitCounter::ForSide(478, 1);   // 640x480
//   counter.PointsPerPeriod() == 1566343168                         // 47801 x 32768
class FairOrbitCounter final : public SourceOrbit {
 public:
  // The built-in tables of the screen whose square has its far edges at
  // `side`, or, for other screens, tables computed now on `threads`
  // threads (the orbit twice, about a second on all cores).
  static FairOrbitCounter ForSide(std::int32_t side, unsigned threads);
  static bool HasBuiltInTable(std::int32_t side);

  FairOrbitCounter(const HitDisc& geometry, FairOrbitTable table,
                   std::optional<ComputedFairOrbitTable> storage = std::nullopt);
  FairOrbitCounter(FairOrbitCounter&& other) noexcept;
  FairOrbitCounter& operator=(FairOrbitCounter&&) = delete;

  const HitDisc& Geometry() const override { return geometry_; }
  std::uint64_t PointsPerPeriod() const override { return FairPointsPerPeriod(geometry_.Bound); }
  OrbitPoint PointAfter(std::uint32_t seed) const override;
  std::uint64_t WindowCount(OrbitPoint first, std::uint64_t points) const override;
  std::uint64_t PeriodCount(unsigned parity) const override;
  double Discrepancy(unsigned parity) const override { return discrepancy_[parity]; }
  std::optional<EdgeHits> EdgeHitsOf(unsigned parity) const override;
  SamplingState BlockFrom(std::uint32_t seed, std::uint64_t points) const override;

  // The accepted state of rank `rank` (below bound x 65536).
  std::uint32_t StateOfRank(std::uint32_t rank) const;

 private:
  // The unit of places that holds the accepted state of rank `rank`.
  std::uint32_t UnitOfRank(std::uint32_t rank) const;
  // The accepted states at places below `place` (at most 2^32).
  std::uint64_t AcceptedBefore(std::uint64_t place) const;
  // The inside count of the parity's points 0 .. index - 1, index at most
  // a period.
  std::uint64_t CountToIndex(unsigned parity, std::uint64_t index) const;

  HitDisc geometry_;
  std::optional<ComputedFairOrbitTable> storage_;
  FairOrbitTable table_;
  double discrepancy_[2] = {0, 0};
};

}  // namespace pidemo
