#pragma once

#include <array>
#include <cstdint>

#include "runtime/random_jump.h"

namespace pidemo {

// The generator visits every 32-bit state once per period of 2^32 steps, so
// each state has a place on that one orbit: the number of NextSeed calls
// that lead from state 0 to it.
//
//   OrbitPosition(0) == 0
//   OrbitPosition(1) == 1            one NextSeed from 0
//   OrbitPosition(0x08088406) == 2
//   StateAtOrbitPosition(OrbitPosition(s)) == s   for every s
//
// The place is found bit by bit. The states taken modulo 2^k repeat with
// period exactly 2^k (the generator has full period modulo every power of
// two), so a jump of 2^k steps leaves the low k bits of any state alone and
// always changes bit k. Starting from state 0, bit k of the place is set
// exactly when the state reached so far differs from the target in bit k:
// 32 jumps in all, each a multiply and an add.

namespace random_orbit_detail {

constexpr std::array<LcgJump, 32> PowerOfTwoJumps() {
  std::array<LcgJump, 32> jumps{};
  LcgJump power{RandomSource::kMultiplier, RandomSource::kIncrement};
  for (LcgJump& jump : jumps) {
    jump = power;
    power = power.Then(power);
  }
  return jumps;
}

inline constexpr std::array<LcgJump, 32> kPowerOfTwoJumps = PowerOfTwoJumps();

}  // namespace random_orbit_detail

// Without branches: each bit goes either way at random, and a caller that
// places many states (the edge pixels' hits, 65536 of them a high half)
// spent most of its time on mispredicted ones.
constexpr std::uint32_t OrbitPosition(std::uint32_t state) {
  std::uint32_t position = 0;
  std::uint32_t reached = 0;
  for (unsigned bit = 0; bit < 32; ++bit) {
    const std::uint32_t differs = ((reached ^ state) >> bit) & 1;
    const std::uint32_t jumped = random_orbit_detail::kPowerOfTwoJumps[bit].Apply(reached);
    // All ones to take the jump: a select the compiler keeps as arithmetic.
    const std::uint32_t take = 0U - differs;
    reached = (jumped & take) | (reached & ~take);
    position |= differs << bit;
  }
  return position;
}

constexpr std::uint32_t StateAtOrbitPosition(std::uint32_t position) {
  return JumpOf(position).Apply(0);
}

}  // namespace pidemo
