#pragma once

#include "runtime/bounded_text.h"
#include "runtime/extended_real.h"
#include "runtime/floating_point_environment.h"

namespace pidemo {

// The conversion of an extended real to text that FormatReal (number_format.h)
// fits to a field. Its digits come from extended arithmetic with fixed
// rounding steps, and those steps are part of the result: the last of 18
// significant digits is not always the nearest decimal digit, and decimal
// rounding is half-up on the 18-digit string.
//
// precision_code, clamped to -18..18:
//   P ≥ 0  fixed form with P decimals: "-" for a set sign bit, the integer
//          digits (a single "0" below one), and for P > 0 a point and P
//          decimals; beyond the 18 significant digits come zeros.
//          From 10^36 on, the scientific form with 18 digits instead.
//   P < 0  scientific form with −P significant digits: " " or "-", a digit,
//          for P < −1 a point and −P − 1 digits, then "E", the exponent's
//          sign and four exponent digits.
// Infinities give "INF" or "-INF", NaNs (any exponent 7FFFh encoding whose
// top 16 significand bits are not 8000h) "NAN"; biased exponent 0 (zeros and
// denormals) reads as zero with its sign. An unsupported encoding (a
// non-zero exponent without the integer bit) has no value and gives "NAN".
//
//   RealText(pi, 18)          → "3.141592653589793240"
//   RealText(0.125, 2)        → "0.13"         (half-up on the digits)
//   RealText(2.5, 0)          → "3"
//   RealText(-0.0001, 2)      → "-0.00"
//   RealText(10^40, 2)        → " 1.00000000000000000E+0040"
//   RealText(0.0, -12)        → " 0.00000000000E+0000"
//   RealText(9.9999999999995, -12) → " 1.00000000000E+0001"
//
// At most 56 characters (fixed: sign, 36 digits, point, 18 decimals). It
// runs with every floating-point exception masked, in an environment of its
// own, so it never fails and leaves the caller's environment as it was.
BoundedText<64> RealText(ExtendedReal x, int precision_code);

// v × 10^n for n > 0, v / 10^−n for n < 0, v for n = 0, each product and
// quotient rounded to extended under env:
// 1. Beyond ±4096, one step of 10^4096 first.
// 2. The power 10^|n| is 10^(|n| mod 8), exact, times TenPowerTable[k] for
//    each bit k set in |n| div 8, from k = 0 upwards.
// 3. Multiply by it, or divide by it.
// The table's entries are rounded and so is each product, so the result is
// not always the correctly rounded one; RealText's digits depend on exactly
// these steps. n must lie within ±8192 (RealText needs about ±4950).
ExtendedReal ScaleByPowerOfTen(ExtendedReal v, int n, FloatingPointEnvironment& env);

}  // namespace pidemo
