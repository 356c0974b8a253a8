#include "apps/pidemo-web/page_options.h"

#include <gtest/gtest.h>

namespace pidemo {
namespace {

TEST(ParsePageOptionsTest, TakesTheParametersGiven) {
  const auto none = std::get<PageOptions>(ParsePageOptions("", "", ""));
  EXPECT_FALSE(none.Seed || none.Time || none.Points);

  const auto seeded = std::get<PageOptions>(ParsePageOptions("4294967295", "", "1e6"));
  EXPECT_EQ(seeded.Seed, 4294967295U);
  EXPECT_EQ(seeded.Points, 1000000U);

  const auto timed = std::get<PageOptions>(ParsePageOptions("", "12:34:56.78", ""));
  ASSERT_TRUE(timed.Time);
  EXPECT_EQ(timed.Time->Hundredths, 78U);
  // A visitor watches the picture form unless the address asks otherwise.
  EXPECT_EQ(timed.StartingPace, Pace::Growing());

  EXPECT_EQ(std::get<PageOptions>(ParsePageOptions("", "", "", "2e4")).StartingPace,
            Pace::PointsPerSecond(20000));
  EXPECT_EQ(std::get<PageOptions>(ParsePageOptions("", "", "", "max")).StartingPace,
            Pace::Unlimited());
  EXPECT_EQ(std::get<PageOptions>(ParsePageOptions("", "", "", "growing")).StartingPace,
            Pace::Growing());

  EXPECT_EQ(none.Source, PointSource::kOriginal);
  for (const NamedPointSource& named : kPointSources) {
    EXPECT_EQ(std::get<PageOptions>(ParsePageOptions("", "", "", "", named.Name)).Source,
              named.Source);
  }
}

TEST(ParsePageOptionsTest, NamesTheWrongParameter) {
  struct Case {
    const char* seed;
    const char* time;
    const char* points;
    const char* starts;
    const char* pace = "";
    const char* source = "";
  };
  const Case cases[] = {
      {"4294967296", "", "", "?seed=: "},
      {"-1", "", "", "?seed=: "},
      {"", "24:00:00.00", "", "?time=: "},
      {"", "", "0", "?points=: "},
      {"", "", "5e17x", "?points=: "},
      {"", "", "", "?pace=: ", "0"},
      {"", "", "", "?pace=: ", "fast"},
      {"1", "00:00:00.00", "", "?seed= and ?time= both"},
      {"", "", "", "?source=: 'Fair' is not a source of points: original, fair or halton", "",
       "Fair"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParsePageOptions(c.seed, c.time, c.points, c.pace, c.source);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.seed << c.time << c.points;
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.starts, 0), 0U)
        << std::get<std::string>(parsed);
  }
}

}  // namespace
}  // namespace pidemo
