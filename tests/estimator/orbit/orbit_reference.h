/*
 * Counts the points inside a disc by drawing them one at a time, as a reference for counts that
 * are worked out without drawing. In both functions the seed is the state before the first draw;
 * they differ only in the draw they use.
 */
#pragma once

#include <cstdint>

#include "estimator/orbit/orbit_table.h"
#include "runtime/fair_draw.h"
#include "runtime/random_source.h"

namespace pidemo::testing {

// The plain loop's count: two RandomBelow per point and the hit test.
inline std::uint64_t SampledInside(const HitDisc& geometry, std::uint32_t seed,
                                   std::uint64_t points) {
  RandomSource random;
  random.RandomSeed = seed;
  std::uint64_t inside = 0;
  for (std::uint64_t i = 0; i < points; ++i) {
    const std::int32_t x = random.RandomBelow(geometry.Bound);
    // y is drawn even where x alone puts the point outside, because the next point has to start
    // two draws further on.
    const std::int32_t y = random.RandomBelow(geometry.Bound);
    const std::int32_t dx = x - geometry.Centre;
    const std::int32_t dy = y - geometry.Centre;
    // The comparison is strict, so a point exactly on the circle is not inside.
    if (dy * dy + dx * dx < geometry.RadiusSquared) ++inside;
  }
  return inside;
}

// The same with the fair draw, one point after another.
inline std::uint64_t SampledFairInside(const HitDisc& geometry, std::uint32_t seed,
                                       std::uint64_t points) {
  RandomSource random;
  random.RandomSeed = seed;
  std::uint64_t inside = 0;
  for (std::uint64_t i = 0; i < points; ++i) {
    const std::int32_t x = FairRandomBelow(random, geometry.Bound);
    const std::int32_t y = FairRandomBelow(random, geometry.Bound);
    const std::int32_t dx = x - geometry.Centre;
    const std::int32_t dy = y - geometry.Centre;
    if (dy * dy + dx * dx < geometry.RadiusSquared) ++inside;
  }
  return inside;
}

}  // namespace pidemo::testing
