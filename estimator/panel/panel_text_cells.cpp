#include "estimator/panel/panel_text_cells.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "graphics/colours.h"
#include "graphics/font8x8.h"

namespace pidemo {
namespace {

static_assert(kGlyphWidth == 8 && kGlyphHeight == 8,
              "a glyph row is one byte, and a glyph eight bytes");

// For each glyph row, eight bytes of 0xFF where it has a stroke, in the
// order of the pixels on the screen: bit 7, the leftmost pixel, is the
// first byte whatever the machine's byte order.
constexpr std::array<std::uint64_t, 256> MakeStrokeMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::uint64_t mask = 0;
    for (unsigned column = 0; column < 8; ++column) {
      if ((bits & (0x80U >> column)) == 0) continue;
      const unsigned byte = std::endian::native == std::endian::little ? column : 7 - column;
      mask |= std::uint64_t{0xFF} << (8 * byte);
    }
    masks[bits] = mask;
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kStrokeMasks = MakeStrokeMasks();
constexpr std::uint64_t kWhiteRow = 0x0F0F0F0F0F0F0F0F;
static_assert(kWhite == 0x0F);

// A cell beyond the end of a text has no strokes, like the space.
unsigned char CodeAt(std::string_view text, std::size_t cell) {
  return cell < text.size() ? static_cast<unsigned char>(text[cell]) : ' ';
}

// Bit i set where cell first + i holds another character in the new text,
// for up to 64 cells; without a branch per cell, as which digits change is
// anybody's guess.
std::uint64_t ChangedCells(std::string_view old_text, std::string_view new_text, std::size_t first,
                           std::size_t count) {
  std::uint64_t changed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const bool differs = CodeAt(old_text, first + i) != CodeAt(new_text, first + i);
    changed |= std::uint64_t{differs} << i;
  }
  return changed;
}

std::uint8_t Redrawn(std::uint8_t pixel, bool old_stroke, bool new_stroke) {
  if (new_stroke) return kWhite;
  return old_stroke ? 0 : pixel;
}

using GlyphBits = std::array<std::uint8_t, kGlyphHeight>;

GlyphBits GlyphOf(unsigned char code) {
  GlyphBits bits{};
  const auto rows = GlyphRows(code);
  std::copy(rows.begin(), rows.end(), bits.begin());
  return bits;
}

// One cell with its left edge at `left`: white under the new strokes, black
// under the old ones only, as it was elsewhere; clipped to the screen.
void RedrawCell(GraphicsSurface& surface, int left, int y, const GlyphBits& before,
                const GlyphBits& after) {
  const int width = surface.Width();
  if (left >= width || left + kGlyphWidth <= 0) return;
  const std::span<std::uint8_t> pixels = surface.MutablePixels();
  const int top = std::max(y, 0);
  const int bottom = std::min(y + kGlyphHeight, surface.Height());  // past the last row
  const bool whole_rows_show = left >= 0 && left + kGlyphWidth <= width;
  for (int row = top; row < bottom; ++row) {
    const auto glyph_row = static_cast<std::size_t>(row - y);
    const std::uint8_t old_bits = before[glyph_row];
    const std::uint8_t new_bits = after[glyph_row];
    const std::size_t row_start = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    if (whole_rows_show) {
      // All eight pixels at once: clear both glyphs' strokes, then set the
      // new ones white.
      std::uint8_t* const cell_row = pixels.data() + row_start + static_cast<std::size_t>(left);
      std::uint64_t eight;
      std::memcpy(&eight, cell_row, sizeof eight);
      const std::uint64_t new_strokes = kStrokeMasks[new_bits];
      eight = (eight & ~(kStrokeMasks[old_bits] | new_strokes)) | (new_strokes & kWhiteRow);
      std::memcpy(cell_row, &eight, sizeof eight);
    } else {
      for (int column = std::max(left, 0); column < std::min(left + kGlyphWidth, width); ++column) {
        const unsigned bit = 0x80U >> (column - left);
        std::uint8_t& pixel = pixels[row_start + static_cast<std::size_t>(column)];
        pixel = Redrawn(pixel, (old_bits & bit) != 0, (new_bits & bit) != 0);
      }
    }
  }
}

int CellLeft(std::int16_t x, std::size_t cell) { return x + static_cast<int>(cell) * kGlyphWidth; }

}  // namespace

void RedrawChangedCells(GraphicsSurface& surface, std::int16_t x, std::int16_t y,
                        std::string_view old_text, std::string_view new_text) {
  const std::size_t cells = std::max(old_text.size(), new_text.size());
  for (std::size_t first = 0; first < cells; first += 64) {
    std::uint64_t changed =
        ChangedCells(old_text, new_text, first, std::min<std::size_t>(cells - first, 64));
    for (; changed != 0; changed &= changed - 1) {
      const std::size_t cell = first + static_cast<std::size_t>(std::countr_zero(changed));
      const int left = CellLeft(x, cell);
      if (left >= surface.Width()) return;
      // A character whose glyph is the same as the old one's would need no
      // redraw either; redrawing it is as exact and cheaper than finding out.
      RedrawCell(surface, left, y, GlyphOf(CodeAt(old_text, cell)),
                 GlyphOf(CodeAt(new_text, cell)));
    }
  }
}

void DeferredCells::Record(std::string_view old_text, std::string_view new_text,
                           std::size_t first_cell) {
  const std::size_t cells = std::min(std::max(old_text.size(), new_text.size()), kCells);
  auto changed = static_cast<std::uint32_t>(ChangedCells(old_text, new_text, 0, cells));
  changed &= ~((std::uint32_t{1} << first_cell) - 1);
  pending_ |= changed;
  for (; changed != 0; changed &= changed - 1) {
    const auto cell = static_cast<std::size_t>(std::countr_zero(changed));
    std::uint64_t rows;
    std::memcpy(&rows, GlyphRows(CodeAt(old_text, cell)).data(), sizeof rows);
    left_strokes_[cell] |= rows;
  }
}

void DeferredCells::Draw(GraphicsSurface& surface, std::int16_t x, std::int16_t y,
                         std::string_view text) {
  for (; pending_ != 0; pending_ &= pending_ - 1) {
    const auto cell = static_cast<std::size_t>(std::countr_zero(pending_));
    GlyphBits left;
    std::memcpy(left.data(), &left_strokes_[cell], left.size());
    RedrawCell(surface, CellLeft(x, cell), y, left, GlyphOf(CodeAt(text, cell)));
    left_strokes_[cell] = 0;
  }
}

}  // namespace pidemo
