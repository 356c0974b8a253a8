#pragma once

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

}  // namespace pidemo
