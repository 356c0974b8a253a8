#pragma once

#include <cstdint>
#include <optional>

#include "estimator/orbit_table.h"

namespace pidemo {

// The inside count of any number of points from any seed, exactly, from a
// screen's orbit tables (estimator/orbit_table.h) instead of sampling:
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
class OrbitCounter {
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

  const HitDisc& Geometry() const { return geometry_; }

  // Points inside the circle among the `points` points drawn from
  // RandomSeed `seed` on.
  std::uint64_t InsideCount(std::uint32_t seed, std::uint64_t points) const;

  // Where the next point drawn from RandomSeed `seed` stands: its parity
  // (0 or 1) and its index among that parity's points.
  struct OrbitPoint {
    unsigned Parity;
    std::uint32_t Index;
  };
  static OrbitPoint NextPoint(std::uint32_t seed);

  // The inside count of `points` consecutive points of a parity from the
  // index `first` on, past the period's end as often as it takes.
  std::uint64_t WindowCount(OrbitPoint first, std::uint64_t points) const;
  // A whole period's count of a parity.
  std::uint64_t PeriodCount(unsigned parity) const;
  // A bound on how far any window of a parity's points strays from its
  // share of the period's count: |WindowCount - points x PeriodCount /
  // 2^31| <= Discrepancy, for every first index and number of points.
  double Discrepancy(unsigned parity) const { return discrepancy_[parity]; }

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
