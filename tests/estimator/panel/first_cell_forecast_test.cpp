#include "estimator/panel/first_cell_forecast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "estimator/panel/statistics_panel.h"

namespace pidemo {
namespace {

constexpr std::int64_t kTwoTo40 = std::int64_t{1} << 40;
constexpr std::int64_t kTwoTo59 = std::int64_t{1} << 59;
constexpr std::int64_t kTwoTo60 = std::int64_t{1} << 60;

char FormattedFirstCell(std::int64_t inside, std::int64_t total) {
  return StatisticsPanel::Format(inside, total).Approx.View().front();
}

// The counts at the edges of the forecast, and ordinary ones on either side
// of them. Every answer given is the formatted text's first character.
TEST(FirstCellForecastTest, AnswersOnlyWhereTheFormattingAgrees) {
  struct Case {
    const char* what;
    std::int64_t inside, total;
    std::optional<char> forecast;
  };
  const Case cases[] = {
      {"2.3296", 364, 2500, '2'},
      {"9.6", 1500, 2500, '9'},
      {"15.36", 2400, 2500, '1'},
      {"0.0064", 1, 2500, '0'},
      // The 48-bit rounding takes these up to the integer.
      {"3 - 1e-12, packs to 3.0", 2'999'999'999'999, 16'000'000'000'000, std::nullopt},
      {"3 - 2^-40, packs to 3.0", 3 * kTwoTo40 - 1, 16 * kTwoTo40, std::nullopt},
      {"10 - 1e-12, packs to 10.0", 9'999'999'999'999, 16'000'000'000'000, std::nullopt},
      {"exactly 3", 3'000'000'000'000, 16'000'000'000'000, std::nullopt},
      {"exactly 0", 0, 2500, std::nullopt},
      {"exactly 16", 2500, 2500, std::nullopt},
      {"3 + 1e-12", 3'000'000'000'001, 16'000'000'000'000, std::nullopt},
      {"3 + 2e-9, beyond the margin", 3'000'000'002'000, 16'000'000'000'000, '3'},
      // 16 x inside wraps at 2^63: the panel shows a negative value.
      {"16 x inside wraps", kTwoTo59 + 1000, 3 * kTwoTo60, std::nullopt},
      {"16 x inside just below 2^63", kTwoTo59 - 1, 3 * kTwoTo60, '2'},
      {"more inside than in all", 2501, 2500, std::nullopt},
      {"no points", 0, 0, std::nullopt},
      {"a negative count", -1, 2500, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ForecastApproxFirstCell(c.inside, c.total), c.forecast);
    if (c.forecast) {
      EXPECT_EQ(*c.forecast, FormattedFirstCell(c.inside, c.total));
    }
  }
}

// Over the next points, wherever they land: the band from the fewest inside
// to the most must hold one integer part, proven at both ends.
TEST(FirstCellForecastTest, WithinAnswersOnlyWhereEveryRefreshAgrees) {
  struct Case {
    const char* what;
    std::int64_t inside, total, points;
    std::optional<char> forecast;
  };
  const Case cases[] = {
      {"3.1396 to 3.1497", 7'854'000, 40'000'000, 25'000, '3'},
      {"no points ahead: the counts' own", 364, 2500, 0, '2'},
      {"1.1648 to 9.1648", 364, 2500, 2500, std::nullopt},
      {"1.5 to 10.5, both ends starting with 1", 1'500, 7'000, 9'000, std::nullopt},
      {"the most inside reach 2^59", kTwoTo59 - 1000, 3 * kTwoTo60, 2000, std::nullopt},
      {"the most inside stay below 2^59", kTwoTo59 - 1000, 3 * kTwoTo60, 500, '2'},
      {"negative points", 364, 2500, -1, std::nullopt},
      {"a total beyond 64 bits", 364, std::numeric_limits<std::int64_t>::max() - 10, 100,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ForecastApproxFirstCellWithin(c.inside, c.total, c.points), c.forecast);
    if (!c.forecast) continue;
    // The band's corners: the fewest and the most inside at the last total,
    // and the most inside at the first refresh to come.
    const std::int64_t last = c.total + c.points;
    const std::int64_t next = std::min(last, c.total + 2500);
    EXPECT_EQ(*c.forecast, FormattedFirstCell(c.inside, last));
    EXPECT_EQ(*c.forecast, FormattedFirstCell(c.inside + c.points, last));
    EXPECT_EQ(*c.forecast, FormattedFirstCell(c.inside + (next - c.total), next));
  }
}

// Counts a few points either side of every integer quotient, at totals from
// a run's first refreshes to beyond 2^53, where the counts themselves round
// as doubles.
TEST(FirstCellForecastTest, NeverDisagreesWithTheFormattingNearAnInteger) {
  const std::int64_t totals[] = {
      2500,          7500,         1'000'000'000,        16'000'000'000'000,
      16 * kTwoTo40, 3 * kTwoTo60, std::int64_t{1} << 62};
  int answered = 0;
  for (const std::int64_t total : totals) {
    for (std::int64_t n = 0; n <= 16; ++n) {
      // n x total / 16 without overflow: total is a multiple of 4 here.
      const std::int64_t at_integer = total / 16 * n + total % 16 * n / 16;
      for (std::int64_t step = -3; step <= 3; ++step) {
        const std::int64_t inside = at_integer + step * (total > 1'000'000'000 ? 1'000 : 1);
        const std::optional<char> forecast = ForecastApproxFirstCell(inside, total);
        if (!forecast) continue;
        ++answered;
        EXPECT_EQ(*forecast, FormattedFirstCell(inside, total)) << inside << " inside of " << total;
      }
    }
  }
  // Most of these are far enough from an integer to be answered.
  EXPECT_GT(answered, 300);
}

}  // namespace
}  // namespace pidemo
