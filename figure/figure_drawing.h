#pragma once

#include <cstdio>
#include <stdexcept>

#include "figure/figure_format.h"
#include "figure/figure_layout.h"

namespace pidemo {

class FigureWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Draws the laid-out figure with cairo and writes it to the stream as SVG,
// PNG (one pixel per unit) or PDF (one point per unit): white ground, the
// frame with a grid at the ticks, each path as a line in its colour, each
// level as a dashed line one unit wide in the pixel row its value falls in
// (so exactly that row in the PNG) over the curves, the first level over
// the others, labelled at its right end; the title and a legend of the
// paths above the frame. Text is set in DejaVu Sans. Throws FigureWriteError when
// cairo fails, a failed write included. The caller closes the stream.
void DrawFigure(const FigureLayout& figure, FigureFormat format, std::FILE* stream);

}  // namespace pidemo
