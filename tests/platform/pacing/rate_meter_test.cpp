/*
 * Feeds a RateMeter running totals at made-up times, so no test has to sleep. There is no rate
 * until the readings span enough time, and later on only the last second of them counts.
 */
#include "platform/pacing/rate_meter.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

using namespace std::chrono_literals;
const RateMeter::Clock::time_point kStart = RateMeter::Clock::time_point() + 1000s;

TEST(RateMeterTest, NothingUntilTheReadingsSpanEnoughTime) {
  RateMeter meter;
  EXPECT_FALSE(meter.PointsPerSecond());
  meter.Add(kStart, 0);
  EXPECT_FALSE(meter.PointsPerSecond());
  meter.Add(kStart + 50ms, 500);
  EXPECT_FALSE(meter.PointsPerSecond());
  // 50 ms was still too short a span; at 250 ms the rate is 2500 / 0.25 s = 10,000.
  meter.Add(kStart + 250ms, 2500);
  ASSERT_TRUE(meter.PointsPerSecond());
  EXPECT_DOUBLE_EQ(*meter.PointsPerSecond(), 10'000.0);
}

TEST(RateMeterTest, TheRateIsThatOfTheLastSecond) {
  RateMeter meter;
  // A second at 1,000 points a second, then a second at 10,000.
  std::int64_t total = 0;
  for (int quarter = 0; quarter <= 4; ++quarter) {
    meter.Add(kStart + quarter * 250ms, total);
    total += 250;
  }
  EXPECT_DOUBLE_EQ(*meter.PointsPerSecond(), 1'000.0);
  // The loop added 250 once more after its last reading. Without taking it back, total would start
  // at 1250 where the meter last saw 1000, and the next second would measure 10,250.
  total -= 250;
  for (int quarter = 5; quarter <= 8; ++quarter) {
    total += 2500;
    meter.Add(kStart + quarter * 250ms, total);
  }
  EXPECT_DOUBLE_EQ(*meter.PointsPerSecond(), 10'000.0);
  // A pause: the total stands, the rate falls to nothing.
  for (int quarter = 9; quarter <= 12; ++quarter) meter.Add(kStart + quarter * 250ms, total);
  EXPECT_DOUBLE_EQ(*meter.PointsPerSecond(), 0.0);
}

TEST(RateMeterTest, ManyReadingsWithinASecondKeepTheWholeSecond) {
  RateMeter meter;
  for (int ms = 0; ms <= 1000; ms += 10) meter.Add(kStart + ms * 1ms, ms * 7);
  EXPECT_NEAR(*meter.PointsPerSecond(), 7'000.0, 1e-9);
}

}  // namespace
}  // namespace pidemo
