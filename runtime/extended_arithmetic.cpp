#include "runtime/extended_arithmetic.h"

#include <bit>
#include <limits>
#include <optional>
#include <utility>

namespace pidemo {
namespace {

// Everything is integer arithmetic on the fields. Rejected: the host's long
// double, which is this format only on x86 (binary128 on ARM64) and even
// there rounds as the control word says; and double-double tricks, whose
// rounding of ties and denormals cannot be made the x87's.
//
// 128 bits hold an exact product of two 64-bit significands, and a quotient
// or an aligned sum with all the bits its rounding looks at.
__extension__ using UInt128 = unsigned __int128;

constexpr std::uint16_t kSegment = 0x0005;
constexpr CodeLocation kMultiplySite{kSegment, 0x0010};
constexpr CodeLocation kDivideSite{kSegment, 0x0020};
constexpr CodeLocation kSubtractSite{kSegment, 0x0030};
constexpr CodeLocation kCompareSite{kSegment, 0x0040};
constexpr CodeLocation kRoundToIntegralSite{kSegment, 0x0050};
constexpr CodeLocation kRoundToInt64Site{kSegment, 0x0060};

constexpr std::int32_t kBias = ExtendedReal::kExponentBias;
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

using Kind = ExtendedReal::Kind;
using Flags = FloatingPointFlags;

// A finite non-zero operand (or an infinity) as a number:
// significand × 2^(exponent − 63), with the significand's top bit set.
// Denormals are normalised here, so their exponent goes down to −16445; a
// signed 32-bit exponent holds every sum or difference of two of them.
struct Unpacked {
  bool negative;
  std::int32_t exponent;
  std::uint64_t significand;
};

Unpacked Unpack(ExtendedReal x) {
  // Biased exponent 0 is worth what 1 is worth, with the integer bit read as
  // it stands; normalising makes a pseudo-denormal and its normal twin equal.
  const std::int32_t biased = x.BiasedExponent() == 0 ? 1 : x.BiasedExponent();
  const int shift = std::countl_zero(x.Significand());
  return {x.SignBit(), biased - kBias - shift, x.Significand() << shift};
}

int CountLeadingZeros(UInt128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high)
                   : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// Shifts right, folding every bit shifted out into bit 0 (jamming), so that
// the rounding still sees that something non-zero lay below.
UInt128 ShiftRightJamming(UInt128 value, std::int32_t count) {
  if (count <= 0) return value;
  if (count >= 128) return value != 0 ? 1 : 0;
  const bool lost = (value << (128 - count)) != 0;
  return value >> count | (lost ? 1 : 0);
}

bool RoundsUp(std::uint64_t kept, std::uint64_t below) {
  return below > kHalf || (below == kHalf && (kept & 1) != 0);
}

// The one rounding of every operation. The exact result is
//   (negative ? −1 : 1) × bits × 2^(biased_exponent − 16383 − 127)
// with bit 127 of bits set: the high 64 bits are the significand as it
// stands, the low 64 bits the fraction of its last unit, which is compared
// with one half (bit 63 alone). Callers that cannot hold the whole exact
// value jam the rest into bit 0, which keeps that comparison right.
//
// 1. Tininess. A result whose leading bit is below 2^−16382 is tiny, unless
//    rounding to 64 bits would carry it up to exactly 2^−16382: the x87
//    judges tininess after rounding with an unbounded exponent.
// 2. Denormal range. Shift right until the exponent is the smallest one,
//    so that the significand's last bit is worth 2^−16445; the bits shifted
//    out join the rounding bits.
// 3. Round to nearest, ties to even, at bit 64. A carry out of the top bit
//    makes the significand 1.0 at the next exponent; a denormal that carries
//    into the integer bit becomes the smallest normal (biased exponent 1).
// 4. Overflow: a biased exponent of 7FFFh or more gives the infinity.
ExtendedReal RoundToExtended(bool negative, std::int32_t biased_exponent, UInt128 bits,
                             Flags& flags) {
  bool tiny = false;
  if (biased_exponent < 1) {
    const auto kept = static_cast<std::uint64_t>(bits >> 64);
    const auto below = static_cast<std::uint64_t>(bits);
    tiny = !(biased_exponent == 0 && kept == ~std::uint64_t{0} && below >= kHalf);
    bits = ShiftRightJamming(bits, 1 - biased_exponent);
    biased_exponent = 0;
  }

  auto kept = static_cast<std::uint64_t>(bits >> 64);
  const auto below = static_cast<std::uint64_t>(bits);
  if (RoundsUp(kept, below)) {
    ++kept;
    if (kept == 0) {
      kept = ExtendedReal::kIntegerBit;
      ++biased_exponent;
    }
  }
  if (biased_exponent == 0 && (kept & ExtendedReal::kIntegerBit) != 0) biased_exponent = 1;

  if (biased_exponent >= ExtendedReal::kMaxBiasedExponent) {
    flags |= Flags::Overflow | Flags::Precision;
    return ExtendedReal::Infinity(negative);
  }
  if (below != 0) flags |= tiny ? Flags::Precision | Flags::Underflow : Flags::Precision;
  return ExtendedReal::FromFields(negative, static_cast<std::uint16_t>(biased_exponent), kept);
}

// An operand again as an extended real, exactly. A pseudo-denormal comes
// out as its normal twin, as it does from any x87 operation.
ExtendedReal Repack(ExtendedReal x, Flags& flags) {
  const Unpacked u = Unpack(x);
  return RoundToExtended(u.negative, u.exponent + kBias, UInt128{u.significand} << 64, flags);
}

ExtendedReal Quieted(ExtendedReal nan) {
  return ExtendedReal::FromFields(nan.SignBit(), ExtendedReal::kMaxBiasedExponent,
                                  nan.Significand() | ExtendedReal::kQuietBit);
}

bool IsNaN(Kind kind) { return kind == Kind::QuietNaN || kind == Kind::SignalingNaN; }

// The result when an operand is not a number, or nothing.
std::optional<ExtendedReal> NonNumericResult(ExtendedReal a, ExtendedReal b, Flags& flags) {
  const Kind kind_a = a.Classify();
  const Kind kind_b = b.Classify();
  if (kind_a == Kind::Unsupported || kind_b == Kind::Unsupported) {
    flags |= Flags::InvalidOperation;
    return ExtendedReal::Indefinite();
  }
  if (!IsNaN(kind_a) && !IsNaN(kind_b)) return std::nullopt;
  if (kind_a == Kind::SignalingNaN || kind_b == Kind::SignalingNaN) {
    flags |= Flags::InvalidOperation;
  }
  if (!IsNaN(kind_b)) return Quieted(a);
  if (!IsNaN(kind_a)) return Quieted(b);
  if (kind_a != kind_b) return Quieted(kind_a == Kind::QuietNaN ? a : b);
  if (a.Significand() != b.Significand()) {
    return Quieted(a.Significand() > b.Significand() ? a : b);
  }
  return Quieted(a.SignBit() ? b : a);
}

ExtendedReal SignedZero(bool negative) { return ExtendedReal().WithSign(negative); }

ExtendedReal MultiplyRaising(ExtendedReal a, ExtendedReal b, Flags& flags) {
  if (const auto nonnumeric = NonNumericResult(a, b, flags)) return *nonnumeric;
  const bool negative = a.SignBit() != b.SignBit();
  const Kind kind_a = a.Classify();
  const Kind kind_b = b.Classify();
  if (kind_a == Kind::Infinity || kind_b == Kind::Infinity) {
    if (kind_a == Kind::Zero || kind_b == Kind::Zero) {
      flags |= Flags::InvalidOperation;
      return ExtendedReal::Indefinite();
    }
    return ExtendedReal::Infinity(negative);
  }
  if (kind_a == Kind::Zero || kind_b == Kind::Zero) return SignedZero(negative);

  // 1. The exact product of two significands in [2^63, 2^64) lies in
  //    [2^126, 2^128): 128 bits hold it whole.
  // 2. Move its leading bit to bit 127; the exponent of the leading bit is
  //    then the sum of the operands' exponents, plus one when the product
  //    was already at least 2^127.
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  UInt128 product = UInt128{ua.significand} * ub.significand;
  std::int32_t exponent = ua.exponent + ub.exponent;
  if ((product >> 127) != 0) {
    ++exponent;
  } else {
    product <<= 1;
  }
  return RoundToExtended(negative, exponent + kBias, product, flags);
}

ExtendedReal DivideRaising(ExtendedReal dividend, ExtendedReal divisor, Flags& flags) {
  if (const auto nonnumeric = NonNumericResult(dividend, divisor, flags)) return *nonnumeric;
  const bool negative = dividend.SignBit() != divisor.SignBit();
  const Kind kind_a = dividend.Classify();
  const Kind kind_b = divisor.Classify();
  if (kind_a == Kind::Infinity) {
    if (kind_b == Kind::Infinity) {
      flags |= Flags::InvalidOperation;
      return ExtendedReal::Indefinite();
    }
    return ExtendedReal::Infinity(negative);
  }
  if (kind_b == Kind::Infinity) return SignedZero(negative);
  if (kind_b == Kind::Zero) {
    if (kind_a == Kind::Zero) {
      flags |= Flags::InvalidOperation;
      return ExtendedReal::Indefinite();
    }
    flags |= Flags::DivisionByZero;
    return ExtendedReal::Infinity(negative);
  }
  if (kind_a == Kind::Zero) return SignedZero(negative);

  // 1. Scale the dividend's significand so that the integer quotient has
  //    exactly 64 bits: by 2^63 when it is at least the divisor's (the
  //    quotient is then in [2^63, 2^64)), by 2^64 otherwise (the quotient is
  //    then in (2^63, 2^64) and worth half as much). 128 bits hold either.
  //    Rejected: one more quotient bit as the round bit, which would need a
  //    129-bit dividend; the remainder gives that bit for free.
  // 2. The remainder decides the rounding bits: twice the remainder below
  //    the divisor means below halfway, above it above halfway. It is never
  //    equal: that would make the dividend's odd part a multiple of an odd
  //    number of 65 bits or more. A quotient can still be a tie at a
  //    denormal's coarser position, with remainder 0; the shift in
  //    RoundToExtended finds it there.
  const Unpacked ua = Unpack(dividend);
  const Unpacked ub = Unpack(divisor);
  std::int32_t exponent = ua.exponent - ub.exponent;
  UInt128 numerator = UInt128{ua.significand} << 63;
  if (ua.significand < ub.significand) {
    numerator <<= 1;
    --exponent;
  }
  const auto quotient = static_cast<std::uint64_t>(numerator / ub.significand);
  const auto remainder = static_cast<std::uint64_t>(numerator % ub.significand);
  std::uint64_t below = 0;
  if (remainder != 0) below = (UInt128{remainder} << 1) < ub.significand ? 1 : kHalf | 1;
  return RoundToExtended(negative, exponent + kBias, UInt128{quotient} << 64 | below, flags);
}

bool MagnitudeBelow(const Unpacked& a, const Unpacked& b) {
  return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

// a + b for two numbers (no NaN, no unsupported encoding).
ExtendedReal AddRaising(ExtendedReal a, ExtendedReal b, Flags& flags) {
  const Kind kind_a = a.Classify();
  const Kind kind_b = b.Classify();
  if (kind_a == Kind::Infinity) {
    if (kind_b == Kind::Infinity && a.SignBit() != b.SignBit()) {
      flags |= Flags::InvalidOperation;
      return ExtendedReal::Indefinite();
    }
    return a;
  }
  if (kind_b == Kind::Infinity) return b;
  if (kind_a == Kind::Zero && kind_b == Kind::Zero) return SignedZero(a.SignBit() && b.SignBit());
  if (kind_b == Kind::Zero) return Repack(a, flags);
  if (kind_a == Kind::Zero) return Repack(b, flags);

  // 1. Order by magnitude, so that the larger operand sets the sign and the
  //    alignment shifts only the smaller one.
  // 2. Place both significands at bits 125..62 of 128: two free bits above
  //    take the carry of an addition, and 62 below keep the smaller
  //    operand's shifted-out bits exactly for a distance of up to 62; beyond
  //    that the jammed bit 0 stands for them, which is enough because the
  //    result then loses at most one leading bit to cancellation.
  // 3. Add or subtract the magnitudes; an exact zero is +0 (round to nearest).
  // 4. Normalise to bit 127: the leading bit now at bit 127 − z is worth
  //    2^(exponent + 2 − z), for the larger operand's exponent.
  Unpacked larger = Unpack(a);
  Unpacked smaller = Unpack(b);
  if (MagnitudeBelow(larger, smaller)) std::swap(larger, smaller);
  const UInt128 aligned_larger = UInt128{larger.significand} << 62;
  const UInt128 aligned_smaller =
      ShiftRightJamming(UInt128{smaller.significand} << 62, larger.exponent - smaller.exponent);
  const UInt128 sum = larger.negative == smaller.negative ? aligned_larger + aligned_smaller
                                                          : aligned_larger - aligned_smaller;
  if (sum == 0) return ExtendedReal();
  const int leading_zeros = CountLeadingZeros(sum);
  return RoundToExtended(larger.negative, larger.exponent + 2 - leading_zeros + kBias,
                         sum << leading_zeros, flags);
}

ExtendedReal SubtractRaising(ExtendedReal minuend, ExtendedReal subtrahend, Flags& flags) {
  // A NaN subtrahend comes out with its own sign: NaNs are chosen before
  // the subtrahend's sign is turned.
  if (const auto nonnumeric = NonNumericResult(minuend, subtrahend, flags)) return *nonnumeric;
  return AddRaising(minuend, subtrahend.WithSign(!subtrahend.SignBit()), flags);
}

std::partial_ordering CompareRaising(ExtendedReal a, ExtendedReal b, Flags& flags) {
  const Kind kind_a = a.Classify();
  const Kind kind_b = b.Classify();
  if (kind_a == Kind::Unsupported || kind_b == Kind::Unsupported || IsNaN(kind_a) ||
      IsNaN(kind_b)) {
    flags |= Flags::InvalidOperation;
    return std::partial_ordering::unordered;
  }
  // A signed rank: zero is 0, negative numbers -1, positive ones +1; only
  // numbers of the same sign need their magnitudes compared.
  const auto rank = [](ExtendedReal x, Kind kind) {
    return kind == Kind::Zero ? 0 : x.SignBit() ? -1 : 1;
  };
  const int rank_a = rank(a, kind_a);
  const int rank_b = rank(b, kind_b);
  if (rank_a != rank_b || rank_a == 0) return rank_a <=> rank_b;
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  const std::partial_ordering magnitude =
      ua.exponent != ub.exponent ? ua.exponent <=> ub.exponent : ua.significand <=> ub.significand;
  return rank_a > 0 ? magnitude : 0 <=> magnitude;
}

ExtendedReal FromMagnitude(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return SignedZero(negative);
  const int leading_zeros = std::countl_zero(magnitude);
  return ExtendedReal::FromFields(negative, static_cast<std::uint16_t>(kBias + 63 - leading_zeros),
                                  magnitude << leading_zeros);
}

struct WholeNumber {
  std::uint64_t magnitude;
  bool inexact;
};

// |u| rounded to an integer, ties to even, for exponents up to 62: the
// integer part then has at most 63 bits and rounding makes it at most 2^63.
// Shifting the significand, placed in the high half of 128 bits, right by
// 63 − exponent leaves the integer part in the high half and the fraction in
// the low half, where it is rounded like a significand.
WholeNumber RoundToWhole(const Unpacked& u) {
  const UInt128 bits = ShiftRightJamming(UInt128{u.significand} << 64, 63 - u.exponent);
  const auto integer_part = static_cast<std::uint64_t>(bits >> 64);
  const auto fraction = static_cast<std::uint64_t>(bits);
  return {integer_part + (RoundsUp(integer_part, fraction) ? 1 : 0), fraction != 0};
}

ExtendedReal RoundToIntegralRaising(ExtendedReal x, Flags& flags) {
  switch (x.Classify()) {
    case Kind::Unsupported:
      flags |= Flags::InvalidOperation;
      return ExtendedReal::Indefinite();
    case Kind::SignalingNaN:
      flags |= Flags::InvalidOperation;
      return Quieted(x);
    case Kind::QuietNaN:
    case Kind::Infinity:
    case Kind::Zero:
      return x;
    case Kind::Denormal:
    case Kind::Normal:
      break;
  }
  const Unpacked u = Unpack(x);
  if (u.exponent >= 63) return x;  // no fraction bits left
  const WholeNumber whole = RoundToWhole(u);
  if (whole.inexact) flags |= Flags::Precision;
  return FromMagnitude(u.negative, whole.magnitude);
}

std::int64_t RoundToInt64Raising(ExtendedReal x, Flags& flags) {
  constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;  // of -2^63
  constexpr std::int64_t kIntegerIndefinite = std::numeric_limits<std::int64_t>::min();
  const Kind kind = x.Classify();
  if (kind == Kind::Zero) return 0;
  if (kind != Kind::Normal && kind != Kind::Denormal) {
    flags |= Flags::InvalidOperation;
    return kIntegerIndefinite;
  }
  const Unpacked u = Unpack(x);
  // From 2^63 on there is no fraction to round, and only -2^63 itself fits.
  const WholeNumber whole =
      u.exponent >= 63 ? WholeNumber{u.exponent == 63 ? u.significand : 0, false} : RoundToWhole(u);
  const std::uint64_t limit = u.negative ? kMinMagnitude : kMinMagnitude - 1;
  if ((u.exponent > 63) || whole.magnitude > limit) {
    flags |= Flags::InvalidOperation;
    return kIntegerIndefinite;
  }
  if (whole.inexact) flags |= Flags::Precision;
  // Two's complement in unsigned arithmetic: -2^63 comes out right.
  const std::uint64_t bits = u.negative ? 0 - whole.magnitude : whole.magnitude;
  return static_cast<std::int64_t>(bits);
}

}  // namespace

ExtendedReal Multiply(ExtendedReal a, ExtendedReal b, FloatingPointEnvironment& env) {
  Flags flags = Flags::None;
  const ExtendedReal product = MultiplyRaising(a, b, flags);
  env.Signal(flags, kMultiplySite);
  return product;
}

ExtendedReal Divide(ExtendedReal dividend, ExtendedReal divisor, FloatingPointEnvironment& env) {
  Flags flags = Flags::None;
  const ExtendedReal quotient = DivideRaising(dividend, divisor, flags);
  env.Signal(flags, kDivideSite);
  return quotient;
}

ExtendedReal Subtract(ExtendedReal minuend, ExtendedReal subtrahend,
                      FloatingPointEnvironment& env) {
  Flags flags = Flags::None;
  const ExtendedReal difference = SubtractRaising(minuend, subtrahend, flags);
  env.Signal(flags, kSubtractSite);
  return difference;
}

std::partial_ordering Compare(ExtendedReal a, ExtendedReal b, FloatingPointEnvironment& env) {
  Flags flags = Flags::None;
  const std::partial_ordering order = CompareRaising(a, b, flags);
  env.Signal(flags, kCompareSite);
  return order;
}

ExtendedReal RoundToIntegral(ExtendedReal x, FloatingPointEnvironment& env) {
  Flags flags = Flags::None;
  const ExtendedReal integral = RoundToIntegralRaising(x, flags);
  env.Signal(flags, kRoundToIntegralSite);
  return integral;
}

std::int64_t RoundToInt64(ExtendedReal x, FloatingPointEnvironment& env) {
  Flags flags = Flags::None;
  const std::int64_t integer = RoundToInt64Raising(x, flags);
  env.Signal(flags, kRoundToInt64Site);
  return integer;
}

}  // namespace pidemo
