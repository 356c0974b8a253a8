/*
 * Builds the name from its arguments alone, without looking at the disk; the caller raises the
 * attempt until it finds a free name.
 */
#include "platform/files/screenshot_name.h"

#include <cassert>

namespace pidemo {

std::string ScreenshotName(std::uint32_t seed, std::int64_t total, unsigned attempt) {
  assert(attempt >= 1 && "attempts count from 1, the name without a suffix");
  std::string name = "pidemo-";
  name += std::to_string(seed);
  name += '-';
  name += std::to_string(total);
  if (attempt > 1) {
    name += '-';
    name += std::to_string(attempt);
  }
  name += ".png";
  return name;
}

}  // namespace pidemo
