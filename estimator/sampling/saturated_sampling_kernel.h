#pragma once

// What the saturated paths share: the round, its seed-independent tables
// and the scalar work around the vector loop. sampling_kernel_avx2_saturated.cpp
// and sampling_kernel_wasm_simd128_saturated.cpp include this header and
// nothing else does; each compiles it for its own instruction set.
//
// Everything here has internal linkage, calls nothing with external linkage
// and nothing from the standard library, and the generator's jumps are
// evaluated at compile time, for the reason vector_sampling_kernel.h gives.
//
// Why 16 bits are enough. A draw reads only the high half H of a state,
// and a jump of k steps, s -> A s + C (mod 2^32), splits over the halves
// s = H 2^16 + L:
//   high half of the state k steps on = (A H + T(L)) mod 2^16,
//   where T(L) = ((A L + C) mod 2^32) >> 16,
// and the low halves run through their own cycle of exactly 2^16 steps.
// So the low half of the state at place p of the orbit is that of place
// p mod 2^16 from state 0, and one table of T by place modulo 2^16 (128
// KB, the same for every seed) steps any high half 64 states on with a
// 16-bit multiply and an add. A round holds the high halves of 64
// consecutive states in 16-bit lanes, in order; the table's entries for
// them are 64 consecutive ones, read a register at a time as the round
// goes along the orbit.
//
// Consecutive states pair up as (X, Y) in each 32-bit lane, X low, which
// is the layout of the 16-bit multiply-add that sums the squares of the
// distances to the centre, as in the 32-bit paths.

#include <cstddef>
#include <cstdint>

#include "estimator/sampling/fine_scale.h"
#include "estimator/sampling/sampling_kernel_paths.h"
#include "graphics/colours.h"
#include "runtime/random_jump.h"

namespace pidemo::sampling_paths {
namespace {

constexpr std::uint32_t kStatesPerRound = 2 * kSaturatedRoundPoints;
constexpr std::uint32_t kLowPeriod = 65536;

constexpr LcgJump kRound = JumpOf(kStatesPerRound);

// T for each place modulo 2^16, and the first round's worth again after
// the end, so that a round's loads never wrap.
struct HighStepTable {
  alignas(64) std::uint16_t steps[kLowPeriod + kStatesPerRound];
};

constexpr void FillHighStepTable(HighStepTable& table) {
  std::uint32_t low = 0;  // the low half of the state at place q from state 0
  for (std::uint32_t q = 0; q < kLowPeriod; ++q) {
    table.steps[q] = static_cast<std::uint16_t>((kRound.Multiplier * low + kRound.Increment) >> 16);
    low = RandomSource::StateAfter(low) & (kLowPeriod - 1);
  }
  for (std::uint32_t q = 0; q < kStatesPerRound; ++q) table.steps[kLowPeriod + q] = table.steps[q];
}

constexpr HighStepTable MakeHighStepTable() {
  HighStepTable table{};
  FillHighStepTable(table);
  return table;
}

// The low 16 bits of the round's multiplier, all that the high halves see.
constexpr std::uint16_t kRoundMultiplier16 = kRound.Multiplier & 0xFFFF;

// The jumps from the state before a block to each of its first 64 states.
struct FirstStateJumps {
  alignas(32) std::uint32_t multiplier[kStatesPerRound];
  alignas(32) std::uint32_t increment[kStatesPerRound];
};

constexpr FirstStateJumps MakeFirstStateJumps() {
  FirstStateJumps jumps{};
  for (std::size_t i = 0; i < kStatesPerRound; ++i) {
    jumps.multiplier[i] = JumpOf(i + 1).Multiplier;
    jumps.increment[i] = JumpOf(i + 1).Increment;
  }
  return jumps;
}

constexpr FirstStateJumps kFirstStates = MakeFirstStateJumps();

// The jumps of 2^k steps, for the low half's place and the block's end.
struct PowerOfTwoJumps {
  std::uint32_t multiplier[32];
  std::uint32_t increment[32];
};

constexpr PowerOfTwoJumps MakePowerOfTwoJumps() {
  PowerOfTwoJumps jumps{};
  LcgJump power = JumpOf(1);
  for (std::size_t k = 0; k < 32; ++k) {
    jumps.multiplier[k] = power.Multiplier;
    jumps.increment[k] = power.Increment;
    power = power.Then(power);
  }
  return jumps;
}

constexpr PowerOfTwoJumps kPowers = MakePowerOfTwoJumps();

// The place of the state's low half on its cycle from 0, bit by bit: a jump
// of 2^k steps keeps the low k bits and changes bit k. Without branches,
// which would go either way at random, once per block.
std::uint32_t LowHalfPlace(std::uint32_t state) {
  std::uint32_t place = 0;
  std::uint32_t reached = 0;
  for (unsigned bit = 0; bit < 16; ++bit) {
    const std::uint32_t differs = ((reached ^ state) >> bit) & 1;
    const std::uint32_t jumped = reached * kPowers.multiplier[bit] + kPowers.increment[bit];
    reached = differs != 0 ? jumped : reached;
    place |= differs << bit;
  }
  return place;
}

// The place in the high-step table of a block's first round.
std::uint32_t FirstRoundPlace(std::uint32_t seed) {
  return (LowHalfPlace(seed) + 1) & (kLowPeriod - 1);
}

std::uint32_t Advance(std::uint32_t state, std::uint64_t steps) {
  for (unsigned bit = 0; steps != 0 && bit < 32; ++bit, steps >>= 1) {
    if ((steps & 1) != 0) state = state * kPowers.multiplier[bit] + kPowers.increment[bit];
  }
  return state;
}

// The largest X and Y inside the white area as a 16-bit pair, X low (every
// draw is below 2^16): a draw lies beyond the area when the saturated
// difference of the two is not zero.
std::uint32_t LargestWhitePair(WhiteArea white) {
  const auto largest = [](std::uint32_t fine) {
    return (fine < kLowPeriod ? fine : kLowPeriod) - 1;
  };
  return largest(white.FineX) | largest(white.FineY) << 16;
}

// The pixels of the round's pairs that lie outside the white area, raised
// or logged: bit i of `outside` stands for pairs[PairOfBit(i)], each pair X
// low and Y high. Inlined into the round's rare branch, whose vector
// registers a call would clobber.
template <class PairOfBit>
[[gnu::always_inline]] inline void RaisePairs(const std::uint32_t* pairs, std::uint32_t outside,
                                              PairOfBit pair_of_bit,
                                              const SamplingGeometry& geometry, HitLog* log) {
  const auto width = static_cast<std::uint32_t>(geometry.Width);
  while (outside != 0) {
    const std::uint32_t pair = pairs[pair_of_bit(static_cast<unsigned>(__builtin_ctz(outside)))];
    outside &= outside - 1;
    const std::uint32_t x = pair & 0xFFFF;
    const std::uint32_t y = pair >> 16;
    const std::uint32_t offset = (y / FineScale + 1) * width + x / FineScale + 1;
    if (log != nullptr) {
      log->Offsets[log->Count++] = offset;
    } else {
      std::uint8_t& pixel = geometry.Pixels[offset];
      pixel = static_cast<std::uint8_t>(pixel + (pixel < kWhite ? 1 : 0));
    }
  }
}

// What a block of whole rounds leaves: the state of the last Y draw, the
// last point, and the inside count from the lanes' counters.
template <std::size_t kCounters>
void FinishRounds(const SamplingGeometry& geometry, std::uint64_t rounds,
                  const std::uint32_t (&inside)[kCounters], SamplingState& state) {
  const std::uint32_t last_x_state = Advance(state.RandomSeed, rounds * kStatesPerRound - 1);
  state.RandomSeed = RandomSource::StateAfter(last_x_state);
  const auto draw = [&](std::uint32_t drawing_state) {
    const std::uint32_t high = drawing_state >> 16;
    return static_cast<std::uint16_t>(high >= geometry.Bound ? high - geometry.Bound : high);
  };
  state.LastX = draw(last_x_state);
  state.LastY = draw(state.RandomSeed);
  for (const std::uint32_t count : inside) state.InsideCount += count;
}

}  // namespace
}  // namespace pidemo::sampling_paths
