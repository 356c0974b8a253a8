#pragma once

#include <cstdint>
#include <ostream>

#include "runtime/extended_real.h"
#include "runtime/floating_point_environment.h"

namespace pidemo {

// An extended real written as its two memory words, sign and exponent first,
// so that a table of test values reads as bit patterns:
//   Ext(0x3FFF, 0x8000000000000000) is 1, Ext(0xBFFF, 0xC000000000000000) -1.5.
constexpr ExtendedReal Ext(std::uint16_t sign_and_exponent, std::uint64_t significand) {
  return ExtendedReal::FromFields((sign_and_exponent & 0x8000u) != 0,
                                  static_cast<std::uint16_t>(sign_and_exponent & 0x7FFFu),
                                  significand);
}

// GoogleTest prints values in failure messages the same way.
inline void PrintTo(const ExtendedReal& x, std::ostream* out) {
  const auto flags = out->flags();
  *out << "Ext(0x" << std::hex << std::uppercase
       << ((x.SignBit() ? 0x8000u : 0u) | x.BiasedExponent()) << ", 0x" << x.Significand() << ")";
  out->flags(flags);
}

inline void PrintTo(FloatingPointFlags flags, std::ostream* out) {
  *out << "flags 0x" << std::hex << static_cast<unsigned>(flags) << std::dec;
}

}  // namespace pidemo
