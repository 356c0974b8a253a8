#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/graphics_surface.h"

namespace pidemo {

// What one refresh of the panel showed, for callers that keep a record of
// the run (pidemo-batch's series). The texts are exactly those drawn.
struct PanelRefresh {
  std::int64_t InsideCount;
  std::int64_t TotalCount;
  std::string_view InsideText;
  std::string_view TotalText;
  std::string_view ApproxText;
  std::string_view ErrorText;
  // The approximation as held (a 48-bit real), widened exactly to a double.
  double Approximation;
};

// Told of every refresh, after its texts are drawn. Called every 2500 points
// at most, so a virtual call is no cost worth counting.
class PanelObserver {
 public:
  virtual ~PanelObserver() = default;
  virtual void OnRefresh(const PanelRefresh& refresh) = 0;
};

// The column of values right of the square: the exact value of Pi, drawn
// once, and every RefreshInterval points the counts, the approximation and
// its error, each erased by overdrawing its old text in black and drawn anew
// in white.
class StatisticsPanel {
 public:
  static constexpr std::int64_t RefreshInterval = 2500;

  explicit StatisticsPanel(GraphicsSurface& surface) : surface_(surface) {}

  void DrawPiConstant(std::int16_t column);
  // Draws the values for the counts as they stand; the caller calls it when
  // TotalCount is a multiple of RefreshInterval.
  void Refresh(std::int16_t column, std::int64_t inside_count, std::int64_t total_count);

  void SetObserver(PanelObserver* observer) { observer_ = observer; }

  // The texts as last drawn; empty before the first refresh.
  std::string_view PiText() const;
  std::string_view InsideText() const;
  std::string_view TotalText() const;
  std::string_view ApproxText() const;
  std::string_view ErrorText() const;

 private:
  GraphicsSurface& surface_;
  PanelObserver* observer_ = nullptr;
};

}  // namespace pidemo
