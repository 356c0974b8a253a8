/*
 * Checks the 8x8 font glyph by glyph, straight from its row bytes and without drawing. Each test
 * gets a glyph as a copied array, which can be scanned for strokes, indexed by row or used as a
 * map key. Codes 33 to 126 must have strokes, differ from one another and leave the right column
 * clear, while the remaining codes up to 255 must be blank.
 */
#include "graphics/font8x8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>

namespace pidemo {
namespace {

std::array<std::uint8_t, kGlyphHeight> Glyph(int code) {
  const auto rows = GlyphRows(static_cast<unsigned char>(code));
  std::array<std::uint8_t, kGlyphHeight> copy{};
  std::copy(rows.begin(), rows.end(), copy.begin());
  return copy;
}

bool IsBlank(int code) {
  const auto glyph = Glyph(code);
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

constexpr int kFirstVisible = 33;  // '!'; the space before it is blank
constexpr int kLastVisible = 126;  // '~'

TEST(Font8x8, TheSpaceAndCodesOutsidePrintableAsciiAreBlank) {
  for (int code = 0; code < 256; ++code) {
    if (code >= kFirstVisible && code <= kLastVisible) continue;
    EXPECT_TRUE(IsBlank(code)) << "code " << code;
  }
}

TEST(Font8x8, EveryPrintableCharacterHasStrokesAndLooksLikeNoOther) {
  std::map<std::array<std::uint8_t, kGlyphHeight>, char> seen;
  for (int code = kFirstVisible; code <= kLastVisible; ++code) {
    const char c = static_cast<char>(code);
    EXPECT_FALSE(IsBlank(code)) << "'" << c << "' has no strokes";
    // emplace keeps the entry already there, so for a duplicate where->second is the earlier
    // character and the message names both.
    const auto [where, is_new] = seen.emplace(Glyph(code), c);
    EXPECT_TRUE(is_new) << "'" << c << "' looks like '" << where->second << "'";
  }
}

TEST(Font8x8, StrokesLeaveTheRightColumnToSpaceCharactersApart) {
  for (int code = kFirstVisible; code <= kLastVisible; ++code) {
    for (const std::uint8_t row : Glyph(code)) {
      // Bit 0 is the rightmost column: a row of 0xFE passes, 0x7F fails.
      EXPECT_EQ(row & 0x01U, 0U) << "'" << static_cast<char>(code) << "'";
    }
  }
}

TEST(Font8x8, OnlyDescendersReachTheBottomRow) {
  constexpr std::string_view kDescenders = "gjpqy,;_";
  for (int code = kFirstVisible; code <= kLastVisible; ++code) {
    const char c = static_cast<char>(code);
    const bool descends = kDescenders.find(c) != std::string_view::npos;
    EXPECT_EQ(Glyph(code)[kGlyphHeight - 1] != 0, descends) << "'" << c << "'";
  }
}

}  // namespace
}  // namespace pidemo
