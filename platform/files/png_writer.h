#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>

#include "graphics/indexed_image.h"

namespace pidemo {

class PngWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the image to the stream as a PNG of colour type palette whose
// palette is `palette` (0xRRGGBB, 1 to 256 entries), each pixel's byte its
// palette index, so any PNG reader gets the indices back exactly. The bit
// depth is the smallest that holds the palette: 4 bits for 16 colours.
// Throws PngWriteError when libpng fails, the sizes disagree, or a pixel is
// not an index into the palette. The caller closes the stream.
void WriteIndexedPng(std::FILE* stream, const IndexedImage& image,
                     std::span<const std::uint32_t> palette);

}  // namespace pidemo
