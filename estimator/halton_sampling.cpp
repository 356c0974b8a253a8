#include <algorithm>
#include <cstddef>

#include "estimator/fine_scale.h"
#include "estimator/sampling_kernel_paths.h"
#include "graphics/colours.h"
#include "runtime/halton_tables.h"

namespace pidemo::sampling_paths {
namespace {

// Points are made a chunk at a time into arrays on the stack (8 KB, in the
// first-level cache), counted in one pass that the compiler vectorises,
// and looked at one by one only where a chunk has a point outside the white
// area: once the square is white, a few chunks in a hundred.
constexpr std::size_t kChunk = 2048;

}  // namespace

void SampleHalton(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t drawn,
                  std::uint64_t points, SamplingState& state, HitLog* log) {
  if (points == 0) return;
  const HaltonTables& tables = HaltonTables::For(geometry.Bound);
  const auto centre = static_cast<std::uint32_t>(geometry.Centre);
  const auto width = static_cast<std::uint32_t>(geometry.Width);
  const auto height = static_cast<std::uint32_t>(geometry.Height);
  const std::int32_t radius_squared = geometry.RadiusSquared;
  std::uint8_t* const pixels = geometry.Pixels;
  alignas(32) std::uint16_t xs[kChunk];
  alignas(32) std::uint16_t ys[kChunk];
  std::int64_t inside = 0;
  std::size_t n = 0;
  for (std::uint64_t index = drawn + 1, end = drawn + 1 + points; index < end; index += n) {
    n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, end - index));
    tables.Fill(index, n, xs, ys);
    std::uint32_t chunk_inside = 0;
    std::uint32_t outside_white = 0;
    for (std::size_t k = 0; k < n; ++k) {
      // The same 32-bit arithmetic that wraps as the other paths'.
      const std::uint32_t dx = xs[k] - centre;
      const std::uint32_t dy = ys[k] - centre;
      chunk_inside += static_cast<std::int32_t>(dy * dy + dx * dx) < radius_squared ? 1 : 0;
      outside_white |= (xs[k] >= white.FineX ? 1U : 0U) | (ys[k] >= white.FineY ? 1U : 0U);
    }
    inside += chunk_inside;
    if (outside_white == 0) continue;
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t x = xs[k];
      const std::uint32_t y = ys[k];
      if (x < white.FineX && y < white.FineY) continue;
      const std::uint32_t pixel_x = x / FineScale + 1;
      const std::uint32_t pixel_y = y / FineScale + 1;
      if (pixel_x >= width || pixel_y >= height) continue;
      const std::uint32_t offset = pixel_y * width + pixel_x;
      if (log == nullptr) {
        std::uint8_t& pixel = pixels[offset];
        if (pixel < kWhite) ++pixel;
      } else {
        log->Offsets[log->Count++] = offset;
      }
    }
  }
  state.InsideCount += inside;
  state.LastX = xs[n - 1];
  state.LastY = ys[n - 1];
}

}  // namespace pidemo::sampling_paths
