#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pidemo {

// The colour each of the 256 possible pixel values shows, as opaque
// 0xAARRGGBB. Only the low 4 bits of a pixel select a palette entry, as on
// 16-colour hardware, and entry 0 shows the background colour:
//   MakeColourLookup(0)[15] == 0xFFFFFFFF, MakeColourLookup(1)[0] == 0xFF0000AA.
using ColourLookup = std::array<std::uint32_t, 256>;
ColourLookup MakeColourLookup(std::uint8_t background_colour);

// Writes an indexed picture, `width` pixels a row and as many rows as it
// holds, into 32-bit pixels whose rows begin `stride` pixels apart (stride is
// at least width). What lies between the end of a row and the next row is
// left as it was.
void ConvertFrame(std::span<const std::uint8_t> indexed, std::size_t width,
                  const ColourLookup& colours, std::uint32_t* destination, std::size_t stride);

}  // namespace pidemo
