#pragma once

#include <array>
#include <cstdint>

#include "runtime/extended_real.h"

namespace pidemo {

// A 48-bit real in six bytes, least significant first:
//   byte 0        biased exponent e (bias 129); e = 0 is zero, whatever the
//                 other bytes hold
//   bytes 1 to 5  39-bit fraction f, byte 1 least significant, in all bits
//                 of bytes 1 to 4 and bits 0 to 6 of byte 5
//   byte 5 bit 7  sign s
// Value = (−1)^s × 2^(e − 129) × (1 + f / 2^39): a 40-bit significand with a
// hidden leading 1, magnitudes from 2^−128 to just below 2^127, no
// infinities, NaNs or denormals. Zero is six zero bytes.
//
//   3.1424 rounded: {0x82, 0xBD, 0xE3, 0x14, 0x1D, 0x49}
//   16:             {0x85, 0x00, 0x00, 0x00, 0x00, 0x00}
struct Real48 {
  std::array<std::uint8_t, 6> Bytes{};

  friend bool operator==(const Real48&, const Real48&) = default;
};

// Rounds to the 40-bit significand by looking at one bit only: the first
// one dropped. When it is set the kept bits go up by one, so halfway cases
// round away from zero and nothing below that bit counts:
//   1 + 2^−40 → 81 01 00 00 00 00    1 + 2^−41 → 81 00 00 00 00 00
//   2 − 2^−41 → 82 00 00 00 00 00 (the carry moves into the exponent)
// Magnitudes below 2^−128 (zeros and denormals too) give zero, with no
// error and no sign. Magnitudes of 2^127 or more after rounding, infinities
// and NaNs end the program with run-time error 205. The bits are taken as
// they stand; no floating-point environment is involved.
Real48 PackReal48(ExtendedReal value);

// Exact: biased exponent e + 16254, the sign, and the significand 1, the 39
// fraction bits and 24 zeros. A zero byte 0 gives +0 whatever else is there,
// so there is no negative zero:
//   00 FF FF FF FF FF → +0
ExtendedReal UnpackReal48(Real48 real);

// Exact as well: every Real48 value is a double.
double Real48ToDouble(Real48 real);

}  // namespace pidemo
