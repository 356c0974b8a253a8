#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "estimator/sampling/point_source.h"

namespace pidemo {

// The inner work of the sampling loop, for a run of passes between two
// events (a refresh, a keyboard service): draw each point's X and Y,
// count it inside the circle or not, and raise its pixel in the hit map,
// point by point in order. Nothing here polls, refreshes or allocates; the
// caller cuts the loop into blocks so that nothing observable happens
// inside one (estimator/run/sampling_loop.h).
//
// Every path gives exactly what the plain per-point loop gives: the same
// draws, the same RandomSeed after the block, the same inside count and the
// same pixels.

// How a block is computed. kPortable is plain C++ and runs everywhere; the
// vector paths exist on x86-64 (SSE2 is its baseline, AVX2 needs a CPU that
// has it) and in WebAssembly (SIMD128), and serve the geometries of real
// screens (see SampleBlock); for any other geometry they hand the block to
// kPortable. kAvx2Saturated is kAvx2, and kWasmSimd128Saturated
// kWasmSimd128, but for blocks with a white area, which they sample in
// 16-bit lanes (saturated_sampling_kernel.h), several times as fast.
enum class SamplingPath {
  kPortable,
  kSse2,
  kAvx2,
  kAvx2Saturated,
  kWasmSimd128,
  kWasmSimd128Saturated
};

// The paths this build can run on this CPU, slowest first.
std::span<const SamplingPath> AvailableSamplingPaths();
// The last of them.
SamplingPath FastestSamplingPath();
const char* SamplingPathName(SamplingPath path);

// The run's fixed values, as the loop uses them.
struct SamplingGeometry {
  std::uint16_t Bound = 0;  // SampleRange, already checked against 16 bits
  std::int32_t Centre = 0;
  std::int32_t RadiusSquared = 0;
  // The framebuffer, row by row, Width pixels a row; a point whose pixel
  // lies off it changes nothing, as PutPixel off the screen does.
  std::uint8_t* Pixels = nullptr;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// A promise from the caller: every pixel that a point with fine X below
// FineX and fine Y below FineY lands on is already 15 or more, and nobody
// but the loop draws there while the block runs. Such points cannot change
// the picture, so the vector paths do not touch the framebuffer for them.
// The default promises nothing.
struct WhiteArea {
  std::uint32_t FineX = 0;
  std::uint32_t FineY = 0;
};

// What a block advances.
struct SamplingState {
  std::uint32_t RandomSeed = 0;
  std::int64_t InsideCount = 0;
  // The last point's fine coordinates; unchanged by an empty block.
  std::uint16_t LastX = 0;
  std::uint16_t LastY = 0;
};

// Where a block puts the hits it would make outside the white area,
// instead of making them: each the offset in the framebuffer of a pixel to
// raise. The points inside the white area are left out, as they could
// change nothing. Threads that sample ahead of the picture use it while the
// picture is drawn on; the order of the hits within a block does not
// matter, as raising pixels by one up to 15 comes to the same in any order.
// The caller gives room for one hit per point of the block.
struct HitLog {
  std::uint32_t* Offsets = nullptr;
  std::size_t Count = 0;
};

// Samples `points` points (any number, 0 included) from state.RandomSeed,
// adding those strictly inside the circle to state.InsideCount. The path
// must be one of AvailableSamplingPaths() (asserted). With a log, the
// framebuffer is neither read nor written.
//
// The vector paths take a block when its geometry is that of a real screen:
// Bound above 32768 (so that the high half of a state, below 65536, is
// reduced by one conditional subtraction), the last pixel (Bound - 1) / 100
// + 1 on the framebuffer both ways, Width at most 32767, and the distances
// to the centre within 16 bits. Other blocks, and the few points left over
// after whole vectors, go the portable way.
void SampleBlock(SamplingPath path, const SamplingGeometry& geometry, WhiteArea white,
                 std::uint64_t points, SamplingState& state, HitLog* log = nullptr);

// SampleBlock with the points from any source: the same hit test,
// counts and pixels (and, with a log, the same hits logged outside the
// white area), the points drawn by the fair draw from state.RandomSeed, or
// taken from the Halton sequence after its first `drawn` points (the
// points the run drew before the block; the sequence leaves RandomSeed as
// it is). kOriginal is SampleBlock on `path`; the other sources have one
// way each, whatever the path: the fair draw compacts the generator's
// states, and the Halton points come from tables, a chunk at a time
// (runtime/halton_tables.h).
void SampleSourceBlock(PointSource source, SamplingPath path, const SamplingGeometry& geometry,
                       WhiteArea white, std::uint64_t drawn, std::uint64_t points,
                       SamplingState& state, HitLog* log = nullptr);

}  // namespace pidemo
