/*
 * Crops the top-left square out of an RGB picture and shrinks pictures by area averaging.
 * ScaleDown works on one axis at a time: CoverageAlong lists which source pixels each result pixel
 * covers and with what weight, and the two passes add up the weighted samples. Sums stay in double
 * until the end, where they become bytes.
 */
#include "packaging/icon/icon_scaling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace pidemo {
namespace {

constexpr std::size_t kChannels = 3;

// Position of a pixel's first sample. It also serves as a sample count: (0, height, width) gives
// the size of a whole image, and (side, 0, side) that of a row.
std::size_t SampleIndex(int x, int y, int width) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(x)) *
         kChannels;
}

// A source pixel that a pixel of the result covers, and its weight: the
// share of the result pixel's area that it makes up.
struct Coverage {
  int Source = 0;
  double Weight = 0;
};

// For each of `to` pixels along an axis of `from` source pixels: pixel i
// covers the source from i x from / to to (i + 1) x from / to.
std::vector<std::vector<Coverage>> CoverageAlong(int from, int to) {
  const double span = static_cast<double>(from) / to;
  std::vector<std::vector<Coverage>> coverage(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const double begin = i * span;
    // The cap keeps rounding in the product from reaching past the last source pixel, which would
    // make ScaleDown read outside the image.
    const double end = std::min(static_cast<double>(from), (i + 1) * span);
    // Truncating begin finds the first pixel covered, perhaps in part. From 3 to 2 the span is
    // 1.5, so pixel 1 runs from 1.5 to 3: source 1 gives 0.5 / 1.5 = 1/3, source 2 gives 1 / 1.5 =
    // 2/3.
    for (int source = static_cast<int>(begin); source < end; ++source) {
      const double covered = std::min(source + 1.0, end) - std::max(source + 0.0, begin);
      if (covered > 0) coverage[static_cast<std::size_t>(i)].push_back({source, covered / span});
    }
  }
  return coverage;
}

}  // namespace

RgbImage SquareOfScreen(const RgbImage& screen) {
  const int side = screen.Height - 1;
  if (side < 1 || screen.Width < side) {
    throw std::invalid_argument("a " + std::to_string(screen.Width) + "x" +
                                std::to_string(screen.Height) + " screen does not hold the square");
  }
  RgbImage square{.Width = side, .Height = side, .Samples = {}};
  square.Samples.reserve(SampleIndex(0, side, side));
  for (int y = 0; y < side; ++y) {
    const auto row =
        screen.Samples.begin() + static_cast<std::ptrdiff_t>(SampleIndex(0, y, screen.Width));
    // Rows start a full screen width apart, but only the first side pixels of each are copied.
    square.Samples.insert(square.Samples.end(), row,
                          row + static_cast<std::ptrdiff_t>(SampleIndex(side, 0, side)));
  }
  return square;
}

RgbImage ScaleDown(const RgbImage& image, int width, int height) {
  if (width < 1 || width > image.Width || height < 1 || height > image.Height) {
    throw std::invalid_argument("cannot scale " + std::to_string(image.Width) + "x" +
                                std::to_string(image.Height) + " down to " + std::to_string(width) +
                                "x" + std::to_string(height));
  }
  // Rows first, to width x image.Height; then columns, to width x height.
  std::vector<double> narrowed(SampleIndex(0, image.Height, width));
  // The weights depend on the column alone, so one table serves every row.
  const auto across = CoverageAlong(image.Width, width);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (const Coverage& part : across[static_cast<std::size_t>(x)]) {
        for (std::size_t c = 0; c < kChannels; ++c) {
          narrowed[SampleIndex(x, y, width) + c] +=
              part.Weight * image.Samples[SampleIndex(part.Source, y, image.Width) + c];
        }
      }
    }
  }
  std::vector<double> scaled(SampleIndex(0, height, width));
  const auto down = CoverageAlong(image.Height, height);
  for (int y = 0; y < height; ++y) {
    for (const Coverage& part : down[static_cast<std::size_t>(y)]) {
      for (int x = 0; x < width; ++x) {
        for (std::size_t c = 0; c < kChannels; ++c) {
          scaled[SampleIndex(x, y, width) + c] +=
              part.Weight * narrowed[SampleIndex(x, part.Source, width) + c];
        }
      }
    }
  }
  RgbImage result{.Width = width, .Height = height, .Samples = {}};
  result.Samples.reserve(scaled.size());
  // Rounding waits until both passes are done. A 2x2 block of 0, 1, 0, 0 averages 0.25 and gives
  // 0; rounding after the first pass would make 1 and 0, then 0.5, then 1.
  for (const double value : scaled) {
    result.Samples.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
  }
  return result;
}

}  // namespace pidemo
