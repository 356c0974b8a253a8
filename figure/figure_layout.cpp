#include "figure/figure_layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pidemo {
namespace {

// Room around the plot's frame: the title above, tick labels and axis
// titles left and below.
constexpr double kLeftMargin = 90;
constexpr double kRightMargin = 30;
constexpr double kTopMargin = 60;
constexpr double kBottomMargin = 64;

// A level's label stands this far above its line, and labels keep this far
// apart. One that goes below its line has its baseline this far under it:
// the label's white ground (12 above the baseline) then starts clear of the
// line and of the curves that settle along it (the widest, 6 pixels across),
// instead of hiding them at the right of the plot.
constexpr double kLabelLift = 5;
constexpr double kLabelSpacing = 16;
constexpr double kLabelDrop = 16;

// The share of the y range left free above and below the data.
constexpr double kYMargin = 0.06;
// The y range never narrows below this, so that a flat curve still has a
// readable scale around it.
constexpr double kNarrowestYRange = 1e-3;

std::string Superscript(int exponent) {
  static constexpr const char* kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text;
  for (const char digit : std::to_string(exponent)) text += kDigits[digit - '0'];
  return text;
}

// A round step (1, 2 or 5 x 10^k) giving at most kMostTicks ticks over span.
double TickStep(double span) {
  constexpr int kMostTicks = 8;
  double step = std::pow(10.0, std::floor(std::log10(span / kMostTicks)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (span / (step * factor) <= kMostTicks) return step * factor;
  }
  return step * 10;
}

}  // namespace

ThinnedCurve::ThinnedCurve(std::uint64_t first_total, std::uint64_t last_total, int columns)
    : log_first_(std::log(static_cast<double>(std::max<std::uint64_t>(first_total, 1)))),
      log_span_(std::log(static_cast<double>(std::max(last_total, first_total + 1))) - log_first_),
      columns_(columns) {
  assert(columns > 0);
}

int ThinnedCurve::ColumnOf(std::uint64_t total) const {
  const double share = (std::log(static_cast<double>(total)) - log_first_) / log_span_;
  return std::clamp(static_cast<int>(std::floor(share * columns_)), 0, columns_ - 1);
}

void ThinnedCurve::Add(std::uint64_t total, double estimate) {
  const Sample sample{total, estimate};
  const int column = ColumnOf(total);
  if (column != column_) {
    CloseColumn();
    column_ = column;
    first_ = lowest_ = highest_ = last_ = sample;
    return;
  }
  if (estimate < lowest_.Estimate) lowest_ = sample;
  if (estimate > highest_.Estimate) highest_ = sample;
  last_ = sample;
}

void ThinnedCurve::CloseColumn() {
  if (column_ < 0) return;
  Sample kept[] = {first_, lowest_, highest_, last_};
  std::sort(std::begin(kept), std::end(kept),
            [](const Sample& a, const Sample& b) { return a.Total < b.Total; });
  for (const Sample& sample : kept) {
    if (kept_.empty() || kept_.back().Total != sample.Total) kept_.push_back(sample);
  }
  column_ = -1;
}

std::vector<ThinnedCurve::Sample> ThinnedCurve::Samples() const {
  ThinnedCurve closed = *this;
  closed.CloseColumn();
  return closed.kept_;
}

double FigureLayout::XOf(std::uint64_t total) const {
  const double log_first = std::log(static_cast<double>(FirstTotal));
  const double share =
      (std::log(static_cast<double>(total)) - log_first) /
      (std::log(static_cast<double>(std::max(LastTotal, FirstTotal + 1))) - log_first);
  return Left + share * (Right - Left);
}

double FigureLayout::YOf(double estimate) const {
  return Bottom - (estimate - YMin) / (YMax - YMin) * (Bottom - Top);
}

int FigurePlotColumns() { return static_cast<int>(kFigureWidth - kLeftMargin - kRightMargin); }

FigureLayout LayOutFigure(const FigureContent& content) {
  FigureLayout layout;
  layout.Width = kFigureWidth;
  layout.Height = kFigureHeight;
  layout.Left = kLeftMargin;
  layout.Right = kFigureWidth - kRightMargin;
  layout.Top = kTopMargin;
  layout.Bottom = kFigureHeight - kBottomMargin;
  layout.Title = content.Title;
  layout.XLabel = content.XLabel;
  layout.YLabel = content.YLabel;
  layout.FirstTotal = std::max<std::uint64_t>(content.FirstTotal, 1);
  layout.LastTotal = std::max(content.LastTotal, layout.FirstTotal);

  // 1. The y range: everything shown, and a margin.
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -lowest;
  for (const FigureCurve& curve : content.Curves) {
    for (const auto& sample : curve.Samples) {
      lowest = std::min(lowest, sample.Estimate);
      highest = std::max(highest, sample.Estimate);
    }
  }
  for (const FigureLevel& level : content.Levels) {
    lowest = std::min(lowest, level.Value);
    highest = std::max(highest, level.Value);
  }
  if (lowest > highest) lowest = highest = 0;
  if (highest - lowest < kNarrowestYRange) {
    const double middle = (lowest + highest) / 2;
    lowest = middle - kNarrowestYRange / 2;
    highest = middle + kNarrowestYRange / 2;
  }
  const double margin = (highest - lowest) * kYMargin;
  layout.YMin = lowest - margin;
  layout.YMax = highest + margin;

  // 2. Estimate ticks at round steps, with as many decimals as the step has.
  const double step = TickStep(layout.YMax - layout.YMin);
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  for (double tick = std::ceil(layout.YMin / step) * step; tick <= layout.YMax; tick += step) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(tick) < step / 2 ? 0.0 : tick);
    layout.YTicks.push_back({layout.YOf(tick), text});
  }

  // 3. Total ticks at the powers of ten, and at 2 and 5 times them when
  // fewer than three powers fall in the range.
  const auto first = static_cast<double>(layout.FirstTotal);
  const auto last = static_cast<double>(layout.LastTotal);
  const int lowest_power = static_cast<int>(std::floor(std::log10(first)));
  const int highest_power = static_cast<int>(std::ceil(std::log10(last)));
  const int powers_inside = static_cast<int>(std::floor(std::log10(last))) -
                            static_cast<int>(std::ceil(std::log10(first))) + 1;
  for (int power = lowest_power; power <= highest_power; ++power) {
    for (const int multiple : {1, 2, 5}) {
      if (multiple != 1 && powers_inside >= 3) continue;
      const double total = multiple * std::pow(10.0, power);
      if (total < first * (1 - 1e-9) || total > last * (1 + 1e-9)) continue;
      const std::string label = (multiple == 1 ? std::string() : std::to_string(multiple) + "·") +
                                "10" + Superscript(power);
      layout.XTicks.push_back({layout.XOf(static_cast<std::uint64_t>(std::llround(total))), label});
    }
  }

  // 4. The curves and the levels.
  for (const FigureCurve& curve : content.Curves) {
    FigureLayout::Path path{curve.Label, curve.Colour, {}, curve.Width};
    for (const auto& sample : curve.Samples) {
      path.Points.push_back({layout.XOf(sample.Total), layout.YOf(sample.Estimate)});
    }
    layout.Paths.push_back(std::move(path));
  }
  for (const FigureLevel& level : content.Levels) {
    const double y = layout.YOf(level.Value);
    layout.Levels.push_back({level.Label, level.Colour, y, y - kLabelLift});
  }
  // Labels of lines close together: from the top down, one that would touch
  // the label above it goes below its line instead, and below that label
  // when several lines lie within a label's height (Pi, the fair source's
  // period and the lattice count, all within a pixel).
  std::vector<FigureLayout::Level*> by_height;
  for (auto& level : layout.Levels) by_height.push_back(&level);
  std::ranges::sort(by_height, [](auto* a, auto* b) { return a->Y < b->Y; });
  for (std::size_t i = 1; i < by_height.size(); ++i) {
    if (by_height[i]->LabelY - by_height[i - 1]->LabelY < kLabelSpacing) {
      by_height[i]->LabelY =
          std::max(by_height[i]->Y + kLabelDrop, by_height[i - 1]->LabelY + kLabelSpacing);
    }
  }
  return layout;
}

}  // namespace pidemo
