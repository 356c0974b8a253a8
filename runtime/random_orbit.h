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

constexpr std::uint32_t OrbitPosition(std::uint32_t state) {
  std::uint32_t position = 0;
  std::uint32_t reached = 0;
  for (unsigned bit = 0; bit < 32; ++bit) {
    const std::uint32_t mask = std::uint32_t{1} << bit;
    if (((reached ^ state) & mask) != 0) {
      reached = random_orbit_detail::kPowerOfTwoJumps[bit].Apply(reached);
      position |= mask;
    }
  }
  return position;
}

constexpr std::uint32_t StateAtOrbitPosition(std::uint32_t position) {
  return JumpOf(position).Apply(0);
}

}  // namespace pidemo
