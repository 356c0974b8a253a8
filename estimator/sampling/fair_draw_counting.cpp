#include "estimator/sampling/fair_draw_counting.h"

#include "runtime/fair_draw.h"

namespace pidemo {

std::uint32_t CountFairDraws(std::uint32_t seed, std::uint32_t steps, std::uint16_t bound) {
#if defined(__x86_64__)
  static const bool has_avx2 = __builtin_cpu_supports("avx2") != 0;
  if (has_avx2) return FairDrawsWithinAvx2(seed, steps, bound);
#endif
  return FairDrawsWithin(seed, steps, bound);
}

}  // namespace pidemo
