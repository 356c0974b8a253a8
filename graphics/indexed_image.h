#pragma once

#include <cstdint>
#include <span>

namespace pidemo {

// An image of palette indices, one byte per pixel, row by row from the
// top-left corner: Width x Height bytes. A view: the pixels stay where they
// are (GraphicsSurface::Picture).
struct IndexedImage {
  int Width = 0;
  int Height = 0;
  std::span<const std::uint8_t> Pixels;
};

}  // namespace pidemo
