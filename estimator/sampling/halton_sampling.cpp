/*
 * Makes a block of Halton points in chunks, counting each chunk's hits as it goes, and leaves
 * RandomSeed untouched.
 */
#include <algorithm>

#include "estimator/sampling/chunk_hits.h"
#include "estimator/sampling/sampling_kernel_paths.h"
#include "runtime/halton_tables.h"

namespace pidemo::sampling_paths {

void SampleHalton(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t drawn,
                  std::uint64_t points, SamplingState& state, HitLog* log) {
  // Without a chunk, n would stay 0 and xs[n - 1] below would index outside the array.
  if (points == 0) return;
  const HaltonTables& tables = HaltonTables::For(geometry.Bound);
  alignas(32) std::uint16_t xs[kChunkPoints];
  alignas(32) std::uint16_t ys[kChunkPoints];
  std::int64_t inside = 0;
  std::size_t n = 0;
  // Indices count from 1: drawn = 1000 and points = 3 take 1001 to 1003.
  for (std::uint64_t index = drawn + 1, end = drawn + 1 + points; index < end; index += n) {
    n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkPoints, end - index));
    tables.Fill(index, n, xs, ys);
    inside += CountAndRaiseChunk(geometry, white, xs, ys, n, log);
  }
  state.InsideCount += inside;
  // n is still the final chunk's length, which may be below kChunkPoints.
  state.LastX = xs[n - 1];
  state.LastY = ys[n - 1];
}

}  // namespace pidemo::sampling_paths
