#pragma once

#include <cassert>
#include <cstdint>

#include "runtime/random_source.h"

namespace pidemo {

// The fair counterpart of RandomSource::RandomBelow: the same generator and
// the same high halves, but a high half at or above the bound is rejected
// and the generator stepped again, so each result 0..bound-1 comes from
// exactly one high half and all are equally likely. For bound 47801 about
// 27% of the steps are rejected.
//
//   RandomSource r;            // RandomSeed = 0
//   FairRandomBelow(r, 47801); // 0      (high half of 00000001h is 0)
//   FairRandomBelow(r, 47801); // 2056   (0808h)
//   FairRandomBelow(r, 47801); // 13276: DC6Dh (56429) is rejected,
//                              //  33DCh taken
inline std::uint16_t FairRandomBelow(RandomSource& random, std::uint16_t bound) {
  assert(bound != 0 && "a fair draw needs at least one value to draw");
  for (;;) {
    const std::uint32_t high = random.NextSeed() >> 16;
    if (high < bound) return static_cast<std::uint16_t>(high);
  }
}

}  // namespace pidemo
