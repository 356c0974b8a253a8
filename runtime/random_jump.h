#pragma once

#include <array>
#include <cstdint>

#include "runtime/random_source.h"

namespace pidemo {

// Any number of generator steps as one affine map of the state,
//   state -> state * Multiplier + Increment   (mod 2^32),
// so that a state far ahead costs a multiply and an add instead of a chain
// of NextSeed calls. Vector code uses it to hold several consecutive states
// at once, threads to start each at its own place in the sequence.
//
//   JumpOf(1) == {134775813, 1}              one NextSeed
//   JumpOf(2).Apply(0) == 0x08088406          two NextSeed from state 0
struct LcgJump {
  std::uint32_t Multiplier = 1;
  std::uint32_t Increment = 0;

  constexpr std::uint32_t Apply(std::uint32_t state) const {
    return state * Multiplier + Increment;
  }

  // This map, then `next`.
  constexpr LcgJump Then(LcgJump next) const {
    return {Multiplier * next.Multiplier, Increment * next.Multiplier + next.Increment};
  }

  friend constexpr bool operator==(LcgJump, LcgJump) = default;
};

// The map of `steps` NextSeed calls, by repeated squaring of one step: at
// most 64 squarings whatever the distance. The generator's period is 2^32
// (odd increment, multiplier 1 mod 4), so JumpOf(2^32) is the identity and
// JumpOf(2^32 - 1) undoes one step.
constexpr LcgJump JumpOf(std::uint64_t steps) {
  LcgJump result;
  LcgJump power{RandomSource::kMultiplier, RandomSource::kIncrement};
  for (; steps != 0; steps >>= 1) {
    if ((steps & 1) != 0) result = result.Then(power);
    power = power.Then(power);
  }
  return result;
}

// The maps to the first states of `kLanes` chains that together step
// through the generator in order, each JumpOf(kLanes) at a time: lane k
// starts k + 1 steps on, so a round of the lanes is the next kLanes states.
template <std::uint32_t kLanes>
constexpr std::array<LcgJump, kLanes> LaneFirstSteps() {
  std::array<LcgJump, kLanes> jumps{};
  for (std::uint32_t lane = 0; lane < kLanes; ++lane) jumps[lane] = JumpOf(lane + 1);
  return jumps;
}

// RandomSeed as it stands after `steps` NextSeed calls.
inline void AdvanceSeed(RandomSource& random, std::uint64_t steps) {
  random.RandomSeed = JumpOf(steps).Apply(random.RandomSeed);
}

}  // namespace pidemo
