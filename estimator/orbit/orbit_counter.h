#pragma once

#include <cstdint>
#include <optional>

#include "estimator/orbit/orbit_table.h"
#include "estimator/orbit/source_orbit.h"

namespace pidemo {

// The inside count of any number of points from any seed, exactly, from a
// screen's orbit tables (estimator/orbit/orbit_table.h) instead of sampling:
//
//   inside = whole periods x the period's count + the count of what is
//            left, a window of the orbit,
//
// and a window's count is the difference of two counts from the orbit's
// start, each a table entry and at most half a stride of points sampled
// (from the entry below or back from the one above). So an answer costs
// some 2 x 32768 sampled points whatever the number of points.
//
//   OrbitCounter counter = OrbitCounter::ForSide(478, 1);   // 640x480
//   counter.InsideCount(0, 2500)  == 364
//   counter.InsideCount(0, 25000) == 3621
class OrbitCounter final : public SourceOrbit {
 public:
  // The built-in tables of the screen whose square has its far edges at
  // `side`, or, for other screens, tables computed now on `threads` threads
  // (2^32 states, a fraction of a second on all cores).
  static OrbitCounter ForSide(std::int32_t side, unsigned threads);
  static bool HasBuiltInTable(std::int32_t side);

  OrbitCounter(const HitDisc& geometry, OrbitTable table,
               std::optional<ComputedOrbitTable> storage = std::nullopt);
  OrbitCounter(OrbitCounter&& other) noexcept;
  OrbitCounter& operator=(OrbitCounter&&) = delete;

  const HitDisc& Geometry() const override { return geometry_; }
  std::uint64_t PointsPerPeriod() const override { return kPointsPerPeriod; }

  // Where the next point drawn from RandomSeed `seed` stands: the parity
  // of the place its X comes from, and its index among that parity's.
  static OrbitPoint NextPoint(std::uint32_t seed);
  OrbitPoint PointAfter(std::uint32_t seed) const override { return NextPoint(seed); }

  std::uint64_t WindowCount(OrbitPoint first, std::uint64_t points) const override;
  std::uint64_t PeriodCount(unsigned parity) const override;
  double Discrepancy(unsigned parity) const override { return discrepancy_[parity]; }
  std::optional<EdgeHits> EdgeHitsOf(unsigned parity) const override;
  SamplingState BlockFrom(std::uint32_t seed, std::uint64_t points) const override;

 private:
  // The inside count of the parity's points 0 .. index - 1, index at most
  // 2^31.
  std::uint64_t CountToIndex(unsigned parity, std::uint64_t index) const;
  // Sampled: `points` points of the parity from index `first` on.
  std::uint64_t Sample(unsigned parity, std::uint64_t first, std::uint64_t points) const;

  HitDisc geometry_;
  std::optional<ComputedOrbitTable> storage_;
  OrbitTable table_;
  double discrepancy_[2] = {0, 0};
};

}  // namespace pidemo
