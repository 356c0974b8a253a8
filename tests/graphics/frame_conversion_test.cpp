/*
 * Checks how palette indices become 32-bit pixels: MakeColourLookup builds a table for a chosen
 * background colour, and ConvertFrame applies such a table row by row into a target whose rows may
 * be longer than the picture.
 */
#include "graphics/frame_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace pidemo {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kBlue = 0xFF0000AA;
constexpr std::uint32_t kBrown = 0xFFAA5500;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

TEST(ColourLookupTest, ShowsThePaletteWithColourZeroAsTheBackground) {
  const ColourLookup on_black = MakeColourLookup(0);
  EXPECT_EQ(on_black[0], kBlack);
  EXPECT_EQ(on_black[1], kBlue);
  EXPECT_EQ(on_black[6], kBrown);
  EXPECT_EQ(on_black[15], kWhite);

  const ColourLookup on_blue = MakeColourLookup(1);
  EXPECT_EQ(on_blue[0], kBlue);
  EXPECT_EQ(on_blue[1], kBlue);
  EXPECT_EQ(on_blue[15], kWhite);
}

TEST(ColourLookupTest, OnlyTheLowFourBitsSelectTheColour) {
  const ColourLookup colours = MakeColourLookup(6);
  for (std::size_t value = 0; value < colours.size(); ++value) {
    EXPECT_EQ(colours[value], colours[value % 16]) << "pixel value " << value;
  }
  // The low four bits of 0x10 are zero, so it takes the background, here colour 6.
  EXPECT_EQ(colours[0x10], kBrown);
}

TEST(ConvertFrameTest, WritesEveryRowAtItsStrideAndLeavesThePaddingAlone) {
  constexpr std::uint32_t kUntouched = 0x12345678;
  const std::array<std::uint8_t, 6> indexed = {0, 1, 15,   // row 0
                                               6, 0, 17};  // row 1
  std::array<std::uint32_t, 8> target{};
  target.fill(kUntouched);

  ConvertFrame(indexed, 3, MakeColourLookup(0), target.data(), 4);

  // With width 3 and stride 4, elements 3 and 7 are padding and keep the fill. Index 17 is 16 + 1,
  // so it comes out as colour 1, blue.
  const std::array<std::uint32_t, 8> expected = {kBlack, kBlue,  kWhite, kUntouched,
                                                 kBrown, kBlack, kBlue,  kUntouched};
  EXPECT_EQ(target, expected);
}

}  // namespace
}  // namespace pidemo
