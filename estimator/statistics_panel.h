#pragma once

#include <cstdint>

#include "graphics/graphics_surface.h"

namespace pidemo {

// The column of values right of the square: the exact value of Pi, drawn
// once, and every RefreshInterval points the counts, the approximation and
// its error.
class StatisticsPanel {
 public:
  static constexpr std::int64_t RefreshInterval = 2500;

  explicit StatisticsPanel(GraphicsSurface& surface) : surface_(surface) {}

  void DrawPiConstant(std::int16_t column);
  void Refresh(std::int16_t column, std::int64_t inside_count, std::int64_t total_count);

 private:
  GraphicsSurface& surface_;
};

}  // namespace pidemo
