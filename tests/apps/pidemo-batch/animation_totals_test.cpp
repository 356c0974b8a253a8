/*
 * Checks the point totals at which the frames of an animation are taken. They run from the first
 * refresh, at 2500 points, to the last point, evenly spaced on a logarithmic scale and rounded to
 * multiples of 2500.
 */
#include "apps/pidemo-batch/animation_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pidemo {
namespace {

using Totals = std::vector<std::uint64_t>;

TEST(AnimationTotalsTest, LogarithmicFromTheFirstRefreshToTheLastPoint) {
  struct Case {
    std::uint64_t points;
    unsigned frames;
    Totals totals;
  };
  // With 1,000,000 points and 3 frames the middle total is the geometric mean, sqrt(2500 *
  // 1,000,000) = 50,000.
  const Case cases[] = {
      {1'000'000, 3, {2500, 50'000, 1'000'000}},
      {200'000, 5, {2500, 7500, 22'500, 67'500, 200'000}},
      // The last total need not be a refresh.
      {50'000'001, 4, {2500, 67'500, 1'842'500, 50'000'001}},
      // Too few refreshes for the frames asked: each at most once.
      {12'500, 120, {2500, 5000, 7500, 10'000, 12'500}},
      {20'000, 4, {2500, 5000, 10'000, 20'000}},
      {2501, 120, {2500, 2501}},
      {2500, 120, {2500}},
      {1, 120, {1}},
      {1'000'000, 1, {1'000'000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnimationTotals(c.points, c.frames), c.totals) << c.points << " " << c.frames;
  }
}

TEST(AnimationTotalsTest, ARefreshApartWhereTheLogScaleIsCloserThenOnIt) {
  const Totals totals = AnimationTotals(1'000'000'000, 120);
  ASSERT_EQ(totals.size(), 120u);
  EXPECT_EQ(totals.back(), 1'000'000'000u);
  // The 120 frames have 119 gaps between them.
  const double step = std::log(1e9 / 2500) / 119;
  std::size_t on_the_scale = 0;
  for (std::size_t i = 0; i + 1 < totals.size(); ++i) {
    EXPECT_EQ(totals[i] % 2500, 0u) << i;
    const double target = 2500 * std::exp(step * static_cast<double>(i));
    const auto total = static_cast<double>(totals[i]);
    // Half a refresh, 1250, is the furthest that rounding to the nearest multiple can move a
    // total.
    EXPECT_GE(total, target - 1250) << i;
    if (total <= target + 1250) {
      ++on_the_scale;
    } else {
      // Early targets lie less than 2500 apart and would round to repeated totals, so here each
      // total is one refresh after the one before.
      EXPECT_EQ(totals[i], totals[i - 1] + 2500) << i;
    }
  }
  EXPECT_GT(on_the_scale, 80u);
}

}  // namespace
}  // namespace pidemo
