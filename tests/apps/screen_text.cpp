/*
 * Reads text off a screenshot by comparing each 8x8 cell with the font's glyphs. A cell is first
 * reduced to a bitmask of its white pixels, which is then tried against each printable character.
 * ReadText accepts a cell only when exactly one character fits.
 */
#include "tests/apps/screen_text.h"

#include <array>
#include <cstddef>

#include "graphics/font8x8.h"

namespace pidemo::testing {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr unsigned char kFirstCharacter = ' ';
constexpr unsigned char kLastCharacter = '~';

// A cell's white pixels, a byte a row as a glyph's.
using CellPixels = std::array<std::uint8_t, kGlyphHeight>;

// Works in screen coordinates, so the window's scale and margins are already dealt with by Pixel.
CellPixels WhitePixelsOf(const Screenshot& shot, ScreenInWindow screen, int x, int y) {
  CellPixels cell{};
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      if (screen.Pixel(shot, x + column, y + row) != kWhite) continue;
      const auto at = static_cast<std::size_t>(row);
      cell[at] = static_cast<std::uint8_t>(cell[at] | (0x80 >> column));
    }
  }
  return cell;
}

bool ShowsGlyph(const CellPixels& cell, unsigned char code, std::uint8_t columns) {
  const auto glyph = GlyphRows(code);
  for (int row = 0; row < kGlyphHeight; ++row) {
    const std::uint8_t strokes = glyph[static_cast<std::size_t>(row)];
    const std::uint8_t white = cell[static_cast<std::size_t>(row)];
    // A stroke that isn't white rules the glyph out on any column; extra white does so only on the
    // chosen ones. Strokes 0x18 against white 0x98 match with columns 0x7F but not with 0xFF.
    if ((strokes & ~white) != 0) return false;
    if (((strokes ^ white) & columns) != 0) return false;
  }
  return true;
}

}  // namespace

std::string CharactersShownAt(const Screenshot& shot, ScreenInWindow screen, int x, int y,
                              std::uint8_t columns) {
  const CellPixels cell = WhitePixelsOf(shot, screen, x, y);
  std::string shown;
  for (unsigned code = kFirstCharacter; code <= kLastCharacter; ++code) {
    if (ShowsGlyph(cell, static_cast<unsigned char>(code), columns))
      shown += static_cast<char>(code);
  }
  return shown;
}

std::string ReadText(const Screenshot& shot, ScreenInWindow screen, int x, int y, int length) {
  std::string text;
  for (int k = 0; k < length; ++k) {
    const std::string shown = CharactersShownAt(shot, screen, x + kGlyphWidth * k, y);
    // Adds one character per cell either way, so position k in the text is always cell k.
    text += shown.size() == 1 ? shown.front() : kUnreadable;
  }
  return text;
}

}  // namespace pidemo::testing
