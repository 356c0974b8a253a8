#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "estimator/sampling/hit_disc.h"

namespace pidemo {

// The fair source's orbit: what the fair draw (runtime/fair_draw.h) makes
// of the generator's one orbit of 2^32 states (runtime/random_orbit.h).
//
// The fair draw takes a state whose high half is below the bound and skips
// any other, so the draws it takes are a fixed subset of the orbit: the
// accepted states, bound x 65536 of them per period (each high half below
// the bound with each of the 65536 low halves). Number them in their order
// on the orbit from place 0 (state 0, accepted for any bound): that is an
// accepted state's rank. A fair point takes two consecutive accepted
// states, X then Y, so a run's points take their X from every other rank,
// all even or all odd, the parity fixed by the seed, and repeat after
// bound x 32768 points (the period; 1,566,343,168 on 640x480).
// Point i of a parity is the one whose X has rank 2i + parity.
//
// The tables, for one bound, each with an entry at the start of every unit
// of 65536 places of the orbit (u = 0 .. 65536, the last one the orbit's
// end), so that one sweep of the orbit in units on any number of threads
// makes them all:
// - Ranks: entry u is the number of accepted states at places below
//   u x 65536, so that any place's rank costs at most 65536 steps from
//   the entry below it; the last entry is bound x 65536.
// - Cumulative, per parity: entry u is the number of inside points of the
//   parity whose X lies at a place below u x 65536; the last entry is the
//   period's count. A unit holds at most 65536 accepted states, so entries
//   lie at most 32768 points of a parity apart.
// - EdgeRanks: entry `low` is the rank of the state (bound - 1) << 16 |
//   low, the only states that draw the largest position and so reach the
//   pixels just right of and below the square.
//
// Only this file's own headers and the C++ standard library are used, so
// that the build's table generator can compile it on its own.

inline constexpr std::uint32_t kFairUnitPlaces = std::uint32_t{1} << 16;
inline constexpr std::size_t kFairUnits = (std::uint64_t{1} << 32) / kFairUnitPlaces;
inline constexpr std::size_t kFairTableEntries = kFairUnits + 1;
inline constexpr std::size_t kFairEdgeStates = std::size_t{1} << 16;

// Accepted states a period: bound x 65536, at most 65535 x 65536 < 2^32.
constexpr std::uint32_t FairAcceptedPerPeriod(std::uint16_t bound) {
  return std::uint32_t{bound} << 16;
}
constexpr std::uint64_t FairPointsPerPeriod(std::uint16_t bound) {
  return std::uint64_t{bound} << 15;
}

struct FairOrbitTable {
  std::span<const std::uint32_t> Ranks;                      // kFairTableEntries
  std::array<std::span<const std::uint32_t>, 2> Cumulative;  // kFairTableEntries each
  std::span<const std::uint32_t> EdgeRanks;                  // kFairEdgeStates
};

// Owns the entries of a table computed here.
struct ComputedFairOrbitTable {
  std::vector<std::uint32_t> Ranks;
  std::array<std::vector<std::uint32_t>, 2> Cumulative;
  std::vector<std::uint32_t> EdgeRanks;

  FairOrbitTable View() const { return {Ranks, {Cumulative[0], Cumulative[1]}, EdgeRanks}; }
};

// The whole orbit once, on `threads` threads (at least 1; fewer when the
// system refuses to make more, for the same table), then the edge states
// placed on it.
ComputedFairOrbitTable SweepFairOrbit(const HitDisc& geometry, unsigned threads);

}  // namespace pidemo
