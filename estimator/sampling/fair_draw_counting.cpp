#include "estimator/sampling/fair_draw_counting.h"

#include "runtime/fair_draw.h"
#include "runtime/random_jump.h"

namespace pidemo {

std::uint32_t CountFairDraws(std::uint32_t seed, std::uint32_t steps, std::uint16_t bound) {
#if defined(__x86_64__)
  static const bool has_avx2 = __builtin_cpu_supports("avx2") != 0;
  if (has_avx2) return FairDrawsWithinAvx2(seed, steps, bound);
#endif
  return FairDrawsWithin(seed, steps, bound);
}

std::uint32_t SkipCountedFairDraws(std::uint32_t seed, std::uint64_t draws, std::uint16_t bound) {
  // Long runs first, then short ones, so that few steps are left to walk
  // one by one and few runs are counted in vain (the one that holds the
  // last draw to skip, at each length).
  constexpr std::uint32_t kRunSteps[] = {512, 64};
  for (const std::uint32_t steps : kRunSteps) {
    const LcgJump run = JumpOf(steps);
    while (draws != 0) {
      const std::uint32_t within = CountFairDraws(seed, steps, bound);
      // A run that holds the last draw is walked: the state wanted is that
      // draw's, not the run's end.
      if (within >= draws) break;
      draws -= within;
      seed = run.Apply(seed);
    }
  }
  return SkipFairDraws(seed, draws, bound);
}

}  // namespace pidemo
