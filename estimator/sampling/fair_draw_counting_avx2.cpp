// The fair draw's count of a stretch of the generator's steps (what
// FairDrawsWithin in runtime/fair_draw.h counts) in 32 chains, four AVX2
// registers of eight: the threads that sample the fair draw count every
// step of their stretch once before sampling it, and the portable count,
// which SSE2 cannot vectorise (it has no 32-bit multiply), cost them half
// as much as the sampling. This file alone is compiled for AVX2, and it is
// called only on a CPU that has it; everything here but the one function
// has internal linkage, nothing of the standard library is called, and the
// jumps are evaluated at compile time.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "estimator/sampling/fair_draw_counting.h"
#include "runtime/random_jump.h"

namespace pidemo {
namespace {

constexpr int kRegisters = 4;
constexpr std::uint32_t kChains = 8 * kRegisters;

struct ChainJumps {
  std::uint32_t multiplier[kChains];
  std::uint32_t increment[kChains];
  LcgJump round;
};
constexpr ChainJumps kJumps = [] {
  ChainJumps jumps{};
  for (std::uint32_t chain = 0; chain < kChains; ++chain) {
    jumps.multiplier[chain] = JumpOf(chain + 1).Multiplier;
    jumps.increment[chain] = JumpOf(chain + 1).Increment;
  }
  jumps.round = JumpOf(kChains);
  return jumps;
}();

__m256i Load(const std::uint32_t* values) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
}

}  // namespace

std::uint32_t FairDrawsWithinAvx2(std::uint32_t seed, std::uint32_t steps, std::uint16_t bound) {
  const __m256i seeds = _mm256_set1_epi32(static_cast<int>(seed));
  const __m256i round_multiplier = _mm256_set1_epi32(static_cast<int>(kJumps.round.Multiplier));
  const __m256i round_increment = _mm256_set1_epi32(static_cast<int>(kJumps.round.Increment));
  // High halves are below 65536, so a signed comparison serves.
  const __m256i bounds = _mm256_set1_epi32(bound);
  __m256i states[kRegisters];
  __m256i counts[kRegisters];
  for (int r = 0; r < kRegisters; ++r) {
    states[r] = _mm256_add_epi32(_mm256_mullo_epi32(seeds, Load(&kJumps.multiplier[8 * r])),
                                 Load(&kJumps.increment[8 * r]));
    counts[r] = _mm256_setzero_si256();
  }
  const std::uint32_t rounds = steps / kChains;
  for (std::uint32_t round = 0; round < rounds; ++round) {
    for (int r = 0; r < kRegisters; ++r) {
      // The comparison's all-ones lanes are -1: subtracting counts them.
      counts[r] =
          _mm256_sub_epi32(counts[r], _mm256_cmpgt_epi32(bounds, _mm256_srli_epi32(states[r], 16)));
      states[r] =
          _mm256_add_epi32(_mm256_mullo_epi32(states[r], round_multiplier), round_increment);
    }
  }
  // The steps after the last whole round are the first chains' next states.
  alignas(32) std::uint32_t lanes[kChains];
  alignas(32) std::uint32_t lane_counts[kChains];
  for (int r = 0; r < kRegisters; ++r) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(&lanes[8 * r]), states[r]);
    _mm256_store_si256(reinterpret_cast<__m256i*>(&lane_counts[8 * r]), counts[r]);
  }
  std::uint32_t draws = 0;
  for (std::uint32_t chain = 0; chain < kChains; ++chain) {
    draws += lane_counts[chain];
    if (chain < steps % kChains) draws += (lanes[chain] >> 16) < bound ? 1U : 0U;
  }
  return draws;
}

}  // namespace pidemo

#endif
