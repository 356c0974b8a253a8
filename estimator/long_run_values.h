#pragma once

#include <cstdint>
#include <optional>

#include "runtime/exact_fraction.h"

namespace pidemo {

// The disc that the hit test counts and the bound the points are drawn
// below, in fine positions, as the run derives them from the screen's
// largest Y: a point (x, y) with 0 <= x, y < Bound is inside when
// (x - Centre)^2 + (y - Centre)^2 < RadiusSquared.
//
//   HitDiscForMaxY(479)  // {.Bound = 47801, .Centre = 23900, .RadiusSquared = 142802500}
struct HitDisc {
  std::uint16_t Bound = 0;
  std::int32_t Centre = 0;
  std::int32_t RadiusSquared = 0;
};

// None where the run never draws a point: a bound that does not fit in 16
// bits (largest Y 657 or more, or 0) stops it with run-time error 201.
std::optional<HitDisc> HitDiscForMaxY(std::int32_t max_y);

// Where 16 x InsideCount / TotalCount settles, exactly, for each source of
// points. Each is 16 x (the share of the draws that land inside).

// The original draw for two independent, uniformly distributed states:
// RandomBelow(Bound) takes the high half of the state (65536 values) modulo
// the bound, so result r comes from 65536 div Bound high halves, one more
// when r < 65536 mod Bound. Sum of weight(x) x weight(y) over the disc's
// points, over 65536^2. On 640x480: 2.33143309876...; on 640x350:
// 3.54329802096...
ExactFraction OriginalExpectationFor(const HitDisc& disc);

// Every position equally likely (the fair source; the Halton points tend to
// the same): the disc's lattice points over Bound^2. On 640x480:
// 3.14145776575...; on 640x350: 3.14140625824...
ExactFraction FairExpectationFor(const HitDisc& disc);

// The values above for one screen.
struct LongRunValues {
  ExactFraction OriginalExpectation;
  ExactFraction FairExpectation;
};

// None where HitDiscForMaxY has no disc.
std::optional<LongRunValues> LongRunValuesForMaxY(std::int32_t max_y);

}  // namespace pidemo
