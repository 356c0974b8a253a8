#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace pidemo {

// The 80-bit double-extended real of the x87, held as its fields: a sign, a
// 15-bit exponent with bias 16383 and a 64-bit significand whose top bit is
// the explicit integer bit. The arithmetic on it (extended_arithmetic.h) is
// done in software, so a value has the same bits on every CPU.
//
// In memory it takes ten bytes, least significant first: bytes 0 to 7 the
// significand, bytes 8 and 9 the exponent with the sign in bit 7 of byte 9.
// Pi to extended precision is
//   FromFields(false, 0x4000, 0xC90FDAA22168C235)
//   == FromBytes({0x35, 0xC2, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40})
//
// Every one of the 2^80 bit patterns is a value of this type. How each reads
// (Classify):
//
//   biased exponent   integer bit   rest of significand   kind
//   0                 0             0                     Zero (signed)
//   0                 any           not all 0             Denormal
//   1..7FFEh          1             any                   Normal
//   1..7FFEh          0             any                   Unsupported (unnormal)
//   7FFFh             1             0                     Infinity (signed)
//   7FFFh             1             bit 62 set            QuietNaN
//   7FFFh             1             bit 62 clear, not 0   SignalingNaN
//   7FFFh             0             any                   Unsupported (pseudo-NaN/infinity)
//
// A denormal's value is significand × 2^−16445, also when its integer bit
// is set (the x87's pseudo-denormal, which reads the same way). Unsupported
// encodings are rejected by the arithmetic as the 387 and later reject them:
// an invalid operation whose default result is the indefinite NaN.
class ExtendedReal {
 public:
  static constexpr std::int32_t kExponentBias = 16383;
  static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  enum class Kind { Zero, Denormal, Normal, Infinity, QuietNaN, SignalingNaN, Unsupported };

  // +0.
  constexpr ExtendedReal() = default;

  // biased_exponent must be below 8000h; the sixteenth bit is the sign's.
  static constexpr ExtendedReal FromFields(bool negative, std::uint16_t biased_exponent,
                                           std::uint64_t significand) {
    return ExtendedReal(significand, static_cast<std::uint16_t>((negative ? 0x8000u : 0u) |
                                                                (biased_exponent & 0x7FFFu)));
  }

  static constexpr ExtendedReal FromBytes(const std::array<std::uint8_t, 10>& bytes) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = significand << 8 | bytes[static_cast<unsigned>(i)];
    return ExtendedReal(significand, static_cast<std::uint16_t>(bytes[9] << 8 | bytes[8]));
  }

  // Exact: every 64-bit integer has an extended value.
  //   FromInt64(-3) is FromFields(true, 0x4000, 0xC000000000000000).
  static constexpr ExtendedReal FromInt64(std::int64_t value) {
    if (value == 0) return {};
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int leading_zeros = std::countl_zero(magnitude);
    return FromFields(value < 0, static_cast<std::uint16_t>(kExponentBias + 63 - leading_zeros),
                      magnitude << leading_zeros);
  }

  // The indefinite NaN: the default result of an invalid operation.
  static constexpr ExtendedReal Indefinite() {
    return FromFields(true, kMaxBiasedExponent, kIntegerBit | kQuietBit);
  }

  static constexpr ExtendedReal Infinity(bool negative) {
    return FromFields(negative, kMaxBiasedExponent, kIntegerBit);
  }

  constexpr std::array<std::uint8_t, 10> ToBytes() const {
    std::array<std::uint8_t, 10> bytes{};
    for (unsigned i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(significand_ >> (8 * i));
    bytes[8] = static_cast<std::uint8_t>(sign_and_exponent_);
    bytes[9] = static_cast<std::uint8_t>(sign_and_exponent_ >> 8);
    return bytes;
  }

  constexpr bool SignBit() const { return (sign_and_exponent_ & 0x8000u) != 0; }
  constexpr std::uint16_t BiasedExponent() const {
    return static_cast<std::uint16_t>(sign_and_exponent_ & 0x7FFFu);
  }
  constexpr std::uint64_t Significand() const { return significand_; }

  constexpr ExtendedReal WithSign(bool negative) const {
    return FromFields(negative, BiasedExponent(), significand_);
  }

  constexpr Kind Classify() const {
    const std::uint16_t exponent = BiasedExponent();
    const bool integer_bit = (significand_ & kIntegerBit) != 0;
    if (exponent == 0) return significand_ == 0 ? Kind::Zero : Kind::Denormal;
    if (!integer_bit) return Kind::Unsupported;
    if (exponent != kMaxBiasedExponent) return Kind::Normal;
    if (significand_ == kIntegerBit) return Kind::Infinity;
    return (significand_ & kQuietBit) != 0 ? Kind::QuietNaN : Kind::SignalingNaN;
  }

  // Same bits: +0 and -0 differ, a NaN equals itself. Numbers are compared
  // with Compare (extended_arithmetic.h).
  friend constexpr bool operator==(const ExtendedReal&, const ExtendedReal&) = default;

 private:
  constexpr ExtendedReal(std::uint64_t significand, std::uint16_t sign_and_exponent)
      : significand_(significand), sign_and_exponent_(sign_and_exponent) {}

  std::uint64_t significand_ = 0;
  std::uint16_t sign_and_exponent_ = 0;
};

}  // namespace pidemo
