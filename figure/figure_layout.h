#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pidemo {

// The convergence figure as data: where everything goes, in the figure's
// own units (pixels of the PNG, points of the SVG and PDF), with y down.
// Nothing here draws; figure_drawing.h does, with cairo.

// A point of the figure.
struct FigurePoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const FigurePoint&, const FigurePoint&) = default;
};

// One estimate curve, as the refreshes come: (total, estimate) is kept only
// where it matters at the figure's resolution. Per pixel column of the
// logarithmic total axis it keeps the column's first and last estimate and
// its smallest and largest, in the order they came, so that the drawn line
// reaches every extreme of the data however many refreshes share a column.
// Memory is a few points per column, for any number of refreshes.
class ThinnedCurve {
 public:
  // Totals from first_total to last_total over `columns` columns.
  ThinnedCurve(std::uint64_t first_total, std::uint64_t last_total, int columns);

  void Add(std::uint64_t total, double estimate);

  struct Sample {
    std::uint64_t Total;
    double Estimate;
    friend bool operator==(const Sample&, const Sample&) = default;
  };
  // The samples kept, in the order they came.
  std::vector<Sample> Samples() const;

 private:
  int ColumnOf(std::uint64_t total) const;
  void CloseColumn();

  double log_first_;
  double log_span_;
  int columns_;
  std::vector<Sample> kept_;
  // The open column: its first, smallest, largest and last samples.
  int column_ = -1;
  Sample first_{}, lowest_{}, highest_{}, last_{};
};

// The width of a curve's line, unless it is drawn wider.
inline constexpr double kFigureCurveWidth = 1.6;

// What the figure shows.
struct FigureCurve {
  std::string Label;
  std::uint32_t Colour = 0;  // 0xRRGGBB
  std::vector<ThinnedCurve::Sample> Samples;
  // A curve drawn wider is drawn before the narrower ones, as a band that
  // shows on either side of the lines that run along it.
  double Width = kFigureCurveWidth;
};
struct FigureLevel {  // a horizontal line across the plot, labelled
  std::string Label;
  double Value = 0;
  std::uint32_t Colour = 0;
};
struct FigureContent {
  std::string Title;
  std::string XLabel;
  std::string YLabel;
  std::uint64_t FirstTotal = 0;
  std::uint64_t LastTotal = 0;
  std::vector<FigureCurve> Curves;
  std::vector<FigureLevel> Levels;
};

// The figure laid out.
struct FigureLayout {
  double Width = 0;
  double Height = 0;
  // The plot's frame: left, top, right, bottom.
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  // The values at the frame's bottom and top edges.
  double YMin = 0, YMax = 0;
  std::string Title, XLabel, YLabel;

  struct Tick {
    double Position = 0;  // x for the total axis, y for the estimate axis
    std::string Label;
  };
  std::vector<Tick> XTicks;
  std::vector<Tick> YTicks;

  struct Path {
    std::string Label;
    std::uint32_t Colour = 0;
    std::vector<FigurePoint> Points;
    double Width = kFigureCurveWidth;
  };
  std::vector<Path> Paths;

  struct Level {
    std::string Label;
    std::uint32_t Colour = 0;
    double Y = 0;
    // The label's baseline: just above the line, or just below it where
    // the label of a line close above would be in the way.
    double LabelY = 0;
  };
  std::vector<Level> Levels;

  // Where a total and an estimate go.
  double XOf(std::uint64_t total) const;
  double YOf(double estimate) const;

  std::uint64_t FirstTotal = 1;
  std::uint64_t LastTotal = 1;
};

// The size every figure has: 960 x 600 (pixels in PNG, points in SVG/PDF).
inline constexpr double kFigureWidth = 960;
inline constexpr double kFigureHeight = 600;

// Lays the content out on the figure: the y range holds every sample and
// every level with a margin, so nothing is clipped; ticks at powers of ten
// along the totals and at round steps (1, 2 or 5 x 10^k) along the
// estimates, 4 to 10 of them.
FigureLayout LayOutFigure(const FigureContent& content);

// The pixel columns of the plot's frame, for ThinnedCurve.
int FigurePlotColumns();

}  // namespace pidemo
