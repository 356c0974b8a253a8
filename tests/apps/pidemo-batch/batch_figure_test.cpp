#include "apps/pidemo-batch/batch_figure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pidemo {
namespace {

// Each source's line is labelled where that source settles: the fair one
// at its own whole-period value where it is known (the screens with
// built-in orbit tables), else with the Halton points at the lattice count.
TEST(BatchFigureContentTest, LabelsEachSourcesLineWithWhereItSettles) {
  struct Case {
    std::optional<ExactFraction> fair_period;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {ExactFraction::Reduced(76885531, 24474112),
       {"π 3.141593", "original settles at 2.331433 (expected)",
        "fair settles at 3.141504 (whole period)", "Halton settles at 3.141458 (lattice count)"}},
      {std::nullopt,
       {"π 3.141593", "original settles at 2.331433 (expected)",
        "fair and Halton settle at 3.141458 (lattice count)"}},
  };
  for (const Case& c : cases) {
    BatchOutcome outcome;
    outcome.Screen = {640, 480};
    outcome.Points = 1'000'000;
    outcome.LongRun = LongRunValuesForMaxY(479);
    ASSERT_TRUE(outcome.LongRun);
    outcome.LongRun->FairPeriod = c.fair_period;
    const FigureContent content =
        BatchFigureContent(outcome, ThinnedCurve(2500, 1'000'000, 10), {});
    std::vector<std::string> labels;
    for (const FigureLevel& level : content.Levels) labels.push_back(level.Label);
    EXPECT_EQ(labels, c.labels);
    if (c.fair_period) {
      EXPECT_DOUBLE_EQ(content.Levels[2].Value, c.fair_period->ToDouble());
    }
  }
}

}  // namespace
}  // namespace pidemo
