#include "platform/sdl/picture_shrinking.h"

#include <algorithm>
#include <cassert>

namespace pidemo {
namespace {

constexpr std::size_t kChannels = 3;
constexpr std::uint32_t kOpaque = 0xFF000000;

std::uint32_t Channel(std::uint32_t pixel, int channel) { return pixel >> (8 * channel) & 0xFF; }

}  // namespace

PictureShrinker::PictureShrinker(ScreenSize from, ScreenSize to)
    : from_(from),
      to_(to),
      columns_(MakeAxis(from.Width, to.Width)),
      rows_(MakeAxis(from.Height, to.Height)),
      row_sums_(static_cast<std::size_t>(to.Width) * kChannels),
      totals_(static_cast<std::size_t>(to.Width) * kChannels) {
  assert(std::uint64_t(from.Width) * std::uint64_t(from.Height) * 255 <= UINT32_MAX &&
         "a source picture this large would overflow the 32-bit sums");
}

// Source pixel j spans units [j * to, (j + 1) * to), shrunk pixel i spans
// [i * from, (i + 1) * from); a weight is the length of their overlap.
PictureShrinker::Axis PictureShrinker::MakeAxis(int from, int to) {
  assert(to >= 1 && to <= from && "a picture can only be shrunk to a smaller, non-empty one");
  Axis axis;
  axis.Spans.reserve(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const std::int64_t begin = std::int64_t{i} * from;
    const std::int64_t end = begin + from;
    Span span{static_cast<int>(begin / to), 0, axis.Weights.size()};
    for (std::int64_t j = span.First; j * to < end; ++j) {
      const std::int64_t overlap = std::min(end, (j + 1) * to) - std::max(begin, j * to);
      axis.Weights.push_back(static_cast<std::uint32_t>(overlap));
      ++span.Count;
    }
    axis.Spans.push_back(span);
  }
  return axis;
}

void PictureShrinker::SumRow(const std::uint32_t* row) {
  std::uint32_t* sums = row_sums_.data();
  for (const Span& span : columns_.Spans) {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    const std::uint32_t* weights = &columns_.Weights[span.Offset];
    const std::uint32_t* pixels = row + span.First;
    for (int k = 0; k < span.Count; ++k) {
      red += weights[k] * Channel(pixels[k], 2);
      green += weights[k] * Channel(pixels[k], 1);
      blue += weights[k] * Channel(pixels[k], 0);
    }
    *sums++ = red;
    *sums++ = green;
    *sums++ = blue;
  }
}

void PictureShrinker::Shrink(const std::uint32_t* source, std::size_t source_stride,
                             std::uint32_t* destination, std::size_t destination_stride) {
  // Every shrunk pixel's weights add up to the area from.Width * from.Height:
  // the mean is (total + area / 2) / area, rounded down. A 32-bit division
  // per channel would cost more than the sums, so it is a multiplication by
  // the reciprocal, with half a step of 1 / area added: a quotient that is
  // not whole lies at least 1 / area (at least 2^-32) below the next whole
  // number, and the double's errors stay below 2^-42 for sums below 2^32
  // and means up to 256, so the half step (at least 2^-33) neither lifts
  // such a quotient to the next number nor lets a whole one drop below
  // itself.
  const auto area = static_cast<std::uint32_t>(from_.Width * from_.Height);
  const double reciprocal = 1.0 / area;
  const double half_step = 0.5 * reciprocal;
  const std::uint32_t half_area = area / 2;
  // The source row whose sums row_sums_ holds: the last row under one
  // shrunk row is often the first under the next.
  int summed_row = -1;
  for (const Span& span : rows_.Spans) {
    std::fill(totals_.begin(), totals_.end(), 0);
    for (int k = 0; k < span.Count; ++k) {
      const int row = span.First + k;
      if (row != summed_row) SumRow(source + static_cast<std::size_t>(row) * source_stride);
      summed_row = row;
      const std::uint32_t weight = rows_.Weights[span.Offset + static_cast<std::size_t>(k)];
      for (std::size_t c = 0; c < totals_.size(); ++c) totals_[c] += weight * row_sums_[c];
    }
    for (std::size_t x = 0; x < static_cast<std::size_t>(to_.Width); ++x) {
      std::uint32_t pixel = kOpaque;
      for (std::size_t channel = 0; channel < kChannels; ++channel) {
        const double total = static_cast<double>(totals_[x * kChannels + channel]) + half_area;
        const auto mean = static_cast<std::uint32_t>(total * reciprocal + half_step);
        pixel |= mean << (8 * (kChannels - 1 - channel));
      }
      destination[x] = pixel;
    }
    destination += destination_stride;
  }
}

}  // namespace pidemo
