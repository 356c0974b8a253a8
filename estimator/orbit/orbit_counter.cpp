/*
 * Counts the points of the original draw that fall inside the disc, for any seed and run length,
 * by table lookup plus a little sampling. A seed becomes a parity and an index on the orbit; a
 * window from there is split into whole periods and a rest, and the rest is the difference of two
 * counts from the period's start. The tables are either built in or computed on demand and then
 * owned by the counter, which keeps only a view for reading.
 */
#include "estimator/orbit/orbit_counter.h"

#include <algorithm>
#include <cassert>

#include "estimator/orbit/built_in_orbit_tables.h"
#include "estimator/sampling/fine_scale.h"
#include "estimator/sampling/sampling_kernel.h"
#include "runtime/random_jump.h"
#include "runtime/random_orbit.h"

namespace pidemo {

OrbitCounter OrbitCounter::ForSide(std::int32_t side, unsigned threads) {
  const HitDisc geometry = *HitDiscForMaxY(side + 1);
  if (const std::optional<OrbitTable> built_in = BuiltInOrbitTable(side)) {
    return OrbitCounter(geometry, *built_in);
  }
  ComputedOrbitTable computed = SweepOrbit(geometry, std::max(1U, threads));
  // Taken before the move below, while `computed` still holds the vectors; the view then refers to
  // the buffers that the counter takes over.
  const OrbitTable view = computed.View();
  return OrbitCounter(geometry, view, std::move(computed));
}

bool OrbitCounter::HasBuiltInTable(std::int32_t side) {
  return BuiltInOrbitTable(side).has_value();
}

OrbitCounter::OrbitCounter(const HitDisc& geometry, OrbitTable table,
                           std::optional<ComputedOrbitTable> storage)
    : geometry_(geometry), storage_(std::move(storage)), table_(table) {
  // A moved vector keeps its buffer, so the view stays good.
  for (unsigned parity = 0; parity < 2; ++parity) {
    assert(table_.Cumulative[parity].size() == kOrbitTableEntries);
    discrepancy_[parity] =
        CumulativeDiscrepancy(table_.Cumulative[parity], kPointsPerPeriod, kOrbitStride,
                              [](std::size_t entry) { return entry * kOrbitStride; });
  }
}

// The copied view stays valid because the buffers move along with `storage_`; the discrepancies
// are copied to spare another pass over the tables.
OrbitCounter::OrbitCounter(OrbitCounter&& other) noexcept
    : geometry_(other.geometry_),
      storage_(std::move(other.storage_)),
      table_(other.table_),
      discrepancy_{other.discrepancy_[0], other.discrepancy_[1]} {}

OrbitCounter::OrbitPoint OrbitCounter::NextPoint(std::uint32_t seed) {
  // The point's X comes from the state after `seed`.
  const std::uint32_t place = OrbitPosition(seed) + 1;
  // The sum wraps in 32 bits, so a seed at the orbit's last place gives place 0: parity 0, index
  // 0. A place of 7 gives parity 1, index 3.
  return {place & 1, place >> 1};
}

std::uint64_t OrbitCounter::PeriodCount(unsigned parity) const {
  return table_.Cumulative[parity].back();
}

std::uint64_t OrbitCounter::Sample(unsigned parity, std::uint64_t first,
                                   std::uint64_t points) const {
  // Point i's X is at place 2i + parity; its draws start from the state
  // one place before.
  const auto place = static_cast<std::uint32_t>(2 * first + parity);
  // For parity 0 and index 0, `place - 1` wraps to the orbit's last place, whose successor is
  // place 0.
  return SampledInsideCount(PointSource::kOriginal, geometry_, StateAtOrbitPosition(place - 1),
                            points);
}

std::uint64_t OrbitCounter::CountToIndex(unsigned parity, std::uint64_t index) const {
  const std::span<const std::uint32_t> cumulative = table_.Cumulative[parity];
  const auto entry = static_cast<std::size_t>(index / kOrbitStride);
  const std::uint64_t past = index % kOrbitStride;
  if (past == 0) return cumulative[entry];
  if (past <= kOrbitStride / 2)
    return cumulative[entry] + Sample(parity, entry * kOrbitStride, past);
  // Nearer the entry above, so the points from `index` up to it are sampled and taken off. With a
  // stride of 65536, index 100000 is entry 2 less 31072 points. An index of a full period never
  // gets here, as its `past` is 0.
  return cumulative[entry + 1] - Sample(parity, index, kOrbitStride - past);
}

std::uint64_t OrbitCounter::WindowCount(OrbitPoint first, std::uint64_t points) const {
  const unsigned parity = first.Parity;
  const std::uint64_t periods = points / kPointsPerPeriod;
  const std::uint64_t rest = points % kPointsPerPeriod;
  const std::uint64_t end = first.Index + rest;
  const std::uint64_t before = CountToIndex(parity, first.Index);
  // Index and rest are each below a period, so the window crosses the period's end at most once;
  // then it is the tail from `first` plus the head up to the wrapped end.
  const std::uint64_t in_rest =
      end <= kPointsPerPeriod
          ? CountToIndex(parity, end) - before
          : PeriodCount(parity) - before + CountToIndex(parity, end - kPointsPerPeriod);
  return periods * PeriodCount(parity) + in_rest;
}

std::optional<EdgeHits> OrbitCounter::EdgeHitsOf(unsigned parity) const {
  return EdgeHits::Find((geometry_.Bound - 1) / FineScale, parity);
}

SamplingState OrbitCounter::BlockFrom(std::uint32_t seed, std::uint64_t points) const {
  // With 0 points the jump length `2 * points - 1` would wrap.
  assert(points != 0);
  // The last point's draws: the state two draws before the end, then one.
  const std::uint32_t last_x_state = JumpOf(2 * points - 1).Apply(seed);
  const std::uint32_t last_y_state = RandomSource::StateAfter(last_x_state);
  const std::uint32_t bound = geometry_.Bound;
  return {.RandomSeed = last_y_state,
          .InsideCount = static_cast<std::int64_t>(InsideCount(seed, points)),
          .LastX = static_cast<std::uint16_t>((last_x_state >> 16) % bound),
          .LastY = static_cast<std::uint16_t>((last_y_state >> 16) % bound)};
}

}  // namespace pidemo
