#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/display_device.h"

namespace pidemo {

// Shrinks a picture of opaque 0xAARRGGBB pixels by area averaging: each
// pixel of the smaller picture is the mean of the source pixels under it,
// each weighted by the part of it that is covered, rounded to nearest per
// channel. Every source pixel counts, so a line one pixel wide stays in
// sight (dimmed to its share) at any scale; linear filtering, by contrast,
// reads only the two nearest pixels a way and drops whole rows and columns
// below half size.
//
// The weights are exact integers: a source pixel is `to` units wide and a
// shrunk pixel `from` units, so the weights of one shrunk pixel add up to
// `from` along each axis and a picture of one colour stays that colour.
//   A row of a white and a black pixel shrunk to one pixel is 0xFF808080
//   (127.5 rounded up).
//   Shrinking 640x480 to 267x200: pixel (0, 0) covers source columns 0 and
//   1 fully and 0.4 of column 2, rows likewise.
class PictureShrinker {
 public:
  // `to` is no larger than `from` on either axis, and neither is empty;
  // `from` has at most 2^32 / 255 pixels (the sums are 32 bits wide).
  PictureShrinker(ScreenSize from, ScreenSize to);

  ScreenSize From() const { return from_; }
  ScreenSize To() const { return to_; }

  // Rows begin `source_stride` and `destination_stride` pixels apart.
  void Shrink(const std::uint32_t* source, std::size_t source_stride, std::uint32_t* destination,
              std::size_t destination_stride);

 private:
  // The source pixels under one shrunk pixel along an axis: Count of them
  // from First, their weights from Weights[Offset].
  struct Span {
    int First = 0;
    int Count = 0;
    std::size_t Offset = 0;
  };
  struct Axis {
    std::vector<Span> Spans;
    std::vector<std::uint32_t> Weights;
  };
  static Axis MakeAxis(int from, int to);
  void SumRow(const std::uint32_t* row);

  ScreenSize from_;
  ScreenSize to_;
  Axis columns_;
  Axis rows_;
  // One source row summed across each shrunk column, and the shrunk row
  // being made, three channels a pixel.
  std::vector<std::uint32_t> row_sums_;
  std::vector<std::uint32_t> totals_;
};

}  // namespace pidemo
