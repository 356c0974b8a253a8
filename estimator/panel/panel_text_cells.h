#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/graphics_surface.h"

namespace pidemo {

// Redraws one of the panel's value texts at (x, y): leaves every pixel as
// OutTextXY(x, y, old_text) in colour 0 followed by OutTextXY(x, y,
// new_text) in colour 15 would leave it (white under a stroke of the new
// text, black under a stroke of the old text only, as it was elsewhere),
// clipped as OutTextXY clips, but touches only the character cells whose
// character changes. A refresh changes some thirty cells of eighty, eight
// stores each.
//
//   RedrawChangedCells(surface, 478, 70, "   2500", "   5000");
//   // only the cell of '2' -> '5' is redrawn; "   " and "500" are left alone
//
// The caller's duty: old_text is what was last drawn there in white, and
// no stroke pixel of it has been lowered since (the hit map only raises
// pixels, and never beyond white), so that a cell whose character stays is
// already as the redraw would leave it. The current colour is neither used
// nor changed, and graphics must be on.
void RedrawChangedCells(GraphicsSurface& surface, std::int16_t x, std::int16_t y,
                        std::string_view old_text, std::string_view new_text);

// The cells of a text whose redraws nobody looks at for a while (threads
// sample ahead of the picture, and only a keyboard service, which comes
// afterwards, could show it), drawn once at the end as the redraws in
// between would have left them: a pixel white where the last text has a
// stroke, black where a character that has left the cell since it was last
// drawn had one, as it was elsewhere. So all a redraw in between has to do
// is remember, per cell, the strokes of the character that leaves it.
//
// The caller's duty: until Draw, nothing else draws on those cells or
// looks at them, and no point of the hit map lands on them.
class DeferredCells {
 public:
  static constexpr std::size_t kCells = 32;  // the longest text recorded

  // A redraw from old_text to new_text of the cells from first_cell on.
  void Record(std::string_view old_text, std::string_view new_text, std::size_t first_cell);
  // Draws the cells that changed since the last Draw, text being the one
  // last recorded and (x, y) where it is drawn; clipped as OutTextXY clips.
  void Draw(GraphicsSurface& surface, std::int16_t x, std::int16_t y, std::string_view text);

 private:
  // A cell's eight glyph rows, top row first in memory.
  std::array<std::uint64_t, kCells> left_strokes_{};
  std::uint32_t pending_ = 0;  // a bit per cell
};

}  // namespace pidemo
