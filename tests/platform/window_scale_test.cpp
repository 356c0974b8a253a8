#include "platform/window_scale.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

struct ScaleCase {
  int area_width;
  int area_height;
  int scale;
};

TEST(LargestIntegerScaleTest, IsTheLargestWholeScaleThatFitsBothWays) {
  constexpr ScreenSize kVga{640, 480};
  const ScaleCase cases[] = {
      {640, 480, 1},   {1279, 959, 1},  {1280, 960, 2},  {1600, 1200, 2}, {1920, 1040, 2},
      {1920, 1440, 3}, {2000, 1500, 3}, {3840, 2160, 4}, {5120, 1400, 2},  // the height decides
      {1000, 2000, 1},                                                     // the width decides
      {320, 200, 1},  // too small a desktop still gets scale 1
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(LargestIntegerScale(kVga, c.area_width, c.area_height), c.scale)
        << c.area_width << "x" << c.area_height;
  }
}

}  // namespace
}  // namespace pidemo
