#pragma once

#include <cstdint>

namespace pidemo {

// FairDrawsWithin (runtime/fair_draw.h) as fast as this CPU allows: the
// same count of the fair draws that the next `steps` steps from `seed`
// make.
std::uint32_t CountFairDraws(std::uint32_t seed, std::uint32_t steps, std::uint16_t bound);

#if defined(__x86_64__)
// Only on a CPU with AVX2 (fair_draw_counting_avx2.cpp).
std::uint32_t FairDrawsWithinAvx2(std::uint32_t seed, std::uint32_t steps, std::uint16_t bound);
#endif

}  // namespace pidemo
