#include "figure/figure_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace pidemo {
namespace {

using Sample = ThinnedCurve::Sample;

// An estimate that wobbles about `centre`, with one spike up and one down.
double Wobble(std::uint64_t total, double centre) {
  if (total == 777'500) return centre + 0.5;
  if (total == 31'337'500) return centre - 0.25;
  return centre + 0.01 * std::sin(static_cast<double>(total) / 1e4);
}

TEST(ThinnedCurveTest, KeepsEveryExtremeInOrderInAFewPointsPerColumn) {
  constexpr int kColumns = 500;
  ThinnedCurve curve(2500, 100'000'000, kColumns);
  std::vector<Sample> all;
  for (std::uint64_t total = 2500; total <= 100'000'000; total += 2500) {
    all.push_back({total, Wobble(total, 3.0)});
    curve.Add(total, all.back().Estimate);
  }
  const std::vector<Sample> kept = curve.Samples();
  EXPECT_LE(kept.size(), 4u * kColumns);
  EXPECT_GT(kept.size(), static_cast<std::size_t>(kColumns));
  EXPECT_TRUE(std::ranges::is_sorted(kept, {}, &Sample::Total));
  for (const Sample& sample : kept) {
    EXPECT_TRUE(std::ranges::find(all, sample) != all.end()) << sample.Total;
  }
  const auto by_estimate = [](const Sample& a, const Sample& b) { return a.Estimate < b.Estimate; };
  EXPECT_EQ(*std::ranges::max_element(kept, by_estimate), (Sample{777'500, 3.5}));
  EXPECT_EQ(*std::ranges::min_element(kept, by_estimate), (Sample{31'337'500, 2.75}));
  EXPECT_EQ(kept.front(), all.front());
  EXPECT_EQ(kept.back(), all.back());

  // Fewer samples than columns: all of them.
  ThinnedCurve short_curve(2500, 10'000, kColumns);
  for (std::uint64_t total = 2500; total <= 10'000; total += 2500) short_curve.Add(total, 1.0);
  EXPECT_EQ(short_curve.Samples().size(), 4u);
}

FigureContent ThreeSources() {
  FigureContent content;
  content.Title = "title";
  content.FirstTotal = 2500;
  content.LastTotal = 1'000'000'000;
  content.Curves.push_back(
      {"original", 0xFF0000, {{2500, 2.3296}, {5000, 2.336}, {1'000'000'000, 2.3314}}});
  content.Curves.push_back({"fair", 0x0000FF, {{2500, 3.0528}, {1'000'000'000, 3.1415}}});
  content.Curves.push_back({"Halton", 0x00FF00, {{2500, 3.1488}, {1'000'000'000, 3.14146}}});
  content.Levels.push_back({"π", std::numbers::pi, 0});
  content.Levels.push_back({"original", 2.3314332813, 0xFF0000});
  content.Levels.push_back({"fair", 3.1414577657, 0x0000FF});
  return content;
}

TEST(FigureLayoutTest, EverythingFitsInsideTheFrame) {
  const FigureLayout layout = LayOutFigure(ThreeSources());
  EXPECT_LT(layout.YMin, 2.3296);
  EXPECT_GT(layout.YMax, 3.1488);
  // A margin, not more: the data and lines take most of the height.
  EXPECT_GT((3.1488 - 2.3296) / (layout.YMax - layout.YMin), 0.8);
  ASSERT_EQ(layout.Paths.size(), 3u);
  for (const auto& path : layout.Paths) {
    for (const FigurePoint& point : path.Points) {
      EXPECT_GT(point.Y, layout.Top) << path.Label;
      EXPECT_LT(point.Y, layout.Bottom) << path.Label;
      EXPECT_GE(point.X, layout.Left) << path.Label;
      EXPECT_LE(point.X, layout.Right) << path.Label;
    }
    EXPECT_DOUBLE_EQ(path.Points.front().X, layout.Left) << path.Label;
    EXPECT_DOUBLE_EQ(path.Points.back().X, layout.Right) << path.Label;
  }
  EXPECT_NEAR(layout.Paths[0].Points[1].Y, layout.YOf(2.336), 1e-9);
  ASSERT_EQ(layout.Levels.size(), 3u);
  for (const auto& level : layout.Levels) {
    EXPECT_GT(level.Y, layout.Top);
    EXPECT_LT(level.Y, layout.Bottom);
  }
  EXPECT_NEAR(layout.Levels[0].Y,
              layout.Bottom - (std::numbers::pi - layout.YMin) / (layout.YMax - layout.YMin) *
                                  (layout.Bottom - layout.Top),
              1e-9);
  // π and the fair value are a fraction of a pixel apart: their labels
  // go one above and one below the lines.
  const double gap = std::abs(layout.Levels[0].LabelY - layout.Levels[2].LabelY);
  EXPECT_GE(gap, 16.0);
}

// Three lines within a pixel (π, the fair source's period, the lattice
// count): no label lies on another.
TEST(FigureLayoutTest, LabelsOfLinesWithinAPixelAreStacked) {
  FigureContent content = ThreeSources();
  content.Levels.back().Value = 3.1415044190;
  content.Levels.push_back({"Halton", 3.1414577657, 0x00FF00});
  const FigureLayout layout = LayOutFigure(content);
  for (std::size_t i = 0; i < layout.Levels.size(); ++i) {
    for (std::size_t j = i + 1; j < layout.Levels.size(); ++j) {
      EXPECT_GE(std::abs(layout.Levels[i].LabelY - layout.Levels[j].LabelY), 16.0)
          << layout.Levels[i].Label << " and " << layout.Levels[j].Label;
    }
  }
  // A label below its line keeps its ground (12 above its baseline) clear
  // of the lines and of the curves settled along them, 3 pixels each side.
  for (const auto& level : layout.Levels) {
    if (level.LabelY < level.Y) continue;
    for (const auto& line : layout.Levels) {
      if (line.Y <= level.LabelY) {
        EXPECT_GE(level.LabelY - 12, line.Y + 3) << level.Label << " over " << line.Label;
      }
    }
  }
}

TEST(FigureLayoutTest, TicksAreRoundAndReadable) {
  const FigureLayout layout = LayOutFigure(ThreeSources());
  std::vector<std::string> x_labels;
  for (const auto& tick : layout.XTicks) x_labels.push_back(tick.Label);
  EXPECT_EQ(x_labels, (std::vector<std::string>{"10⁴", "10⁵", "10⁶", "10⁷", "10⁸", "10⁹"}));
  EXPECT_NEAR(layout.XTicks.back().Position, layout.Right, 1e-9);
  std::vector<std::string> y_labels;
  for (const auto& tick : layout.YTicks) y_labels.push_back(tick.Label);
  EXPECT_EQ(y_labels, (std::vector<std::string>{"2.4", "2.6", "2.8", "3.0"}));
  EXPECT_NEAR(layout.YTicks.front().Position, layout.YOf(2.4), 1e-9);

  // A short run on a narrow range: 2 and 5 times the powers of ten, and
  // finer steps of the estimate.
  FigureContent narrow;
  narrow.FirstTotal = 2500;
  narrow.LastTotal = 60'000;
  narrow.Curves.push_back({"fair", 0, {{2500, 3.13}, {60'000, 3.15}}});
  const FigureLayout short_run = LayOutFigure(narrow);
  x_labels.clear();
  for (const auto& tick : short_run.XTicks) x_labels.push_back(tick.Label);
  EXPECT_EQ(x_labels, (std::vector<std::string>{"5·10³", "10⁴", "2·10⁴", "5·10⁴"}));
  EXPECT_GE(short_run.YTicks.size(), 3u);
  EXPECT_LE(short_run.YTicks.size(), 10u);
  EXPECT_EQ(short_run.YTicks.front().Label.size(), 5u) << short_run.YTicks.front().Label;
}

}  // namespace
}  // namespace pidemo
