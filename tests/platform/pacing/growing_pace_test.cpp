#include "platform/pacing/growing_pace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pidemo {
namespace {

// What a person watching seed 0 on 640x480 sees, by the points that
// pidemo-batch --png shows at each total: the bands plain from some 50,000
// points, the square 46% white at 3.5 million (55% at 4 million), 99% at
// 10 million.
TEST(GrowingPaceTest, ShowsTheBandsThenTheSquareTurningWhiteWithinTwoMinutes) {
  EXPECT_GE(GrowingPace::PointsAfter(5), 50'000);
  EXPECT_LE(GrowingPace::PointsAfter(45), 3'500'000);
  EXPECT_GE(GrowingPace::PointsAfter(120), 10'000'000);
}

TEST(GrowingPaceTest, StartsSteadilyThenGivesEachDecadeTheSameTime) {
  EXPECT_EQ(GrowingPace::PointsAfter(1), 12'000);
  EXPECT_DOUBLE_EQ(GrowingPace::RateAt(0), GrowingPace::kStartingRate);
  EXPECT_DOUBLE_EQ(GrowingPace::RateAt(100'000), GrowingPace::kStartingRate);
  EXPECT_DOUBLE_EQ(GrowingPace::SecondsTo(60'000), 5);
  for (const double total : {1e6, 1e7, 1e9, 1e12}) {
    const auto decade_from = static_cast<std::int64_t>(total);
    EXPECT_NEAR(GrowingPace::SecondsTo(10 * decade_from) - GrowingPace::SecondsTo(decade_from),
                GrowingPace::kSecondsPerDecade, 1e-9)
        << total;
    // The rate is the total's growth: a tenth of a decade's time adds
    // ln 10 / 10 of the total, give or take the curve's bend.
    const double step = GrowingPace::kSecondsPerDecade / 1e6;
    const double grown = GrowingPace::RateAt(decade_from) * step;
    const double seconds = GrowingPace::SecondsTo(decade_from);
    EXPECT_NEAR(static_cast<double>(GrowingPace::PointsAfter(seconds + step) -
                                    GrowingPace::PointsAfter(seconds)),
                grown, grown * 1e-3 + 1)
        << total;
  }
}

TEST(GrowingPaceTest, PointsAfterIsTheInverseOfSecondsToAndSaturates) {
  // Below the bend, on it and beyond it, to where a double's 53 bits end.
  for (const std::int64_t total :
       {std::int64_t{0}, std::int64_t{1}, std::int64_t{130'000}, std::int64_t{130'289},
        std::int64_t{3'000'000}, std::int64_t{1} << 50}) {
    const double seconds = GrowingPace::SecondsTo(total);
    EXPECT_LE(std::abs(GrowingPace::PointsAfter(seconds) - total), 1 + (total >> 40)) << total;
  }
  EXPECT_EQ(GrowingPace::PointsAfter(1e6), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace pidemo
