/*
 * Checks ScaleDown and SquareOfScreen on images small enough to work out by hand. Expected
 * pictures come from Grey, so a test states one number per pixel although the image holds three
 * samples for it. The channel test lists its samples itself, since equal samples could not show a
 * mix-up between channels. Sizes that cannot be served must end in std::invalid_argument.
 */
#include "packaging/icon/icon_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace pidemo {
namespace {

// A grey image: every pixel's three samples the same value.
RgbImage Grey(int width, int height, const std::vector<int>& values) {
  RgbImage image{.Width = width, .Height = height, .Samples = {}};
  for (const int value : values)
    image.Samples.insert(image.Samples.end(), 3, static_cast<std::uint8_t>(value));
  return image;
}

TEST(IconScalingTest, EachPixelIsTheMeanOfTheAreaItCovers) {
  struct Case {
    const char* what;
    RgbImage from;
    int width, height;
    RgbImage expected;
  };
  // With 3 pixels scaled to 2, each result covers one and a half: (0 + 90 / 2) / 1.5 = 30 and (90
  // / 2 + 180) / 1.5 = 150. Along both axes the area is 2.25, so the last pixel is (0 / 4 + 90 / 2
  // + 90 / 2 + 90) / 2.25 = 80.
  const Case cases[] = {
      {"same size", Grey(2, 2, {1, 2, 3, 4}), 2, 2, Grey(2, 2, {1, 2, 3, 4})},
      {"whole blocks", Grey(4, 2, {0, 40, 100, 200, 80, 120, 0, 100}), 2, 1, Grey(2, 1, {60, 100})},
      {"halfway rounds up", Grey(2, 1, {0, 255}), 1, 1, Grey(1, 1, {128})},
      {"a pixel shared by two", Grey(3, 1, {0, 90, 180}), 2, 1, Grey(2, 1, {30, 150})},
      {"shared along both axes", Grey(3, 3, {0, 0, 90, 0, 0, 90, 90, 90, 90}), 2, 2,
       Grey(2, 2, {0, 60, 60, 80})},
      {"all to one", Grey(3, 2, {10, 20, 30, 40, 50, 60}), 1, 1, Grey(1, 1, {35})},
  };
  for (const Case& c : cases) {
    const RgbImage scaled = ScaleDown(c.from, c.width, c.height);
    EXPECT_EQ(scaled.Width, c.expected.Width) << c.what;
    EXPECT_EQ(scaled.Height, c.expected.Height) << c.what;
    EXPECT_EQ(scaled.Samples, c.expected.Samples) << c.what;
  }
}

TEST(IconScalingTest, ChannelsAreAveragedApart) {
  // Red is 255 / 2 = 127.5, rounded up to 128; blue is 254 / 2 = 127.
  const RgbImage red_and_blue{.Width = 2, .Height = 1, .Samples = {255, 0, 0, 0, 0, 254}};
  EXPECT_EQ(ScaleDown(red_and_blue, 1, 1).Samples, (std::vector<std::uint8_t>{128, 0, 127}));
}

TEST(IconScalingTest, RefusesToEnlargeOrToVanish) {
  const RgbImage image = Grey(4, 3, std::vector<int>(12, 7));
  // The first two sizes grow one side only, so width and height must each be checked.
  EXPECT_THROW(ScaleDown(image, 5, 3), std::invalid_argument);
  EXPECT_THROW(ScaleDown(image, 4, 4), std::invalid_argument);
  EXPECT_THROW(ScaleDown(image, 0, 1), std::invalid_argument);
  EXPECT_THROW(ScaleDown(image, 1, 0), std::invalid_argument);
}

TEST(IconScalingTest, TheSquareIsCutFromTheTopLeftCorner) {
  // A 5x4 screen: its square's outline runs from 0 to 2, so 3x3 pixels.
  std::vector<int> values;
  for (int i = 0; i < 20; ++i) values.push_back(i);
  // Pixel (x, y) has the value 5y + x, so the square's rows start at 0, 5 and 10.
  const RgbImage square = SquareOfScreen(Grey(5, 4, values));
  EXPECT_EQ(square.Width, 3);
  EXPECT_EQ(square.Height, 3);
  EXPECT_EQ(square.Samples, Grey(3, 3, {0, 1, 2, 5, 6, 7, 10, 11, 12}).Samples);
}

TEST(IconScalingTest, AScreenTooNarrowOrTooLowHasNoSquare) {
  EXPECT_THROW(SquareOfScreen(Grey(2, 4, std::vector<int>(8, 0))), std::invalid_argument);
  EXPECT_THROW(SquareOfScreen(Grey(3, 1, std::vector<int>(3, 0))), std::invalid_argument);
  EXPECT_EQ(SquareOfScreen(Grey(3, 4, std::vector<int>(12, 0))).Width, 3);
}

}  // namespace
}  // namespace pidemo
