// The SIMD128 path once the square is white: 32 points a round in 16-bit
// lanes (saturated_sampling_kernel.h), eight registers of 8 states.
// Compiled with SIMD128, as sampling_kernel_wasm_simd128.cpp is and no
// other file.
#if defined(__EMSCRIPTEN__)

#include <wasm_simd128.h>

#include "estimator/sampling/saturated_sampling_kernel.h"

namespace pidemo::sampling_paths {
namespace {

constexpr std::size_t kRegisters = 8;
constexpr std::size_t kStatesPerRegister = 8;
static_assert(kRegisters * kStatesPerRegister == kStatesPerRound);

// The step table is built on the first block rather than shipped with the
// page: its 128 KB do not compress and would more than double the page's
// download, against under a millisecond once. The page samples on one
// thread, so nothing else can meet the table half built.
const HighStepTable& HighSteps() {
  static HighStepTable table;
  static bool built = false;
  if (!built) {
    FillHighStepTable(table);
    built = true;
  }
  return table;
}

// X and Y draws from the high halves of their states, for a bound above
// 32768: a high half below 65536 < 2 x bound loses the bound at most once,
// and the wrapped difference is the larger when it should not.
v128_t Draws(v128_t highs, v128_t bound) {
  return wasm_u16x8_min(highs, wasm_i16x8_sub(highs, bound));
}

// All ones in each 32-bit lane whose X and Y both lie inside the white area.
v128_t WithinWhite(v128_t draws, v128_t white_pair) {
  return wasm_i32x4_eq(wasm_u16x8_sub_sat(draws, white_pair), wasm_i32x4_splat(0));
}

// Sixteen pairs' verdicts, one bit each in the pairs' order: SIMD128's
// narrowing keeps the order of its sources, so bit i is pair i.
std::uint32_t WithinMask(const v128_t* draws, v128_t white_pair) {
  const v128_t words =
      wasm_i16x8_narrow_i32x4(WithinWhite(draws[0], white_pair), WithinWhite(draws[1], white_pair));
  const v128_t more_words =
      wasm_i16x8_narrow_i32x4(WithinWhite(draws[2], white_pair), WithinWhite(draws[3], white_pair));
  return wasm_i8x16_bitmask(wasm_i8x16_narrow_i16x8(words, more_words));
}

// The points of a round whose X or Y lies outside the white area: their
// pixels raised, or logged, from one mask of the eight registers'
// verdicts, so that the loop over it is the only branch that goes either
// way. Inlined, to keep the round's registers out of memory.
[[gnu::always_inline]] inline void RaiseOutside(const v128_t (&draws)[kRegisters],
                                                v128_t white_pair, const SamplingGeometry& geometry,
                                                HitLog* log) {
  const std::uint32_t within = WithinMask(draws, white_pair);
  const std::uint32_t outside = ~(within | WithinMask(draws + 4, white_pair) << 16);
  alignas(16) std::uint32_t pairs[kRegisters * 4];
  for (std::size_t r = 0; r < kRegisters; ++r) wasm_v128_store(pairs + 4 * r, draws[r]);
  RaisePairs(
      pairs, outside, [](unsigned bit) { return bit; }, geometry, log);
}

}  // namespace

void SampleWasmSimd128Saturated(const SamplingGeometry& geometry, WhiteArea white,
                                std::uint64_t points, SamplingState& state, HitLog* log) {
  const std::uint64_t rounds = points / kSaturatedRoundPoints;
  if (rounds == 0) return;

  // 1. The first round's high halves: the 64 states after the seed, four
  // at a time in 32-bit lanes, halved and narrowed in order.
  const v128_t seed = wasm_u32x4_splat(state.RandomSeed);
  v128_t highs[kRegisters];
  for (std::size_t r = 0; r < kRegisters; ++r) {
    v128_t halves[2];
    for (std::size_t h = 0; h < 2; ++h) {
      const std::size_t first = kStatesPerRegister * r + 4 * h;
      const v128_t states =
          wasm_i32x4_add(wasm_i32x4_mul(seed, wasm_v128_load(kFirstStates.multiplier + first)),
                         wasm_v128_load(kFirstStates.increment + first));
      halves[h] = wasm_u32x4_shr(states, 16);
    }
    highs[r] = wasm_u16x8_narrow_i32x4(halves[0], halves[1]);
  }
  std::uint32_t place = FirstRoundPlace(state.RandomSeed);
  const std::uint16_t* const high_steps = HighSteps().steps;

  // 2. The run's values in 16-bit lanes, and pairs of them.
  const auto centre = static_cast<std::uint32_t>(geometry.Centre);
  const v128_t round_multiplier = wasm_u16x8_splat(kRoundMultiplier16);
  const v128_t bound = wasm_u16x8_splat(geometry.Bound);
  const v128_t centre_pair = wasm_u32x4_splat(centre | centre << 16);
  const v128_t radius_squared = wasm_i32x4_splat(geometry.RadiusSquared);
  const v128_t white_pair = wasm_u32x4_splat(LargestWhitePair(white));

  // 3. The hit test, as in the 4-lane path (inside lanes are -1); the
  // draws are kept for what follows.
  v128_t inside = wasm_i32x4_splat(0);
  const auto test = [&](v128_t high) {
    const v128_t draws = Draws(high, bound);
    const v128_t distances = wasm_i16x8_sub(draws, centre_pair);
    inside = wasm_i32x4_sub(
        inside, wasm_i32x4_gt(radius_squared, wasm_i32x4_dot_i16x8(distances, distances)));
    return draws;
  };
  for (std::uint64_t round = 0; round < rounds; ++round) {
    v128_t draws[kRegisters];
    for (std::size_t r = 0; r < kRegisters; ++r) draws[r] = test(highs[r]);
    // 4. Whether any X or Y of the round lies beyond the white area: the
    // largest of them, in a tree.
    const v128_t largest = wasm_u16x8_max(
        wasm_u16x8_max(wasm_u16x8_max(draws[0], draws[1]), wasm_u16x8_max(draws[2], draws[3])),
        wasm_u16x8_max(wasm_u16x8_max(draws[4], draws[5]), wasm_u16x8_max(draws[6], draws[7])));
    if (wasm_v128_any_true(wasm_u16x8_sub_sat(largest, white_pair))) [[unlikely]] {
      RaiseOutside(draws, white_pair, geometry, log);
    }
    // 5. 64 states on.
    const std::uint16_t* const steps = high_steps + place;
    for (std::size_t r = 0; r < kRegisters; ++r) {
      highs[r] = wasm_i16x8_add(wasm_i16x8_mul(highs[r], round_multiplier),
                                wasm_v128_load(steps + kStatesPerRegister * r));
    }
    place = (place + kStatesPerRound) & (kLowPeriod - 1);
  }

  // 6. What the block leaves (a lane counts at most 8 x rounds, below 2^31).
  alignas(16) std::uint32_t lanes[4];
  wasm_v128_store(lanes, inside);
  FinishRounds(geometry, rounds, lanes, state);
}

}  // namespace pidemo::sampling_paths

#endif
