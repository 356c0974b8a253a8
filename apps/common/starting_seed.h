#pragma once

#include <cstdint>
#include <optional>

#include "runtime/time_of_day.h"

namespace pidemo {

// The RandomSeed a run starts from, and the clock reading it comes from
// when it comes from one.
struct StartingSeed {
  std::uint32_t Seed = 0;
  std::optional<TimeOfDay> Time;
};

// `seed` when given; else the seed of the clock reading `time`; else that of
// `real_clock`, read once. At most one of `time` and `seed` is given.
//   {nullopt, 305419896} -> {305419896, nullopt}
//   {00:00:00.00, nullopt} -> {0, 00:00:00.00}
StartingSeed ChooseStartingSeed(std::optional<TimeOfDay> time, std::optional<std::uint32_t> seed,
                                TimeOfDaySource& real_clock);

}  // namespace pidemo
