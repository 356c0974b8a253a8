#include "estimator/orbit/fair_orbit_table.h"

#include <array>

#include "estimator/orbit/sweep_threads.h"
#include "runtime/random_jump.h"
#include "runtime/random_orbit.h"

namespace pidemo {
namespace {

// Runs of places within a unit, stepped side by side so that the compiler
// can keep them in vector registers: without a branch, as a state is
// accepted or not at random.
constexpr std::uint32_t kLanes = 16;
constexpr std::uint32_t kLanePlaces = kFairUnitPlaces / kLanes;

// What a run of places holds, its ranks counted from its own first
// accepted state: the points whose X and Y both lie in it, counted inside
// by the parity of their X's rank there, and what a neighbour needs to
// pair its first and last accepted states with the runs beside it.
struct RunOfPlaces {
  std::uint32_t Accepted = 0;
  std::uint32_t FirstDistance = 0;  // of the first accepted state
  std::uint32_t LastDistance = 0;   // of the last
  std::uint32_t Inside[2] = {0, 0};

  // This run, then `next` right after it.
  void Then(const RunOfPlaces& next, std::uint32_t radius_squared) {
    if (next.Accepted == 0) return;
    if (Accepted == 0) {
      *this = next;
      return;
    }
    // The pair across the border has its X at rank Accepted - 1 here.
    Inside[(Accepted - 1) & 1] += LastDistance + next.FirstDistance < radius_squared ? 1U : 0U;
    // The next run's ranks go on from Accepted.
    Inside[Accepted & 1] += next.Inside[0];
    Inside[(Accepted + 1) & 1] += next.Inside[1];
    Accepted += next.Accepted;
    LastDistance = next.LastDistance;
  }
};

struct UnitOfPlaces {
  RunOfPlaces Places;
  std::array<std::uint16_t, kLanes> LaneAccepted{};
};

#if defined(__x86_64__)
[[gnu::target_clones("avx2", "default")]]
#endif
UnitOfPlaces
SweepUnit(const HitDisc& geometry, std::size_t unit) {
  const std::uint32_t bound = geometry.Bound;
  const auto centre = static_cast<std::uint32_t>(geometry.Centre);
  const auto radius_squared = static_cast<std::uint32_t>(geometry.RadiusSquared);
  constexpr LcgJump kLaneJump = JumpOf(kLanePlaces);
  std::array<std::uint32_t, kLanes> state{};
  state[0] = StateAtOrbitPosition(static_cast<std::uint32_t>(unit * kFairUnitPlaces));
  for (std::uint32_t lane = 1; lane < kLanes; ++lane)
    state[lane] = kLaneJump.Apply(state[lane - 1]);
  std::array<std::uint32_t, kLanes> accepted{};
  std::array<std::uint32_t, kLanes> first{};
  std::array<std::uint32_t, kLanes> last{};
  std::array<std::uint32_t, kLanes> inside_even{};
  std::array<std::uint32_t, kLanes> inside_odd{};
  for (std::uint32_t step = 0; step < kLanePlaces; ++step) {
    for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
      const std::uint32_t high = state[lane] >> 16;
      // All ones where the state is accepted; selects the compiler keeps as
      // arithmetic.
      const std::uint32_t take = 0U - (high < bound ? 1U : 0U);
      const std::uint32_t distance = (high - centre) * (high - centre);
      const std::uint32_t count = accepted[lane];
      // A pair when an accepted state follows another: its X has rank
      // count - 1, odd when count is even.
      const std::uint32_t pair = take & (0U - (count != 0 ? 1U : 0U));
      const std::uint32_t in = pair & (last[lane] + distance < radius_squared ? 1U : 0U);
      const std::uint32_t x_odd = (count & 1) ^ 1;
      inside_odd[lane] += in & x_odd;
      inside_even[lane] += in & (x_odd ^ 1);
      const std::uint32_t opens = take & (0U - (count == 0 ? 1U : 0U));
      first[lane] = (distance & opens) | (first[lane] & ~opens);
      last[lane] = (distance & take) | (last[lane] & ~take);
      accepted[lane] = count + (take & 1);
      state[lane] = RandomSource::StateAfter(state[lane]);
    }
  }
  UnitOfPlaces result;
  for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
    result.Places.Then(
        {accepted[lane], first[lane], last[lane], {inside_even[lane], inside_odd[lane]}},
        radius_squared);
    result.LaneAccepted[lane] = static_cast<std::uint16_t>(accepted[lane]);
  }
  return result;
}

}  // namespace

ComputedFairOrbitTable SweepFairOrbit(const HitDisc& geometry, unsigned threads) {
  const std::uint32_t bound = geometry.Bound;
  const auto radius_squared = static_cast<std::uint32_t>(geometry.RadiusSquared);
  std::vector<UnitOfPlaces> units(kFairUnits);
  SweepOnThreads(kFairUnits, threads,
                 [&](std::size_t unit) { units[unit] = SweepUnit(geometry, unit); });

  // Each unit's points from its first rank on: a unit's own pairs by the
  // parity of its first rank, and the pair from its last accepted state to
  // the next one, the next unit's first (past the orbit's end, state 0's:
  // accepted for any bound).
  ComputedFairOrbitTable table;
  table.Ranks.assign(kFairTableEntries, 0);
  for (std::vector<std::uint32_t>& cumulative : table.Cumulative) {
    cumulative.assign(kFairTableEntries, 0);
  }
  for (std::size_t unit = 0; unit < kFairUnits; ++unit) {
    const RunOfPlaces& places = units[unit].Places;
    const std::uint32_t rank = table.Ranks[unit];
    std::uint32_t inside[2] = {places.Inside[rank & 1], places.Inside[(rank + 1) & 1]};
    if (places.Accepted != 0) {
      std::size_t next = (unit + 1) % kFairUnits;
      while (units[next].Places.Accepted == 0) next = (next + 1) % kFairUnits;
      const std::uint32_t last_rank = rank + places.Accepted - 1;
      inside[last_rank & 1] +=
          places.LastDistance + units[next].Places.FirstDistance < radius_squared ? 1U : 0U;
    }
    table.Ranks[unit + 1] = rank + places.Accepted;
    for (unsigned parity = 0; parity < 2; ++parity) {
      table.Cumulative[parity][unit + 1] = table.Cumulative[parity][unit] + inside[parity];
    }
  }

  // Each edge state's rank: its unit's first rank, the lanes before its
  // own, and the accepted states of its lane before it.
  table.EdgeRanks.assign(kFairEdgeStates, 0);
  const std::uint32_t largest = bound - 1;
  SweepOnThreads(kFairEdgeStates, threads, [&](std::size_t low) {
    const std::uint32_t state = largest << 16 | static_cast<std::uint32_t>(low);
    const std::uint32_t place = OrbitPosition(state);
    const std::size_t unit = place / kFairUnitPlaces;
    const std::uint32_t lane = place % kFairUnitPlaces / kLanePlaces;
    std::uint32_t rank = table.Ranks[unit];
    for (std::uint32_t before = 0; before < lane; ++before) {
      rank += units[unit].LaneAccepted[before];
    }
    std::uint32_t walk = StateAtOrbitPosition(place - place % kLanePlaces);
    for (std::uint32_t left = place % kLanePlaces; left != 0; --left) {
      rank += (walk >> 16) < bound ? 1U : 0U;
      walk = RandomSource::StateAfter(walk);
    }
    table.EdgeRanks[low] = rank;
  });
  return table;
}

}  // namespace pidemo
