#include <algorithm>
#include <array>

#include "estimator/sampling/chunk_hits.h"
#include "estimator/sampling/sampling_kernel_paths.h"
#include "runtime/random_jump.h"

namespace pidemo::sampling_paths {
namespace {

// The generator is stepped in kLanes chains, each kLanes steps at a time,
// and the states whose high half is below the bound are kept in the order
// of their steps without a branch (each is stored, and the count moves on
// only for those taken): a rejection costs no mispredicted branch, where
// the fair draw one point at a time loses one on about a quarter of its
// steps. A chunk's last round may take up to kLanes - 1 draws too many;
// they are dropped, and the next chunk starts after the last one used.
constexpr std::uint32_t kLanes = 8;
constexpr LcgJump kRoundJump = JumpOf(kLanes);
constexpr std::array<LcgJump, kLanes> kLaneSteps = LaneFirstSteps<kLanes>();

// The states of the next `draws` fair draws from `seed` into `taken`, which
// has room for draws + kLanes - 1.
void TakeDraws(std::uint32_t seed, std::size_t draws, std::uint32_t bound, std::uint32_t* taken) {
  std::array<std::uint32_t, kLanes> states{};
  for (std::uint32_t lane = 0; lane < kLanes; ++lane) states[lane] = kLaneSteps[lane].Apply(seed);
  for (std::size_t count = 0; count < draws;) {
    for (const std::uint32_t state : states) {
      taken[count] = state;
      count += (state >> 16) < bound ? 1 : 0;
    }
    for (std::uint32_t& state : states) state = kRoundJump.Apply(state);
  }
}

}  // namespace

void SampleFair(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                SamplingState& state, HitLog* log) {
  if (points == 0) return;
  std::uint32_t taken[2 * kChunkPoints + kLanes - 1];
  alignas(32) std::uint16_t xs[kChunkPoints];
  alignas(32) std::uint16_t ys[kChunkPoints];
  std::uint32_t seed = state.RandomSeed;
  std::int64_t inside = 0;
  std::size_t n = 0;
  for (std::uint64_t left = points; left != 0; left -= n) {
    n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkPoints, left));
    TakeDraws(seed, 2 * n, geometry.Bound, taken);
    seed = taken[2 * n - 1];
    for (std::size_t k = 0; k < n; ++k) {
      xs[k] = static_cast<std::uint16_t>(taken[2 * k] >> 16);
      ys[k] = static_cast<std::uint16_t>(taken[2 * k + 1] >> 16);
    }
    inside += CountAndRaiseChunk(geometry, white, xs, ys, n, log);
  }
  state.RandomSeed = seed;
  state.InsideCount += inside;
  state.LastX = xs[n - 1];
  state.LastY = ys[n - 1];
}

}  // namespace pidemo::sampling_paths
