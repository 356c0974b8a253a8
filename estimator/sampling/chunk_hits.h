#pragma once

#include <cstddef>
#include <cstdint>

#include "estimator/sampling/fine_scale.h"
#include "estimator/sampling/sampling_kernel.h"
#include "graphics/colours.h"

namespace pidemo::sampling_paths {

// The sources whose points are made a chunk at a time into arrays (the
// Halton points from their tables, the fair draws compacted from the
// generator's states) count them and raise their pixels here: the count in
// one pass that the compiler vectorises, the pixels one by one only where
// a chunk has a point outside the white area, once the square is white a
// few chunks in a hundred. Returns the points inside the circle.
inline std::uint32_t CountAndRaiseChunk(const SamplingGeometry& geometry, WhiteArea white,
                                        const std::uint16_t* xs, const std::uint16_t* ys,
                                        std::size_t n, HitLog* log) {
  const auto centre = static_cast<std::uint32_t>(geometry.Centre);
  const std::int32_t radius_squared = geometry.RadiusSquared;
  std::uint32_t inside = 0;
  std::uint32_t outside_white = 0;
  for (std::size_t k = 0; k < n; ++k) {
    // The same 32-bit arithmetic that wraps as the other paths'.
    const std::uint32_t dx = xs[k] - centre;
    const std::uint32_t dy = ys[k] - centre;
    inside += static_cast<std::int32_t>(dy * dy + dx * dx) < radius_squared ? 1U : 0U;
    outside_white |= (xs[k] >= white.FineX ? 1U : 0U) | (ys[k] >= white.FineY ? 1U : 0U);
  }
  if (outside_white == 0) return inside;
  const auto width = static_cast<std::uint32_t>(geometry.Width);
  const auto height = static_cast<std::uint32_t>(geometry.Height);
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t x = xs[k];
    const std::uint32_t y = ys[k];
    if (x < white.FineX && y < white.FineY) continue;
    const std::uint32_t pixel_x = x / FineScale + 1;
    const std::uint32_t pixel_y = y / FineScale + 1;
    if (pixel_x >= width || pixel_y >= height) continue;
    const std::uint32_t offset = pixel_y * width + pixel_x;
    if (log == nullptr) {
      std::uint8_t& pixel = geometry.Pixels[offset];
      if (pixel < kWhite) ++pixel;
    } else {
      log->Offsets[log->Count++] = offset;
    }
  }
  return inside;
}

// Points a chunk: 8 KB of coordinates, in the first-level cache.
inline constexpr std::size_t kChunkPoints = 2048;

}  // namespace pidemo::sampling_paths
