#pragma once

#include <compare>
#include <cstdint>

#include "runtime/extended_real.h"
#include "runtime/floating_point_environment.h"

namespace pidemo {

// Arithmetic on extended reals in software, bit for bit as the x87 gives it
// with 64-bit precision and round-to-nearest-even: the result of each
// operation is its exact value rounded once to the 64-bit significand, to
// nearest, with a tie going to the even significand. The tests compare every
// operation with the x87 where the host has one.
//
// Denormal results are rounded at their own, coarser position (the last bit
// of the significand is worth 2^−16445) and stored with biased exponent 0;
// one that rounds up to the smallest normal value is stored as that normal.
// Denormal operands take part with their full value.
//
// Exceptions go to the environment, which ends the program for the unmasked
// ones (see floating_point_environment.h); the masked results are:
//   invalid operation   the indefinite NaN (sign set, significand C000...0h);
//                       for a signalling NaN operand the NaN made quiet
//   division by zero    an infinity with the quotient's sign
//   overflow            an infinity with the result's sign (and Precision)
//   underflow           the rounded denormal or zero; raised only when the
//                       result is tiny (below 2^−16382 after rounding to 64
//                       bits with an unbounded exponent) and inexact
//   precision           the rounded result; raised when it is not exact
//
// NaN operands: the result is a NaN operand made quiet (Invalid raised when
// either is signalling). Of two NaNs a quiet one wins over a signalling one;
// of two alike the larger significand wins, and of two equal ones the one
// with a clear sign bit. Unsupported encodings (extended_real.h) make any
// operation invalid.
//
// Zeros: x − x is +0; -0 − +0 is -0; products and quotients of zeros and
// infinities take the exclusive or of the signs.
//
//   FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
//   Divide(ExtendedReal::FromInt64(7856), ExtendedReal::FromInt64(2500), env)
//     == ExtendedReal::FromFields(false, 0x4000, 0xC91D14E3BCD35A86)   // 3.1424, rounded
//   Divide(ExtendedReal::FromInt64(1), ExtendedReal::FromInt64(0), env)
//     ends the program with "Runtime error 200 at 0005:0020."

ExtendedReal Multiply(ExtendedReal a, ExtendedReal b, FloatingPointEnvironment& env);
ExtendedReal Divide(ExtendedReal dividend, ExtendedReal divisor, FloatingPointEnvironment& env);
ExtendedReal Subtract(ExtendedReal minuend, ExtendedReal subtrahend, FloatingPointEnvironment& env);

// The sign bit cleared, whatever the value (a NaN too); raises nothing.
constexpr ExtendedReal Abs(ExtendedReal x) { return x.WithSign(false); }

// The numeric order: -0 and +0 are equivalent; a NaN or an unsupported
// operand gives unordered and raises Invalid (a signalling comparison).
std::partial_ordering Compare(ExtendedReal a, ExtendedReal b, FloatingPointEnvironment& env);

// The nearest integer, ties to even, as an extended real with the sign of x:
// 2.5 → 2, 3.5 → 4, -0.5 → -0, 0.75 → 1. Infinities and zeros are kept.
// Raises Precision when x was not an integer.
ExtendedReal RoundToIntegral(ExtendedReal x, FloatingPointEnvironment& env);

// The nearest integer, ties to even, as a 64-bit integer. A NaN, an
// infinity, an unsupported encoding or a value that rounds outside
// -2^63 .. 2^63-1 is an invalid operation whose masked result is -2^63 (the
// integer indefinite). Raises Precision when x was not an integer.
std::int64_t RoundToInt64(ExtendedReal x, FloatingPointEnvironment& env);

}  // namespace pidemo
