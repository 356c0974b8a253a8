/*
 * Reads the statistics panel back from a screenshot. ReadPanelLine reads one line of text,
 * ReadValue does so at the length of a value, and TotalShown turns the total's row into a number
 * through CountIn.
 */
#include "tests/apps/panel_on_screen.h"

#include <algorithm>
#include <charconv>

#include "graphics/font8x8.h"
#include "tests/apps/screen_text.h"

namespace pidemo::testing {

PanelReading ReadPanelLine(const Screenshot& shot, ScreenInWindow screen, int y, int length) {
  // The length includes the first cell, so a value of 20 characters leaves 19 to read, starting
  // one glyph further right.
  return {CharactersShownAt(shot, screen, kPanelColumn, y, kColumnsRightOfTheHitMap),
          ReadText(shot, screen, kPanelColumn + kGlyphWidth, y, length - 1)};
}

PanelReading ReadValue(const Screenshot& shot, ScreenInWindow screen, int y) {
  return ReadPanelLine(shot, screen, y, kValueLength);
}

std::optional<std::int64_t> CountIn(std::string_view text) {
  // For a blank text the search gives npos, and substr would throw; capped at the size, it yields
  // an empty view, refused below.
  const std::string_view digits = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  std::int64_t count = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return count;
}

std::optional<std::int64_t> TotalShown(const Screenshot& shot, ScreenInWindow screen) {
  return CountIn(ReadValue(shot, screen, kTotalRow).Rest);
}

}  // namespace pidemo::testing
