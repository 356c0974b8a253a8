#pragma once

#include <cstdint>
#include <vector>

namespace pidemo {

// An 8-bit RGB image: three samples (red, green, blue) per pixel, row by
// row from the top-left corner.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Samples;  // Width x Height x 3
};

// The square with its hit map, cut out of a picture of the whole screen: on
// a screen H pixels high the square's outline runs from 0 to H - 2 on both
// axes, so the result is (H - 1) x (H - 1) pixels from the top-left corner
// (479 x 479 of a 640x480 screen). Throws std::invalid_argument when the
// screen is narrower than that square or less than 2 pixels high.
RgbImage SquareOfScreen(const RgbImage& screen);

// The image made smaller by averaging: each pixel of the result is the mean
// of the area of the source that it covers, a source pixel that it covers
// in part weighted by the share covered. A hit map's bands thus keep their
// brightness at any size, where picking pixels would give noise.
//   2x1 {0, 255} -> 1x1 {128}   (127.5 rounds up)
//   3x1 {0, 90, 180} -> 2x1 {30, 150}   (0 + 90/2, over 1.5; 90/2 + 180, over 1.5)
// Throws std::invalid_argument unless 1 <= width <= image.Width and
// 1 <= height <= image.Height.
RgbImage ScaleDown(const RgbImage& image, int width, int height);

}  // namespace pidemo
