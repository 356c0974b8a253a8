#pragma once

#include <cstdint>

namespace pidemo {

// Where a point stands on its source's orbit (estimator/orbit/source_orbit.h):
// its parity (0 or 1) and its index among that parity's points, which
// repeat after a period.
struct OrbitPoint {
  unsigned Parity;
  std::uint32_t Index;
};

}  // namespace pidemo
