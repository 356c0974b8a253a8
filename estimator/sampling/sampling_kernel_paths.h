#pragma once

#include <cstdint>

#include "estimator/sampling/sampling_kernel.h"

// The block functions behind SampleBlock, one per path, for its dispatch
// only. Each vector function is compiled for its own instruction set in its
// own file and takes a whole number of vectors of a geometry that
// FitsVectorPaths accepts.

namespace pidemo::sampling_paths {

inline constexpr std::uint64_t kSse2Lanes = 4;
inline constexpr std::uint64_t kAvx2Lanes = 8;
inline constexpr std::uint64_t kWasmSimd128Lanes = 4;
// A round of the saturated paths: 64 states, in four AVX2 registers or
// eight SIMD128 ones (saturated_sampling_kernel.h).
inline constexpr std::uint64_t kSaturatedRoundPoints = 32;

bool FitsVectorPaths(const SamplingGeometry& geometry);

void SamplePortable(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                    SamplingState& state, HitLog* log);
// The Halton points after the first `drawn`.
void SampleHalton(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t drawn,
                  std::uint64_t points, SamplingState& state, HitLog* log);
// The fair draw's points from state.RandomSeed.
void SampleFair(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                SamplingState& state, HitLog* log);
void SampleSse2(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                SamplingState& state, HitLog* log);
void SampleAvx2(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                SamplingState& state, HitLog* log);
// Whole rounds of points, for a white area that is not empty.
void SampleAvx2Saturated(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                         SamplingState& state, HitLog* log);
void SampleWasmSimd128(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                       SamplingState& state, HitLog* log);
// Whole rounds of points, for a white area that is not empty.
void SampleWasmSimd128Saturated(const SamplingGeometry& geometry, WhiteArea white,
                                std::uint64_t points, SamplingState& state, HitLog* log);

}  // namespace pidemo::sampling_paths
