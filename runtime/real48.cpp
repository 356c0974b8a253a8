#include "runtime/real48.h"

#include <cmath>

#include "runtime/program_termination.h"

namespace pidemo {
namespace {

constexpr CodeLocation kPackOverflowSite{0x0005, 0x0110};

// Extended bias 16383 less Real48 bias 129.
constexpr std::int32_t kExponentOffset = ExtendedReal::kExponentBias - 129;
constexpr std::int32_t kExponentLimit = 256;
constexpr int kDroppedBits = 64 - 40;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;

std::uint64_t Fraction(Real48 real) {
  std::uint64_t fraction = real.Bytes[5] & 0x7Fu;
  for (unsigned i = 4; i >= 1; --i) fraction = fraction << 8 | real.Bytes[i];
  return fraction;
}

bool SignBit(Real48 real) { return (real.Bytes[5] & 0x80u) != 0; }

}  // namespace

Real48 PackReal48(ExtendedReal value) {
  // 1. Rebias. From here on only bits are moved; the caller's extended value
  //    may be any encoding, and its integer bit is dropped as the hidden 1.
  std::int32_t exponent = std::int32_t{value.BiasedExponent()} - kExponentOffset;
  if (exponent <= 0) return {};
  if (exponent >= kExponentLimit) {
    RaiseRunTimeError(RunTimeErrorCode::FloatingPointOverflow, kPackOverflowSite);
  }

  // 2. Keep the top 40 bits and add the first dropped one: a carry out of
  //    40 bits leaves 2^40, which is 1.0 at the next exponent.
  std::uint64_t kept = value.Significand() >> kDroppedBits;
  kept += (value.Significand() >> (kDroppedBits - 1)) & 1;
  if ((kept >> 40) != 0) {
    kept >>= 1;
    if (++exponent == kExponentLimit) {
      RaiseRunTimeError(RunTimeErrorCode::FloatingPointOverflow, kPackOverflowSite);
    }
  }

  const std::uint64_t fraction = kept & kFractionMask;
  Real48 real;
  real.Bytes[0] = static_cast<std::uint8_t>(exponent);
  for (unsigned i = 1; i <= 5; ++i) {
    real.Bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  }
  if (value.SignBit()) real.Bytes[5] = static_cast<std::uint8_t>(real.Bytes[5] | 0x80u);
  return real;
}

ExtendedReal UnpackReal48(Real48 real) {
  if (real.Bytes[0] == 0) return {};
  return ExtendedReal::FromFields(SignBit(real),
                                  static_cast<std::uint16_t>(real.Bytes[0] + kExponentOffset),
                                  ExtendedReal::kIntegerBit | Fraction(real) << kDroppedBits);
}

double Real48ToDouble(Real48 real) {
  if (real.Bytes[0] == 0) return 0.0;
  // The 40-bit significand as an integer is exact in a double's 53 bits,
  // and so is every power of two from 2^−167 to 2^87.
  const auto significand = static_cast<double>(std::uint64_t{1} << 39 | Fraction(real));
  const double magnitude = std::ldexp(significand, real.Bytes[0] - 129 - 39);
  return SignBit(real) ? -magnitude : magnitude;
}

}  // namespace pidemo
