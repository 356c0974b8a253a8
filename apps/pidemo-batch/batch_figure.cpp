#include "apps/pidemo-batch/batch_figure.h"

#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>

namespace pidemo {
namespace {

// The first refresh: the figure's axis starts there.
constexpr std::uint64_t kFirstTotal = StatisticsPanel::RefreshInterval;
// Black, which nothing else in the figure is: the text and the frame are
// a dark grey.
constexpr std::uint32_t kPiColour = 0x000000;

struct SourceLook {
  const char* Label;
  std::uint32_t Colour;
  double Width = kFigureCurveWidth;
};
// The Halton points settle within a fraction of a pixel of Pi and of the
// fair source, long before the figure's right end: their curve is a band
// under the others, so that it shows above and below the lines at Pi.
constexpr double kHaltonBandWidth = 6;
SourceLook LookOf(PointSource source) {
  switch (source) {
    case PointSource::kOriginal:
      return {"original", 0xC0392B};
    case PointSource::kFair:
      return {"fair", 0x1F6FB2};
    case PointSource::kHalton:
      return {"Halton", 0x1E8449, kHaltonBandWidth};
  }
  return {"", 0};
}

std::uint64_t LastTotal(std::uint64_t points) { return std::max(points, kFirstTotal); }

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

}  // namespace

FigureRecorder::FigureRecorder(std::uint64_t points)
    : curve_(kFirstTotal, LastTotal(points), FigurePlotColumns()) {}

void FigureRecorder::OnRefresh(const PanelRefresh& refresh) {
  curve_.Add(static_cast<std::uint64_t>(refresh.TotalCount), refresh.Approximation);
}

FigureContent BatchFigureContent(const BatchOutcome& outcome, const ThinnedCurve& own,
                                 const std::vector<SourceCurve>& others) {
  FigureContent content;
  content.Title = "Estimates of π by source of points, seed " + std::to_string(outcome.Seed) +
                  ", screen " + std::to_string(outcome.Screen.Width) + "×" +
                  std::to_string(outcome.Screen.Height);
  content.XLabel = "points (logarithmic scale)";
  content.YLabel = "16 × inside / total";
  content.FirstTotal = kFirstTotal;
  content.LastTotal = LastTotal(outcome.Points);
  // Always in the order of the sources, whichever ran as the main run.
  for (const NamedPointSource& named : kPointSources) {
    const SourceLook look = LookOf(named.Source);
    if (named.Source == outcome.Source) {
      content.Curves.push_back({look.Label, look.Colour, own.Samples(), look.Width});
    }
    for (const SourceCurve& other : others) {
      if (other.Source == named.Source) {
        content.Curves.push_back({look.Label, look.Colour, other.Estimates.Samples(), look.Width});
      }
    }
  }

  content.Levels.push_back({"π " + Decimal(std::numbers::pi), std::numbers::pi, kPiColour});
  if (outcome.LongRun) {
    const LongRunValues& values = *outcome.LongRun;
    const double original = values.OriginalPeriod ? values.OriginalPeriod->ToDouble()
                                                  : values.OriginalExpectation.ToDouble();
    const double fair = values.FairExpectation.ToDouble();
    content.Levels.push_back({std::string("original settles at ") + Decimal(original) +
                                  (values.OriginalPeriod ? " (whole period)" : " (expected)"),
                              original, LookOf(PointSource::kOriginal).Colour});
    // Over whole periods the fair source settles at a value of its own, one
    // for each parity of the seed, known where its orbit tables are built
    // in; the Halton points at the lattice count.
    if (values.FairPeriod) {
      const double period = values.FairPeriod->ToDouble();
      content.Levels.push_back({"fair settles at " + Decimal(period) + " (whole period)", period,
                                LookOf(PointSource::kFair).Colour});
      content.Levels.push_back({"Halton settles at " + Decimal(fair) + " (lattice count)", fair,
                                LookOf(PointSource::kHalton).Colour});
    } else {
      content.Levels.push_back({"fair and Halton settle at " + Decimal(fair) + " (lattice count)",
                                fair, LookOf(PointSource::kFair).Colour});
    }
  }
  return content;
}

}  // namespace pidemo
