/*
 * Settles the seed of a run: a given seed is returned without a time and without reading the
 * clock, otherwise RandomSource derives it from the given time or one clock reading.
 */
#include "apps/common/starting_seed.h"

#include <cassert>

#include "runtime/random_source.h"

namespace pidemo {

StartingSeed ChooseStartingSeed(std::optional<TimeOfDay> time, std::optional<std::uint32_t> seed,
                                TimeOfDaySource& real_clock) {
  assert(!(time && seed) && "--time and --seed exclude each other: the parser must refuse both");
  if (seed) return {*seed, std::nullopt};
  const TimeOfDay reading = time ? *time : real_clock.Now();
  RandomSource random;
  random.SeedFromClock(reading);
  return {random.RandomSeed, reading};
}

}  // namespace pidemo
