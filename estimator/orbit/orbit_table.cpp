#include "estimator/orbit/orbit_table.h"

#include "estimator/orbit/sweep_threads.h"
#include "runtime/random_jump.h"
#include "runtime/random_orbit.h"

namespace pidemo {
namespace {

// Places on the orbit per table entry: a stride of points of each parity.
constexpr std::uint32_t kChunkPlaces = 2 * kOrbitStride;
constexpr std::size_t kChunks = kOrbitTableEntries - 1;
// Independent runs of states within a chunk, stepped side by side so that
// the compiler can keep them in vector registers.
constexpr std::uint32_t kLanes = 16;
constexpr std::uint32_t kLanePlaces = kChunkPlaces / kLanes;
static_assert(kLanePlaces % 2 == 0, "each lane starts on an even place");

struct ChunkCounts {
  std::uint32_t Even = 0;
  std::uint32_t Odd = 0;
};

// Above 32768 the high half of a state, below 65536, needs at most one
// subtraction of the bound; below, the general remainder.
template <bool kBoundAbove32768>
[[gnu::always_inline]] inline std::uint32_t SquaredDistance(std::uint32_t state,
                                                            std::uint32_t bound,
                                                            std::uint32_t centre) {
  const std::uint32_t high = state >> 16;
  std::uint32_t draw = 0;
  if constexpr (kBoundAbove32768) {
    draw = high >= bound ? high - bound : high;
  } else {
    draw = bound == 0 ? 0 : high % bound;
  }
  // Wraps as the loop's 32-bit arithmetic does; for any bound the loop
  // accepts, the sum of two squares stays below 2^31.
  const std::uint32_t distance = draw - centre;
  return distance * distance;
}

template <bool kBoundAbove32768>
[[gnu::always_inline]] inline ChunkCounts CountChunk(const HitDisc& geometry, std::size_t chunk) {
  const std::uint32_t bound = geometry.Bound;
  const auto centre = static_cast<std::uint32_t>(geometry.Centre);
  const auto radius_squared = static_cast<std::uint32_t>(geometry.RadiusSquared);
  const auto first_place = static_cast<std::uint32_t>(chunk * kChunkPlaces);
  constexpr LcgJump kLaneJump = JumpOf(kLanePlaces);

  std::array<std::uint32_t, kLanes> state{};
  std::array<std::uint32_t, kLanes> previous{};
  state[0] = StateAtOrbitPosition(first_place);
  for (std::uint32_t lane = 1; lane < kLanes; ++lane)
    state[lane] = kLaneJump.Apply(state[lane - 1]);
  for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
    previous[lane] = SquaredDistance<kBoundAbove32768>(state[lane], bound, centre);
  }
  std::array<std::uint32_t, kLanes> even{};
  std::array<std::uint32_t, kLanes> odd{};
  // The point whose X is at place p pairs the state at p with the one at
  // p + 1; places alternate even, odd.
  for (std::uint32_t step = 0; step < kLanePlaces; step += 2) {
    for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
      std::uint32_t s = RandomSource::StateAfter(state[lane]);
      const std::uint32_t y_of_even = SquaredDistance<kBoundAbove32768>(s, bound, centre);
      even[lane] += previous[lane] + y_of_even < radius_squared ? 1U : 0U;
      s = RandomSource::StateAfter(s);
      const std::uint32_t y_of_odd = SquaredDistance<kBoundAbove32768>(s, bound, centre);
      odd[lane] += y_of_even + y_of_odd < radius_squared ? 1U : 0U;
      previous[lane] = y_of_odd;
      state[lane] = s;
    }
  }
  ChunkCounts counts;
  for (std::uint32_t lane = 0; lane < kLanes; ++lane) {
    counts.Even += even[lane];
    counts.Odd += odd[lane];
  }
  return counts;
}

// On x86-64 also compiled for AVX2, chosen at run time where the CPU has it:
// eight lanes to a multiply instead of two.
#if defined(__x86_64__)
[[gnu::target_clones("avx2", "default")]]
#endif
ChunkCounts
CountAnyChunk(const HitDisc& geometry, std::size_t chunk) {
  return geometry.Bound > 32768 ? CountChunk<true>(geometry, chunk)
                                : CountChunk<false>(geometry, chunk);
}

}  // namespace

ComputedOrbitTable SweepOrbit(const HitDisc& geometry, unsigned threads) {
  std::vector<ChunkCounts> chunks(kChunks);
  SweepOnThreads(kChunks, threads,
                 [&](std::size_t chunk) { chunks[chunk] = CountAnyChunk(geometry, chunk); });
  ComputedOrbitTable table;
  for (std::vector<std::uint32_t>& cumulative : table.Cumulative) {
    cumulative.assign(kOrbitTableEntries, 0);
  }
  for (std::size_t chunk = 0; chunk < kChunks; ++chunk) {
    table.Cumulative[0][chunk + 1] = table.Cumulative[0][chunk] + chunks[chunk].Even;
    table.Cumulative[1][chunk + 1] = table.Cumulative[1][chunk] + chunks[chunk].Odd;
  }
  return table;
}

}  // namespace pidemo
