/*
 * Draws points, counts those inside a circle, and brightens or logs their pixels, using either a
 * plain loop or vector code chosen at run time. SampleSourceBlock picks where the points come
 * from; SampleBlock then works in stages, vectors first if the geometry fits, and the plain loop
 * for what is left. The stages share one SamplingState and one falling count of points, so each
 * must start from the seed and totals that the one before it stored.
 */
#include "estimator/sampling/sampling_kernel.h"

#include <algorithm>

#include "estimator/sampling/fine_scale.h"
#include "estimator/sampling/sampling_kernel_paths.h"
#include "graphics/colours.h"
#include "runtime/assertion.h"
#include "runtime/random_source.h"

namespace pidemo {
namespace sampling_paths {
namespace {

constexpr std::uint32_t kOneSubtractionBound = 32768;  // above it, 65535 < 2 * bound

// RandomBelow on a local copy of the state. Every value the loop reads is
// a local, kept in a register: a byte store into the framebuffer may alias
// any object, so a member would be reloaded after each one.
template <bool kBoundAbove32768>
std::uint32_t Draw(std::uint32_t& seed, std::uint32_t bound) {
  // The state moves on before it is used, so the seed left behind is that of the last draw, and
  // the next call goes on from there without repeating it.
  seed = RandomSource::StateAfter(seed);
  const std::uint32_t high = seed >> 16;
  if constexpr (kBoundAbove32768) {
    // With bound 40000, a high half of 65535 gives 25535 and one of 39999 stays as it is: the
    // remainder, without a division.
    return high >= bound ? high - bound : high;
  } else {
    // A bound of 0 yields 0 instead of dividing by zero; the state has moved on all the same.
    return bound == 0 ? 0 : high % bound;
  }
}

// The original draw of a point: X, then Y.
template <bool kBoundAbove32768>
struct OriginalPoint {
  std::uint32_t bound;
  void operator()(std::uint32_t& seed, std::uint32_t& x, std::uint32_t& y) const {
    x = Draw<kBoundAbove32768>(seed, bound);
    y = Draw<kBoundAbove32768>(seed, bound);
  }
};

// The per-point loop, for any draw of a point.
template <typename DrawPoint>
void SamplePoints(DrawPoint draw_point, const SamplingGeometry& geometry, WhiteArea white,
                  std::uint64_t points, SamplingState& state, HitLog* log) {
  const auto centre = static_cast<std::uint32_t>(geometry.Centre);
  const auto width = static_cast<std::uint32_t>(geometry.Width);
  const auto height = static_cast<std::uint32_t>(geometry.Height);
  const std::int32_t radius_squared = geometry.RadiusSquared;
  std::uint8_t* const pixels = geometry.Pixels;
  std::uint32_t seed = state.RandomSeed;
  std::int64_t inside = 0;
  // Starting from the last point lets a call with no points write the same coordinates back.
  std::uint32_t x = state.LastX;
  std::uint32_t y = state.LastY;
  for (std::uint64_t i = 0; i < points; ++i) {
    draw_point(seed, x, y);
    // 32-bit arithmetic that wraps, as the original's; for any bound that
    // passed its check the sum is below 2^31 anyway.
    const std::uint32_t dx = x - centre;
    const std::uint32_t dy = y - centre;
    if (static_cast<std::int32_t>(dy * dy + dx * dx) < radius_squared) ++inside;
    // Pixels count from 1: at 100 fine steps a pixel, x = 250 falls in column 3, and column 0 and
    // row 0 are never touched.
    const std::uint32_t pixel_x = x / FineScale + 1;
    const std::uint32_t pixel_y = y / FineScale + 1;
    if (pixel_x < width && pixel_y < height) {
      const std::uint32_t offset = pixel_y * width + pixel_x;
      if (log == nullptr) {
        std::uint8_t& pixel = pixels[offset];
        // Stopping at white keeps a pixel that is hit again and again from climbing on and
        // wrapping round to 0.
        if (pixel < kWhite) ++pixel;
      } else if (x >= white.FineX || y >= white.FineY) {
        log->Offsets[log->Count++] = offset;
      }
    }
  }
  state.RandomSeed = seed;
  state.InsideCount += inside;
  state.LastX = static_cast<std::uint16_t>(x);
  state.LastY = static_cast<std::uint16_t>(y);
}

// The widest 16-bit pair value the vector paths' multiply-adds take.
constexpr std::int32_t kLargestPair = 32767;

// Keeps a vector path's lane counters of inside points below 2^31.
constexpr std::uint64_t kLargestVectorRun = std::uint64_t{1} << 30;

#if defined(__x86_64__)
bool CpuHasAvx2() { return __builtin_cpu_supports("avx2") != 0; }
#endif

// Whole vectors of `lanes` points of the block go to `sample`, in runs that
// keep its counters of inside points in range; the rest stay in `points`.
template <typename Sample>
void SampleVectors(std::uint64_t lanes, Sample* sample, const SamplingGeometry& geometry,
                   WhiteArea white, std::uint64_t& points, SamplingState& state, HitLog* log) {
  std::uint64_t vector_points = points - points % lanes;
  points -= vector_points;
  while (vector_points != 0) {
    // The largest run, 2^30, is a multiple of 4, 8 and 32, the lane counts in use, so a long block
    // is still cut into whole vectors.
    const std::uint64_t run = std::min(vector_points, kLargestVectorRun);
    sample(geometry, white, run, state, log);
    vector_points -= run;
  }
}

}  // namespace

void SamplePortable(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                    SamplingState& state, HitLog* log) {
  if (geometry.Bound > kOneSubtractionBound) {
    SamplePoints(OriginalPoint<true>{geometry.Bound}, geometry, white, points, state, log);
  } else {
    SamplePoints(OriginalPoint<false>{geometry.Bound}, geometry, white, points, state, log);
  }
}

bool FitsVectorPaths(const SamplingGeometry& geometry) {
  const std::int32_t largest_draw = std::int32_t{geometry.Bound} - 1;
  // With Bound 64000 the last pixel is 639 + 1 = 640, so Width and Height must both be at least
  // 641.
  const std::int32_t last_pixel = largest_draw / FineScale + 1;
  // The limits on Centre keep each distance between -32767 and 32767, so it fits a signed 16-bit
  // lane, and the sum of two squares is at most 2147352578, just below 2^31. A Bound of 0 already
  // fails the first test.
  return geometry.Bound > kOneSubtractionBound && last_pixel < geometry.Width &&
         last_pixel < geometry.Height && geometry.Width <= kLargestPair && geometry.Centre >= 0 &&
         geometry.Centre <= kLargestPair && largest_draw - geometry.Centre <= kLargestPair;
}

}  // namespace sampling_paths

std::span<const SamplingPath> AvailableSamplingPaths() {
#if defined(__x86_64__)
  static constexpr SamplingPath kPaths[] = {SamplingPath::kPortable, SamplingPath::kSse2,
                                            SamplingPath::kAvx2, SamplingPath::kAvx2Saturated};
  // The CPU is asked once, at the first call. Without AVX2 the span ends after two entries, so the
  // AVX2 paths must stay at the end of the array.
  static const std::size_t count = sampling_paths::CpuHasAvx2() ? 4 : 2;
  return {kPaths, count};
#elif defined(__EMSCRIPTEN__)
  static constexpr SamplingPath kPaths[] = {SamplingPath::kPortable, SamplingPath::kWasmSimd128,
                                            SamplingPath::kWasmSimd128Saturated};
  return kPaths;
#else
  static constexpr SamplingPath kPaths[] = {SamplingPath::kPortable};
  return kPaths;
#endif
}

// Relies on the lists being ordered slowest first; back() has an entry to return because each
// platform's list holds at least kPortable.
SamplingPath FastestSamplingPath() { return AvailableSamplingPaths().back(); }

const char* SamplingPathName(SamplingPath path) {
  switch (path) {
    case SamplingPath::kPortable:
      return "portable";
    case SamplingPath::kSse2:
      return "sse2";
    case SamplingPath::kAvx2:
      return "avx2";
    case SamplingPath::kAvx2Saturated:
      return "avx2-saturated";
    case SamplingPath::kWasmSimd128:
      return "simd128";
    case SamplingPath::kWasmSimd128Saturated:
      return "simd128-saturated";
  }
  return "unknown";
}

void SampleBlock(SamplingPath path, const SamplingGeometry& geometry, WhiteArea white,
                 std::uint64_t points, SamplingState& state, HitLog* log) {
  using sampling_paths::SampleVectors;
  const std::span<const SamplingPath> available = AvailableSamplingPaths();
  PIDEMO_ASSERT(path == SamplingPath::kPortable ||
                    std::find(available.begin(), available.end(), path) != available.end(),
                "SampleBlock: a path that this CPU lacks; take one of AvailableSamplingPaths()");
#if defined(__x86_64__)
  if (path != SamplingPath::kPortable && sampling_paths::FitsVectorPaths(geometry)) {
    // If either side is 0 the white area is empty, which the saturated function does not take; the
    // whole block then falls to SampleAvx2 below.
    if (path == SamplingPath::kAvx2Saturated && white.FineX != 0 && white.FineY != 0) {
      SampleVectors(sampling_paths::kSaturatedRoundPoints, sampling_paths::SampleAvx2Saturated,
                    geometry, white, points, state, log);
    }
    if (path == SamplingPath::kSse2) {
      SampleVectors(sampling_paths::kSse2Lanes, sampling_paths::SampleSse2, geometry, white, points,
                    state, log);
    } else {
      // Serves kAvx2 and also what the saturated rounds left over: of 1007 points on
      // kAvx2Saturated with a white area, 992 go in rounds of 32, 8 go here and 7 to the portable
      // loop.
      SampleVectors(sampling_paths::kAvx2Lanes, sampling_paths::SampleAvx2, geometry, white, points,
                    state, log);
    }
  }
#elif defined(__EMSCRIPTEN__)
  if (path != SamplingPath::kPortable && sampling_paths::FitsVectorPaths(geometry)) {
    if (path == SamplingPath::kWasmSimd128Saturated && white.FineX != 0 && white.FineY != 0) {
      SampleVectors(sampling_paths::kSaturatedRoundPoints,
                    sampling_paths::SampleWasmSimd128Saturated, geometry, white, points, state,
                    log);
    }
    SampleVectors(sampling_paths::kWasmSimd128Lanes, sampling_paths::SampleWasmSimd128, geometry,
                  white, points, state, log);
  }
#endif
  // Reached on every path; when the vectors took all the points, the count is 0 and the state
  // stays as they left it.
  sampling_paths::SamplePortable(geometry, white, points, state, log);
}

void SampleSourceBlock(PointSource source, SamplingPath path, const SamplingGeometry& geometry,
                       WhiteArea white, std::uint64_t drawn, std::uint64_t points,
                       SamplingState& state, HitLog* log) {
  // Here path matters only to kOriginal and drawn only to kHalton; the other cases ignore them.
  switch (source) {
    case PointSource::kOriginal:
      SampleBlock(path, geometry, white, points, state, log);
      return;
    case PointSource::kFair:
      sampling_paths::SampleFair(geometry, white, points, state, log);
      return;
    case PointSource::kHalton:
      sampling_paths::SampleHalton(geometry, white, drawn, points, state, log);
      return;
  }
}

}  // namespace pidemo
