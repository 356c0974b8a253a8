// The AVX2 path once the square is white: 32 points a round in 16-bit
// lanes (saturated_sampling_kernel.h), four registers of 16 states. This
// file alone is compiled for AVX2 with it (sampling_kernel.cpp calls in
// only on a CPU that has it).
#if defined(__x86_64__)

#include <immintrin.h>

#include "estimator/sampling/saturated_sampling_kernel.h"

namespace pidemo::sampling_paths {
namespace {

constexpr std::size_t kRegisters = 4;
constexpr std::size_t kStatesPerRegister = 16;
static_assert(kRegisters * kStatesPerRegister == kStatesPerRound);

constexpr HighStepTable kHighSteps = MakeHighStepTable();

// X and Y draws from the high halves of their states, for a bound above
// 32768: a high half below 65536 < 2 x bound loses the bound at most once,
// and the wrapped difference is the larger when it should not.
__m256i Draws(__m256i highs, __m256i bound) {
  return _mm256_min_epu16(highs, _mm256_sub_epi16(highs, bound));
}

// Where each pair of a round lands in the mask of RaiseOutside: bit i of
// it is 32-bit lane PairOfBit[i] % 8 of register PairOfBit[i] / 8. The two
// packs that make the mask work within each 128-bit half of a register,
// hence the order.
struct PackedPairOrder {
  std::uint8_t PairOfBit[kStatesPerRound / 2];
};

constexpr PackedPairOrder MakePackedPairOrder() {
  PackedPairOrder order{};
  for (std::uint32_t bit = 0; bit < kStatesPerRound / 2; ++bit) {
    const std::uint32_t half = bit / 16;  // of the 256 bits
    // The second pack takes 16-bit words from its two sources, eight from
    // each in each half; the first, 32-bit lanes, four from each.
    const std::uint32_t word = bit % 16;
    const std::uint32_t second_source = word / 8;
    const std::uint32_t first_source = word % 8 / 4;
    const std::uint32_t lane = 4 * half + word % 4;
    order.PairOfBit[bit] = static_cast<std::uint8_t>((2 * second_source + first_source) * 8 + lane);
  }
  return order;
}

constexpr PackedPairOrder kPackedPairOrder = MakePackedPairOrder();

// All ones in each 32-bit lane whose X and Y both lie inside the white area.
__m256i WithinWhite(__m256i draws, __m256i white_pair) {
  return _mm256_cmpeq_epi32(_mm256_subs_epu16(draws, white_pair), _mm256_setzero_si256());
}

// The points of a round whose X or Y lies outside the white area: their
// pixels raised, or logged. The four registers' verdicts are packed into
// one mask, so that the loop over them, taken once for the usual single
// point, is the only branch that goes either way. Inlined, as a call
// would clobber every vector register and the round's registers would
// live in memory.
[[gnu::always_inline]] inline void RaiseOutside(const __m256i (&draws)[kRegisters],
                                                __m256i white_pair,
                                                const SamplingGeometry& geometry, HitLog* log) {
  const __m256i within = _mm256_packs_epi16(
      _mm256_packs_epi32(WithinWhite(draws[0], white_pair), WithinWhite(draws[1], white_pair)),
      _mm256_packs_epi32(WithinWhite(draws[2], white_pair), WithinWhite(draws[3], white_pair)));
  auto outside = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(within));
  alignas(32) std::uint32_t pairs[kRegisters * 8];
  for (std::size_t r = 0; r < kRegisters; ++r) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(pairs + 8 * r), draws[r]);
  }
  RaisePairs(
      pairs, outside, [](unsigned bit) { return kPackedPairOrder.PairOfBit[bit]; }, geometry, log);
}

}  // namespace

void SampleAvx2Saturated(const SamplingGeometry& geometry, WhiteArea white, std::uint64_t points,
                         SamplingState& state, HitLog* log) {
  const std::uint64_t rounds = points / kSaturatedRoundPoints;
  if (rounds == 0) return;

  // 1. The first round's high halves: the 64 states after the seed, eight
  // at a time in 32-bit lanes, halved and packed in order.
  const __m256i seed = _mm256_set1_epi32(static_cast<int>(state.RandomSeed));
  __m256i highs[kRegisters];
  for (std::size_t r = 0; r < kRegisters; ++r) {
    __m256i halves[2];
    for (std::size_t h = 0; h < 2; ++h) {
      const std::size_t first = kStatesPerRegister * r + 8 * h;
      const __m256i states = _mm256_add_epi32(
          _mm256_mullo_epi32(seed, _mm256_load_si256(reinterpret_cast<const __m256i*>(
                                       kFirstStates.multiplier + first))),
          _mm256_load_si256(reinterpret_cast<const __m256i*>(kFirstStates.increment + first)));
      halves[h] = _mm256_srli_epi32(states, 16);
    }
    // The pack interleaves the two 128-bit halves; the permute undoes it.
    highs[r] = _mm256_permute4x64_epi64(_mm256_packus_epi32(halves[0], halves[1]), 0xD8);
  }
  std::uint32_t place = FirstRoundPlace(state.RandomSeed);

  // 2. The run's values in 16-bit lanes, and pairs of them.
  const auto centre = static_cast<std::uint32_t>(geometry.Centre);
  __m256i round_multiplier = _mm256_set1_epi16(static_cast<std::int16_t>(kRoundMultiplier16));
  // The compiler would turn the multiply by a known constant into shifts
  // and adds, more work than the one multiply.
  __asm__("" : "+x"(round_multiplier));
  const __m256i bound = _mm256_set1_epi16(static_cast<std::int16_t>(geometry.Bound));
  const __m256i centre_pair = _mm256_set1_epi32(static_cast<int>(centre | centre << 16));
  const __m256i radius_squared = _mm256_set1_epi32(geometry.RadiusSquared);
  const __m256i white_pair = _mm256_set1_epi32(static_cast<int>(LargestWhitePair(white)));

  // The four registers as locals of their own: an array would live in
  // memory, stored to and loaded from in every round.
  __m256i high0 = highs[0];
  __m256i high1 = highs[1];
  __m256i high2 = highs[2];
  __m256i high3 = highs[3];
  // 3. The hit test, as in the 8-lane path (inside lanes are -1); the
  // draws are kept for what follows.
  __m256i inside = _mm256_setzero_si256();
  const auto test = [&](__m256i high) {
    const __m256i draws = Draws(high, bound);
    const __m256i distances = _mm256_sub_epi16(draws, centre_pair);
    inside = _mm256_sub_epi32(
        inside, _mm256_cmpgt_epi32(radius_squared, _mm256_madd_epi16(distances, distances)));
    return draws;
  };
  // 4. 64 states on.
  const auto step = [&](__m256i high, const std::uint16_t* steps) {
    return _mm256_add_epi16(_mm256_mullo_epi16(high, round_multiplier),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(steps)));
  };
  for (std::uint64_t round = 0; round < rounds; ++round) {
    const __m256i draws[kRegisters] = {test(high0), test(high1), test(high2), test(high3)};
    // 5. Whether any X or Y of the round lies beyond the white area: the
    // largest of them, in a tree.
    const __m256i largest = _mm256_max_epu16(_mm256_max_epu16(draws[0], draws[1]),
                                             _mm256_max_epu16(draws[2], draws[3]));
    const __m256i beyond_white = _mm256_subs_epu16(largest, white_pair);
    if (_mm256_testz_si256(beyond_white, beyond_white) == 0) [[unlikely]] {
      RaiseOutside(draws, white_pair, geometry, log);
    }
    const std::uint16_t* const steps = kHighSteps.steps + place;
    high0 = step(high0, steps);
    high1 = step(high1, steps + kStatesPerRegister);
    high2 = step(high2, steps + 2 * kStatesPerRegister);
    high3 = step(high3, steps + 3 * kStatesPerRegister);
    place = (place + kStatesPerRound) & (kLowPeriod - 1);
  }

  // 6. What the block leaves (a lane counts at most 4 x rounds, below 2^31).
  alignas(32) std::uint32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), inside);
  FinishRounds(geometry, rounds, lanes, state);
}

}  // namespace pidemo::sampling_paths

#endif
