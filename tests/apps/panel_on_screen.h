#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tests/apps/screen_in_window.h"
#include "tests/apps/x_session.h"

namespace pidemo::testing {

// The statistics panel as a user reads it off the window. Every text of the
// panel starts at the square's right edge. Its first cell overlaps the edge
// (the cell's column 0) and the hit map's last column (1), which may be
// white themselves or blackened by an erased stroke: only the cell's other
// columns are the text's alone.
inline constexpr int kPanelColumn = 478;
inline constexpr std::uint8_t kColumnsRightOfTheHitMap = 0x3F;

// The values' rows; each value is 20 characters, blank before the first
// refresh.
inline constexpr int kInsideRow = 40;
inline constexpr int kTotalRow = 70;
inline constexpr int kApproxRow = 130;
inline constexpr int kErrorRow = 160;
inline constexpr int kValueLength = 20;
inline constexpr std::string_view kBlankValue = "                    ";

// A text at the panel's column as read off the screen.
struct PanelReading {
  std::string FirstCell;  // every character the first cell may show
  std::string Rest;       // the others, read exactly
};

PanelReading ReadPanelLine(const Screenshot& shot, ScreenInWindow screen, int y, int length);
PanelReading ReadValue(const Screenshot& shot, ScreenInWindow screen, int y);

// The count a value text shows: digits after blanks; nothing for any other
// text.
std::optional<std::int64_t> CountIn(std::string_view text);

// The total of points the panel shows; nothing before the first refresh.
std::optional<std::int64_t> TotalShown(const Screenshot& shot, ScreenInWindow screen);

}  // namespace pidemo::testing
