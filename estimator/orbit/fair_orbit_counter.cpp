/*
 * Counts how many points of the fair source land inside the disc without drawing them all. An
 * accepted state is one whose high half is below the bound, its rank is the number of accepted
 * states before it on the orbit, and a point is two neighbours in rank, X then Y. Tables give the
 * rank and the inside count at the start of each unit of the orbit; a query looks up the unit and
 * walks or samples only the remainder. Seeds become points by way of ranks, window counts are
 * differences of counts from index 0, and a block's end state is found from its last rank.
 */
#include "estimator/orbit/fair_orbit_counter.h"

#include <algorithm>
#include <cassert>

#include "estimator/orbit/built_in_orbit_tables.h"
#include "estimator/sampling/fine_scale.h"
#include "runtime/random_jump.h"
#include "runtime/random_orbit.h"

namespace pidemo {
namespace {

constexpr std::uint64_t kPlacesPerOrbit = std::uint64_t{1} << 32;
// The orbit closes after 2^32 steps, so 2^32 - 1 steps forward are one step back.
constexpr LcgJump kBack = JumpOf(kPlacesPerOrbit - 1);

// Takes accepted states only, hence no modulo. On 640x480 the largest draw, 47800, gives 47800 /
// 100 + 1 = 479, the edge just past the square.
std::uint32_t PixelOfDraw(std::uint32_t state) { return (state >> 16) / FineScale + 1; }

}  // namespace

FairOrbitCounter FairOrbitCounter::ForSide(std::int32_t side, unsigned threads) {
  // The disc is taken unchecked, so `side` + 1 has to be a largest Y that has one.
  const HitDisc geometry = *HitDiscForMaxY(side + 1);
  if (const std::optional<FairOrbitTable> built_in = BuiltInFairOrbitTable(side)) {
    return FairOrbitCounter(geometry, *built_in);
  }
  ComputedFairOrbitTable computed = SweepFairOrbit(geometry, std::max(1U, threads));
  // The view is taken in a statement of its own, because the arguments below may be evaluated in
  // either order and `computed` could be emptied first.
  const FairOrbitTable view = computed.View();
  return FairOrbitCounter(geometry, view, std::move(computed));
}

bool FairOrbitCounter::HasBuiltInTable(std::int32_t side) {
  return BuiltInFairOrbitTable(side).has_value();
}

FairOrbitCounter::FairOrbitCounter(const HitDisc& geometry, FairOrbitTable table,
                                   std::optional<ComputedFairOrbitTable> storage)
    : geometry_(geometry), storage_(std::move(storage)), table_(table) {
  // A moved vector keeps its buffer, so the view stays good.
  assert(table_.Ranks.size() == kFairTableEntries);
  assert(table_.Ranks.back() == FairAcceptedPerPeriod(geometry_.Bound));
  assert(table_.EdgeRanks.size() == kFairEdgeStates);
  // The lambda turns the ranks before a unit into the points of the parity before it. With 5 ranks
  // (0 to 4) that is (5 + 1) / 2 = 3 for parity 0 and 5 / 2 = 2 for parity 1.
  for (unsigned parity = 0; parity < 2; ++parity) {
    assert(table_.Cumulative[parity].size() == kFairTableEntries);
    // A unit holds at most 65536 accepted states: 32768 points of a parity.
    discrepancy_[parity] = CumulativeDiscrepancy(
        table_.Cumulative[parity], PointsPerPeriod(), kFairUnitPlaces / 2,
        [&](std::size_t entry) { return (std::uint64_t{table_.Ranks[entry]} + 1 - parity) / 2; });
  }
}

// The view is copied as it is and stays good because the buffer it may point into moves along with
// `storage_`. The counter moved from no longer owns that buffer.
FairOrbitCounter::FairOrbitCounter(FairOrbitCounter&& other) noexcept
    : geometry_(other.geometry_),
      storage_(std::move(other.storage_)),
      table_(other.table_),
      discrepancy_{other.discrepancy_[0], other.discrepancy_[1]} {}

std::uint64_t FairOrbitCounter::AcceptedBefore(std::uint64_t place) const {
  // PointAfter asks for place 2^32 when the seed is the orbit's last state; that place does not
  // fit the 32-bit positions used below.
  if (place == kPlacesPerOrbit) return table_.Ranks.back();
  const auto unit = static_cast<std::size_t>(place / kFairUnitPlaces);
  std::uint32_t state = StateAtOrbitPosition(static_cast<std::uint32_t>(unit * kFairUnitPlaces));
  std::uint64_t accepted = table_.Ranks[unit];
  for (std::uint64_t left = place % kFairUnitPlaces; left != 0; --left) {
    accepted += (state >> 16) < geometry_.Bound ? 1U : 0U;
    state = RandomSource::StateAfter(state);
  }
  return accepted;
}

std::uint32_t FairOrbitCounter::UnitOfRank(std::uint32_t rank) const {
  assert(rank < FairAcceptedPerPeriod(geometry_.Bound));
  // The last unit that starts at or below the rank: one that holds it.
  const auto above = std::upper_bound(table_.Ranks.begin(), table_.Ranks.end(), rank);
  // Units without an accepted state repeat a rank. With ranks 0, 5, 5, 9, rank 5 gives unit 2, not
  // the empty unit 1.
  return static_cast<std::uint32_t>(above - table_.Ranks.begin() - 1);
}

std::uint32_t FairOrbitCounter::StateOfRank(std::uint32_t rank) const {
  const std::uint32_t unit = UnitOfRank(rank);
  std::uint32_t state = StateAtOrbitPosition(unit * kFairUnitPlaces);
  // `at` is the rank of the next accepted state. Rejected ones still step the state, through the
  // loop's increment, and the loop ends because this unit holds the rank.
  for (std::uint32_t at = table_.Ranks[unit];; state = RandomSource::StateAfter(state)) {
    if ((state >> 16) >= geometry_.Bound) continue;
    if (at == rank) return state;
    ++at;
  }
}

SourceOrbit::OrbitPoint FairOrbitCounter::PointAfter(std::uint32_t seed) const {
  // The point's X is the first accepted state after `seed`; past the last
  // one of the orbit, state 0 (rank 0) follows.
  const std::uint64_t place = std::uint64_t{OrbitPosition(seed)} + 1;
  const auto rank =
      static_cast<std::uint32_t>(AcceptedBefore(place) % FairAcceptedPerPeriod(geometry_.Bound));
  // Rank 7 is point 3 of parity 1, as 2 x 3 + 1 = 7.
  return {rank & 1, rank >> 1};
}

std::uint64_t FairOrbitCounter::PeriodCount(unsigned parity) const {
  return table_.Cumulative[parity].back();
}

std::uint64_t FairOrbitCounter::CountToIndex(unsigned parity, std::uint64_t index) const {
  const std::span<const std::uint32_t> cumulative = table_.Cumulative[parity];
  // The points before `index` are those whose X has a rank below
  // 2 x index + parity; past the last rank, the whole period.
  const std::uint64_t end_rank = 2 * index + parity;
  if (end_rank >= FairAcceptedPerPeriod(geometry_.Bound)) return cumulative.back();
  const std::uint32_t unit = UnitOfRank(static_cast<std::uint32_t>(end_rank));
  // The unit's first point of the parity, and those up to the end sampled.
  const std::uint32_t unit_rank = table_.Ranks[unit];
  // Rounds up to the parity: unit rank 6 with parity 1 gives 7. For index 10 the end rank is 21,
  // so (21 - 7) / 2 = 7 points are sampled, with X at ranks 7, 9, ... 19.
  const std::uint32_t first_rank = unit_rank + ((unit_rank ^ parity) & 1);
  if (first_rank >= end_rank) return cumulative[unit];
  const std::uint64_t points = (end_rank - first_rank) / 2;
  // Sampling steps the state before it draws, so it is seeded one state before the first X.
  return cumulative[unit] + SampledInsideCount(PointSource::kFair, geometry_,
                                               kBack.Apply(StateOfRank(first_rank)), points);
}

std::uint64_t FairOrbitCounter::WindowCount(OrbitPoint first, std::uint64_t points) const {
  const unsigned parity = first.Parity;
  const std::uint64_t period = PointsPerPeriod();
  const std::uint64_t periods = points / period;
  const std::uint64_t rest = points % period;
  const std::uint64_t end = first.Index + rest;
  const std::uint64_t before = CountToIndex(parity, first.Index);
  // A window past the period's end is split in two. With a period of 100, 250 points from index 90
  // are 2 whole periods, indices 90 to 99 and indices 0 to 39. The parity survives the wrap
  // because the number of accepted states, 65536 x the bound, is even.
  const std::uint64_t in_rest =
      end <= period ? CountToIndex(parity, end) - before
                    : PeriodCount(parity) - before + CountToIndex(parity, end - period);
  return periods * PeriodCount(parity) + in_rest;
}

std::optional<EdgeHits> FairOrbitCounter::EdgeHitsOf(unsigned parity) const {
  const std::uint32_t bound = geometry_.Bound;
  const std::uint32_t accepted = FairAcceptedPerPeriod(geometry_.Bound);
  const std::uint32_t side = (bound - 1) / FineScale;
  const std::uint32_t edge = side + 1;
  const std::uint32_t largest = bound - 1;
  std::vector<EdgeHits::Hit> hits;
  // Enough for either parity: a state is the X of a point of one parity and the Y of one of the
  // other, so it adds at most one hit here.
  hits.reserve(kFairEdgeStates);
  for (std::uint32_t low = 0; low < kFairEdgeStates; ++low) {
    const std::uint32_t state = largest << 16 | low;
    const std::uint32_t rank = table_.EdgeRanks[low];
    // As the X of a point: the column, at the row of the next accepted draw.
    if ((rank & 1) == parity) {
      std::uint32_t next = RandomSource::StateAfter(state);
      while ((next >> 16) >= bound) next = RandomSource::StateAfter(next);
      hits.push_back({rank >> 1, PixelOfDraw(next)});
    }
    // As the Y of a point: the row, at the column of the accepted draw
    // before, unless that is the corner, counted above.
    const std::uint32_t x_rank = (rank == 0 ? accepted : rank) - 1;
    if ((x_rank & 1) == parity) {
      std::uint32_t before = kBack.Apply(state);
      while ((before >> 16) >= bound) before = kBack.Apply(before);
      const std::uint32_t x_pixel = PixelOfDraw(before);
      if (x_pixel != edge) hits.push_back({x_rank >> 1, edge + x_pixel});
    }
  }
  return EdgeHits(static_cast<std::int32_t>(side), PointsPerPeriod(), std::move(hits));
}

// Gives the state that sampling `points` points from `seed` would end in, with the inside count of
// this block alone. Zero points have no last point, and `points` - 1 would wrap.
SamplingState FairOrbitCounter::BlockFrom(std::uint32_t seed, std::uint64_t points) const {
  assert(points != 0);
  const OrbitPoint first = PointAfter(seed);
  const std::uint64_t first_rank = 2 * std::uint64_t{first.Index} + first.Parity;
  // From first rank 7, 3 points have their X at ranks 7, 9 and 11; the modulo carries on from rank
  // 0 past the orbit's end.
  const auto last_x_rank = static_cast<std::uint32_t>((first_rank + 2 * (points - 1)) %
                                                      FairAcceptedPerPeriod(geometry_.Bound));
  const std::uint32_t last_x_state = StateOfRank(last_x_rank);
  std::uint32_t last_y_state = RandomSource::StateAfter(last_x_state);
  while ((last_y_state >> 16) >= geometry_.Bound)
    last_y_state = RandomSource::StateAfter(last_y_state);
  // The last Y is the last state drawn, so as a seed it lets the next block start at the point
  // that follows.
  return {.RandomSeed = last_y_state,
          .InsideCount = static_cast<std::int64_t>(WindowCount(first, points)),
          .LastX = static_cast<std::uint16_t>(last_x_state >> 16),
          .LastY = static_cast<std::uint16_t>(last_y_state >> 16)};
}

}  // namespace pidemo
