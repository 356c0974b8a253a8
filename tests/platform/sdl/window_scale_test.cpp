#include "platform/sdl/window_scale.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pidemo {

void PrintTo(const ScreenPlacement& placement, std::ostream* out) {
  *out << placement.Width << "x" << placement.Height << " at " << placement.Left << ","
       << placement.Top;
}

namespace {

constexpr ScreenSize kVga{640, 480};

struct PlacementCase {
  int area_width;
  int area_height;
  ScreenPlacement placement;
};

TEST(PlaceScreenTest, TheLargestWholeScaleThatFitsBothWaysCentred) {
  const PlacementCase cases[] = {
      {640, 480, {0, 0, 640, 480}},         {1279, 959, {319, 239, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},       {1600, 1200, {160, 120, 1280, 960}},
      {1920, 1040, {320, 40, 1280, 960}},   {1920, 1440, {0, 0, 1920, 1440}},
      {2000, 1500, {40, 30, 1920, 1440}},   {3840, 2160, {640, 120, 2560, 1920}},
      {5120, 1400, {1920, 220, 1280, 960}},  // the height decides
      {1000, 2000, {180, 760, 640, 480}},    // the width decides
      {700, 600, {30, 60, 640, 480}},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(PlaceScreen(kVga, c.area_width, c.area_height), c.placement)
        << c.area_width << "x" << c.area_height;
    EXPECT_FALSE(PlaceScreen(kVga, c.area_width, c.area_height).IsShrunk(kVga));
  }
}

// Smaller than the screen either way: the whole screen, shrunk to fill the
// area's width or its height exactly, the other side rounded to the nearest
// pixel and centred.
TEST(PlaceScreenTest, ShrinksTheWholeScreenWithItsAspectInASmallerArea) {
  const PlacementCase cases[] = {
      {320, 200, {26, 0, 267, 200}},  // 266.67 columns
      {320, 240, {0, 0, 320, 240}},   // exactly half
      {400, 400, {0, 50, 400, 300}},
      {300, 400, {0, 87, 300, 225}},
      {639, 480, {0, 0, 639, 479}},  // 479.25 rows
      {640, 479, {0, 0, 639, 479}},  // 638.67 columns
      {1279, 479, {320, 0, 639, 479}},
      {2, 2, {0, 0, 2, 2}},  // 1.5 rows, rounded up
      {1, 1, {0, 0, 1, 1}},  // never empty while the area is not
      {1, 1000, {0, 499, 1, 1}},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(PlaceScreen(kVga, c.area_width, c.area_height), c.placement)
        << c.area_width << "x" << c.area_height;
    EXPECT_TRUE(PlaceScreen(kVga, c.area_width, c.area_height).IsShrunk(kVga));
  }
}

TEST(PlaceScreenTest, AnEmptyAreaShowsNothing) {
  EXPECT_EQ(PlaceScreen(kVga, 0, 480), ScreenPlacement{});
  EXPECT_EQ(PlaceScreen(kVga, 640, 0), ScreenPlacement{});
  EXPECT_EQ(PlaceScreen(kVga, -5, 100), ScreenPlacement{});
}

// Sizes whose products overflow 32 bits.
TEST(PlaceScreenTest, HugeAreasAndScreensDoNotOverflow) {
  EXPECT_EQ(PlaceScreen({65536, 65536}, 60000, 50000), (ScreenPlacement{5000, 0, 50000, 50000}));
  EXPECT_EQ(PlaceScreen(kVga, 1'000'000, 100), (ScreenPlacement{499'933, 0, 133, 100}));
}

}  // namespace
}  // namespace pidemo
