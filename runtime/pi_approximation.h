#pragma once

#include <cstdint>

#include "runtime/extended_real.h"
#include "runtime/floating_point_environment.h"
#include "runtime/real48.h"

namespace pidemo {

// Pi to extended precision, the value the panel shows and measures against:
// sign 0, biased exponent 4000h, significand C90FDAA22168C235h, stored as
// the bytes 35 C2 68 21 A2 DA 0F C9 00 40. It shows as
// "3.141592653589793240".
inline constexpr ExtendedReal PiConstant =
    ExtendedReal::FromFields(false, 0x4000, 0xC90FDAA22168C235);

// The panel's approximation 16 × inside / total: the product formed in 64
// bits, both counts converted exactly to extended, the quotient rounded to
// extended under env, then packed to a Real48 (which rounds again).
//   PanelApproximation(491, 2500, env)    → 82 BD E3 14 1D 49
//                                           (3.14240000000063446350395679473876953125)
//   PanelApproximation(0, 2500, env)      → 00 00 00 00 00 00
// Under the program's setting a total of 0 ends the program with run-time
// error 200, or 207 when the inside count is 0 too. Counts are 64-bit, so
// 16 × inside stays exact for any count a run can reach (it would wrap only
// beyond 2^59 points inside).
Real48 PanelApproximation(std::int64_t inside_count, std::int64_t total_count,
                          FloatingPointEnvironment& env);

// |PiConstant − approximation|, the difference rounded to extended under env.
//   ApproximationError(PanelApproximation(491, 2500, env), env)
//     shows as " 8.07346410841E-0004" in scientific form, width 20.
ExtendedReal ApproximationError(Real48 approximation, FloatingPointEnvironment& env);

}  // namespace pidemo
