#pragma once

#include <cstdint>

#include "estimator/sampling_kernel.h"

// The block functions behind SampleBlock, one per path, for its dispatch
// only. Each vector function is compiled for its own instruction set in its
// own file and takes a whole number of vectors of a geometry that
// FitsVectorPaths accepts.

namespace pidemo::sampling_paths {

// Fine positions per pixel; the vector paths divide by it with a multiply.
inline constexpr std::uint32_t kFineScale = 100;
inline constexpr std::uint64_t kSse2Lanes = 4;
inline constexpr std::uint64_t kAvx2Lanes = 8;

bool FitsVectorPaths(const SamplingGeometry& geometry);

void SamplePortable(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                    SamplingState& state, HitLog* log);
void SampleSse2(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                SamplingState& state, HitLog* log);
void SampleAvx2(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                SamplingState& state, HitLog* log);

}  // namespace pidemo::sampling_paths
