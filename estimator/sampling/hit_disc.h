#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "estimator/sampling/fine_scale.h"

// Only the C++ standard library and fine_scale.h: the build's orbit table
// generator, a program of the build machine, compiles this on its own.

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

  friend constexpr bool operator==(const HitDisc&, const HitDisc&) = default;
};

// None where the run never draws a point: a bound that does not fit in 16
// bits (largest Y 657 or more, or 0) stops it with run-time error 201.
constexpr std::optional<HitDisc> HitDiscForMaxY(std::int32_t max_y) {
  // As the run's start-up derives them; the bound is SampleRange once the
  // labels are drawn.
  const std::int64_t side = std::int64_t{max_y} - 1;
  const std::int64_t bound = side * FineScale + 1;
  if (bound < 0 || bound > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
  const std::int64_t radius = side * FineScale / 4;
  return HitDisc{.Bound = static_cast<std::uint16_t>(bound),
                 .Centre = static_cast<std::int32_t>(radius * 2),
                 .RadiusSquared = static_cast<std::int32_t>(radius * radius)};
}

}  // namespace pidemo
