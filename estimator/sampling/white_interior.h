#pragma once

#include <cstdint>
#include <span>

#include "estimator/sampling/sampling_kernel.h"

namespace pidemo {

// Watches for the moment the square's inside has turned white, after which
// most points cannot change the picture.
//
// The region watched is pixels 1..Side-1 across and 1..Side down: every
// pixel that a fine X below (Side - 1) * 100 and a fine Y below Side * 100
// lands on. Only the sampling loop draws there while it runs (the panel
// starts at column Side), and the loop only raises pixels, never above 15,
// so a pixel that is 15 or more stays so. The watch therefore moves a
// cursor over the region once, row by row, never looking back: each Update
// costs the pixels that turned white since the last one, plus one.
//
// Once the whole region is white, points still land outside it: on column
// Side (the square's edge, which the panel's erasing can turn black), and
// on the pixels just right of and below the square that the largest draw,
// Side * 100, reaches. The loop keeps raising those point by point; those
// on the edge column, a fifth of a percent of all points on 640x480, only
// while some pixel of it is not white (UpdateWithEdgeColumn).
class WhiteInterior {
 public:
  // The pixels of a screen of the given size on which the square's edge is
  // at Side; they must outlive the watch. A region that does not fit on the
  // screen, or is empty (Side below 2), is never promised.
  WhiteInterior(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height,
                std::int32_t side);

  // The white area to promise the next block: the region, once all of it
  // is white, and nothing before.
  WhiteArea Update();
  // The white area for a block during which nothing draws on the edge
  // column either: Update's, widened to take in the edge column (rows 1 to
  // Side) when every pixel of it is white as well. The panel draws there
  // between blocks, so each call looks at all Side pixels of it again.
  WhiteArea UpdateWithEdgeColumn();

 private:
  std::span<const std::uint8_t> pixels_;
  std::int32_t width_;
  std::int32_t last_column_;  // Side - 1
  std::int32_t last_row_;     // Side
  bool edge_on_screen_;
  std::int32_t x_ = 1;
  std::int32_t y_ = 1;
  WhiteArea white_;
};

}  // namespace pidemo
