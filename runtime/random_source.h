#pragma once

#include <cstdint>

#include "runtime/time_of_day.h"

namespace pidemo {

// The linear congruential generator the demonstration draws its points from:
// state' = state * 134775813 + 1 (mod 2^32). A draw below n takes the high
// half of the new state modulo n, with no rejection, so for n that does not
// divide 65536 the small results come up once more often than the others
// (for n = 47801, 0..17734 twice as often as 17735..47800). That bias is the
// whole point of the demonstration's picture; keep it.
//
//   RandomSource r;           // RandomSeed = 0
//   r.RandomBelow(47801);     // 0,    RandomSeed = 00000001h
//   r.RandomBelow(47801);     // 2056, RandomSeed = 08088406h
class RandomSource {
 public:
  static constexpr std::uint32_t kMultiplier = 134775813;  // 08088405h
  static constexpr std::uint32_t kIncrement = 1;

  // The whole state. Zero at program start; only SeedFromClock and
  // NextSeed change it.
  std::uint32_t RandomSeed = 0;

  // Seconds and hundredths in the high half, hours and minutes in the low
  // half; the generator is not stepped.
  void SeedFromClock(const TimeOfDay& time) {
    RandomSeed = (std::uint32_t{time.Second} * 256 + time.Hundredths) << 16 |
                 (std::uint32_t{time.Hour} * 256 + time.Minute);
  }

  // The state one step after `state`: the one formula of the generator,
  // for the loops that keep states of their own in registers or lanes.
  static constexpr std::uint32_t StateAfter(std::uint32_t state) {
    return state * kMultiplier + kIncrement;
  }

  std::uint32_t NextSeed() {
    RandomSeed = StateAfter(RandomSeed);
    return RandomSeed;
  }

  // 0..bound-1, or 0 for bound 0; the state steps on every call either way.
  std::uint16_t RandomBelow(std::uint16_t bound) {
    const std::uint32_t high = NextSeed() >> 16;
    if (bound == 0) return 0;
    return static_cast<std::uint16_t>(high % bound);
  }
};

}  // namespace pidemo
