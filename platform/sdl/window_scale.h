#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/display_device.h"

namespace pidemo {

// Where the screen is drawn in an area of the window (or of the desktop, for
// the window's first size), in that area's pixels; the rest is black.
struct ScreenPlacement {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  // Drawn smaller than the screen: its pixels must be averaged, since no
  // whole number of window pixels is left for each.
  bool IsShrunk(ScreenSize screen) const { return Width < screen.Width; }
  friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};

// The screen as large as it fits, its aspect kept, centred. Where it fits at
// least once, at the largest whole scale, so that every screen pixel is the
// same square of window pixels; in a smaller area (a small desktop, a window
// made smaller by its user) shrunk to fill the area's width or height
// exactly, the other side rounded to the nearest pixel, so the whole screen
// is always seen. An empty area (a minimised window) gets an empty
// placement.
//   PlaceScreen({640, 480}, 1600, 1200) == {160, 120, 1280, 960}  (scale 2)
//   PlaceScreen({640, 480}, 700, 600)   == {30, 60, 640, 480}     (scale 1)
//   PlaceScreen({640, 480}, 320, 200)   == {26, 0, 267, 200}      (200 rows)
//   PlaceScreen({640, 480}, 400, 400)   == {0, 50, 400, 300}      (400 columns)
constexpr ScreenPlacement PlaceScreen(ScreenSize screen, int area_width, int area_height) {
  if (screen.Width <= 0 || screen.Height <= 0 || area_width <= 0 || area_height <= 0) return {};
  int width = 0;
  int height = 0;
  const int scale = std::min(area_width / screen.Width, area_height / screen.Height);
  if (scale >= 1) {
    width = screen.Width * scale;
    height = screen.Height * scale;
  } else {
    // 64 bits: the products of two sizes overflow 32 beyond 46340 pixels.
    const std::int64_t across = std::int64_t{area_width} * screen.Height;
    const std::int64_t down = std::int64_t{area_height} * screen.Width;
    if (across <= down) {
      width = area_width;
      height = static_cast<int>((2 * across + screen.Width) / (2 * screen.Width));
    } else {
      height = area_height;
      width = static_cast<int>((2 * down + screen.Height) / (2 * screen.Height));
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
  }
  return {(area_width - width) / 2, (area_height - height) / 2, width, height};
}

}  // namespace pidemo
