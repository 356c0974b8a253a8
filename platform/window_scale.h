#pragma once

#include <algorithm>

#include "graphics/display_device.h"

namespace pidemo {

// The largest whole number of times the screen fits into an area of the
// desktop in both directions, so that every screen pixel is the same square
// of window pixels; 1 when even one copy does not fit (the window then
// overhangs the desktop and the user may shrink it).
//   LargestIntegerScale({640, 480}, 1600, 1200) == 2
//   LargestIntegerScale({640, 480}, 1920, 1040) == 2
constexpr int LargestIntegerScale(ScreenSize screen, int area_width, int area_height) {
  if (screen.Width <= 0 || screen.Height <= 0) return 1;
  return std::max(1, std::min(area_width / screen.Width, area_height / screen.Height));
}

}  // namespace pidemo
