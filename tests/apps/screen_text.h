#pragma once

#include <cstdint>
#include <string>

#include "tests/apps/screen_in_window.h"
#include "tests/apps/x_session.h"

namespace pidemo::testing {

// Text in our 8x8 font read back from a screenshot of the window, as a user
// reads it: white strokes on anything else. A cell of a text at screen
// position (x, y) covers columns x+8k..x+8k+7 and rows y..y+7 of the 640x480
// screen; the glyphs are those of graphics/font8x8.h, so the match is exact.

// Which of a cell's eight columns must show the glyph exactly, bit 7 for the
// leftmost as in a glyph's rows.
inline constexpr std::uint8_t kAllColumns = 0xFF;

// A cell whose character could not be told: no glyph matches, or several.
inline constexpr char kUnreadable = '\x7F';

// The characters (space and printable ASCII) that the cell at (x, y) may
// show: on the given columns white exactly where the glyph has a stroke, on
// the others white at least there. The other columns are for a cell that
// overlaps drawings which may be white themselves (the square's edge, the hit
// map): a stroke is always white, but white there is no sign of a stroke.
std::string CharactersShownAt(const Screenshot& shot, ScreenInWindow screen, int x, int y,
                              std::uint8_t columns = kAllColumns);

// The text of `length` cells from (x, y), each read on all its columns:
// its one matching character, or kUnreadable.
std::string ReadText(const Screenshot& shot, ScreenInWindow screen, int x, int y, int length);

}  // namespace pidemo::testing
