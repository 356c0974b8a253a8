#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "estimator/sampling/hit_disc.h"

namespace pidemo {

// Counts of inside points along the generator's orbit, from which the
// inside count of any stretch of a run follows without sampling it.
//
// A point takes its X from one state and its Y from the next, so a run's
// points take their X from every other place on the orbit (see
// runtime/random_orbit.h): all at even places, or all at odd ones, their
// parity fixed by the seed. Point i of a parity is the one whose X comes
// from place 2i + parity; a parity has 2^31 points, a period, after which
// they repeat. Entry j of a parity's table is the number of inside points
// among its points 0 .. j * kOrbitStride - 1; the last entry is the count
// of the whole period.
//
// Only this file's own headers and the C++ standard library are used, so
// that the build's table generator, which runs on the build machine, can
// compile it on its own.

inline constexpr std::uint64_t kPointsPerPeriod = std::uint64_t{1} << 31;
inline constexpr std::uint64_t kOrbitStride = std::uint64_t{1} << 16;
inline constexpr std::size_t kOrbitTableEntries = kPointsPerPeriod / kOrbitStride + 1;

// The two parities' tables, kOrbitTableEntries entries each.
struct OrbitTable {
  std::array<std::span<const std::uint32_t>, 2> Cumulative;
};

// Owns the entries of a table computed here.
struct ComputedOrbitTable {
  std::array<std::vector<std::uint32_t>, 2> Cumulative;

  OrbitTable View() const { return {{Cumulative[0], Cumulative[1]}}; }
};

// Every point of both parities, once: the whole orbit of 2^32 states, on
// `threads` threads (at least 1; fewer when the system refuses to make
// more, for the same table). Each state is reduced and squared once
// and serves as the X of one point and the Y of the one before it.
ComputedOrbitTable SweepOrbit(const HitDisc& geometry, unsigned threads);

}  // namespace pidemo
