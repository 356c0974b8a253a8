#pragma once

#include <cstdint>
#include <string>

namespace pidemo {

// The file name of a screenshot of the run from `seed` at `total` points:
// "pidemo-SEED-TOTAL.png"; when that one is taken, attempts 2, 3, ... give
// "pidemo-SEED-TOTAL-2.png", "pidemo-SEED-TOTAL-3.png", ...
//   ScreenshotName(0, 2500, 1) == "pidemo-0-2500.png"
//   ScreenshotName(0, 2500, 2) == "pidemo-0-2500-2.png"
std::string ScreenshotName(std::uint32_t seed, std::int64_t total, unsigned attempt);

}  // namespace pidemo
