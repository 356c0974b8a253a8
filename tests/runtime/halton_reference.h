#pragma once

#include <cstdint>

namespace pidemo::testing {

// Point `index` of the Halton sequence in one base, scaled to 0..bound-1,
// the slow and obvious way: the index's digits mirrored as a fraction,
// numerator / base^digits, multiplied out exactly. The tests' reference
// for the sequence the program computes incrementally.
inline std::uint16_t HaltonReference(std::uint64_t index, std::uint64_t base, std::uint16_t bound) {
  __extension__ using Wide = unsigned __int128;
  Wide numerator = 0;
  Wide denominator = 1;
  for (; index != 0; index /= base) {
    numerator = numerator * base + index % base;
    denominator *= base;
  }
  return static_cast<std::uint16_t>(numerator * bound / denominator);
}

}  // namespace pidemo::testing
