#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pidemo::testing {

// A palette PNG as libpng reads it, the indices unpacked to a byte each.
struct IndexedPngContents {
  int Width = 0;
  int Height = 0;
  int BitDepth = 0;
  std::vector<std::uint32_t> Palette;  // 0xRRGGBB
  std::vector<std::uint8_t> Indices;   // row by row
};

// Reads the file with libpng's own reader; throws std::runtime_error with
// libpng's message when that fails or the image is not of colour type
// palette.
IndexedPngContents ReadIndexedPng(const std::string& path);

}  // namespace pidemo::testing
