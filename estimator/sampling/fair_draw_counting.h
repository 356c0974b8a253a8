#pragma once

#include <cstdint>

namespace pidemo {

// FairDrawsWithin (runtime/fair_draw.h) as fast as this CPU allows: the
// same count of the fair draws that the next `steps` steps from `seed`
// make.
std::uint32_t CountFairDraws(std::uint32_t seed, std::uint32_t steps, std::uint16_t bound);

// SkipFairDraws (runtime/fair_draw.h) with the same result, RandomSeed
// after `draws` more fair draws from `seed`, most of the way by counting
// the draws of runs of steps: a unit on a thread starts with some thousand
// draws to skip, which one at a time cost it a tenth of its time, losing a
// branch on every rejected step.
std::uint32_t SkipCountedFairDraws(std::uint32_t seed, std::uint64_t draws, std::uint16_t bound);

#if defined(__x86_64__)
// Only on a CPU with AVX2 (fair_draw_counting_avx2.cpp).
std::uint32_t FairDrawsWithinAvx2(std::uint32_t seed, std::uint32_t steps, std::uint16_t bound);
#endif

}  // namespace pidemo
