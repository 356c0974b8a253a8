#pragma once

#include <cstdint>
#include <span>

namespace pidemo {

// The 8x8 font that OutTextXY draws with, our own design. Every character
// fills a cell of 8 x 8 pixels; the printable ASCII characters 33..126 have
// strokes within columns 0..6, so column 7 parts a character from the next,
// and row 7 is reserved for descenders (g j p q y , ; _). Capitals and
// digits stand on row 6.
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 8;

// The eight rows of a character's glyph, top row first; bit 7 of a row is
// its leftmost pixel. The space and every code outside 32..126 get a blank
// glyph, so they draw nothing and still take their cell.
//   GlyphRows('L')[0] == 0x80, GlyphRows('L')[6] == 0xFC
std::span<const std::uint8_t, kGlyphHeight> GlyphRows(unsigned char code);

}  // namespace pidemo
