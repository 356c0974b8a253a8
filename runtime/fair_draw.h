#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "runtime/random_jump.h"
#include "runtime/random_source.h"

namespace pidemo {

// The fair counterpart of RandomSource::RandomBelow: the same generator and
// the same high halves, but a high half at or above the bound is rejected
// and the generator stepped again, so each result 0..bound-1 comes from
// exactly one high half and all are equally likely. For bound 47801 about
// 27% of the steps are rejected.
//
//   RandomSource r;            // RandomSeed = 0
//   FairRandomBelow(r, 47801); // 0      (high half of 00000001h is 0)
//   FairRandomBelow(r, 47801); // 2056   (0808h)
//   FairRandomBelow(r, 47801); // 13276: DC6Dh (56429) is rejected,
//                              //  33DCh taken
inline std::uint16_t FairRandomBelow(RandomSource& random, std::uint16_t bound) {
  assert(bound != 0 && "a fair draw needs at least one value to draw");
  for (;;) {
    const std::uint32_t high = random.NextSeed() >> 16;
    if (high < bound) return static_cast<std::uint16_t>(high);
  }
}

// How many fair draws the next `steps` steps of the generator from `seed`
// make: the states among them whose high half is below the bound. Threads
// that sample the fair draw count these over stretches of the generator
// first, so that each knows which draw its own stretch starts at. The
// states are stepped in kLanes independent chains, each jumping kLanes
// steps at a time, which the compiler vectorises.
inline std::uint32_t FairDrawsWithin(std::uint32_t seed, std::uint32_t steps, std::uint16_t bound) {
  constexpr std::uint32_t kLanes = 8;
  constexpr LcgJump kLaneJump = JumpOf(kLanes);
  constexpr std::array<LcgJump, kLanes> kFirstSteps = LaneFirstSteps<kLanes>();
  std::array<std::uint32_t, kLanes> states{};
  for (std::uint32_t lane = 0; lane < kLanes; ++lane) states[lane] = kFirstSteps[lane].Apply(seed);
  std::uint32_t draws = 0;
  std::uint32_t step = 0;
  for (; step + kLanes <= steps; step += kLanes) {
    for (std::uint32_t& state : states) {
      draws += (state >> 16) < bound ? 1U : 0U;
      state = kLaneJump.Apply(state);
    }
  }
  for (std::uint32_t lane = 0; step < steps; ++step, ++lane) {
    draws += (states[lane] >> 16) < bound ? 1U : 0U;
  }
  return draws;
}

// RandomSeed after `draws` more fair draws from `seed`.
inline std::uint32_t SkipFairDraws(std::uint32_t seed, std::uint64_t draws, std::uint16_t bound) {
  RandomSource random{seed};
  for (; draws != 0; --draws) FairRandomBelow(random, bound);
  return random.RandomSeed;
}

}  // namespace pidemo
