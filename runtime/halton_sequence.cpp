#include "runtime/halton_sequence.h"

namespace pidemo {
namespace {

__extension__ using UInt128 = unsigned __int128;

// 3^k for k = 0..38.
constexpr std::array<std::uint64_t, 39> kPowersOfThree = [] {
  std::array<std::uint64_t, 39> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 3;
  return powers;
}();

// Swaps ever larger groups of bits: 1, 2, 4 within each byte, then the bytes.
std::uint64_t ReverseBits(std::uint64_t value) {
  value = (value >> 1 & 0x5555555555555555) | (value & 0x5555555555555555) << 1;
  value = (value >> 2 & 0x3333333333333333) | (value & 0x3333333333333333) << 2;
  value = (value >> 4 & 0x0F0F0F0F0F0F0F0F) | (value & 0x0F0F0F0F0F0F0F0F) << 4;
  return __builtin_bswap64(value);
}

// floor(mirror x bound / 3^38). The double quotient is off by far less than
// one (its relative error is 2^-52, the quotient below 2^16), so the floor
// of it is right or one off; the exact remainder, in 128 bits, tells which.
std::uint16_t ScaledTernary(std::uint64_t mirror, std::uint16_t bound) {
  constexpr std::uint64_t kDenominator = kPowersOfThree[38];
  const UInt128 product = UInt128{mirror} * bound;
  auto quotient = static_cast<std::uint64_t>(static_cast<double>(mirror) * bound /
                                             static_cast<double>(kDenominator));
  if (UInt128{quotient} * kDenominator > product) {
    --quotient;
  } else if (product - UInt128{quotient} * kDenominator >= kDenominator) {
    ++quotient;
  }
  return static_cast<std::uint16_t>(quotient);
}

}  // namespace

HaltonPoints::HaltonPoints(std::uint16_t bound, std::uint64_t drawn)
    : bound_(bound), index_(drawn) {
  for (int k = 0; k < kTernaryDigits && drawn != 0; ++k, drawn /= 3) {
    const auto digit = static_cast<std::uint8_t>(drawn % 3);
    ternary_digits_[static_cast<std::size_t>(k)] = digit;
    ternary_mirror_ += digit * kPowersOfThree[static_cast<std::size_t>(kTernaryDigits - 1 - k)];
  }
}

HaltonPoints::Point HaltonPoints::Next() {
  ++index_;
  // Base 2: the index's bits mirrored are the radical inverse times 2^64.
  const std::uint64_t binary_mirror = ReverseBits(index_);
  const auto x = static_cast<std::uint16_t>((UInt128{binary_mirror} * bound_) >> 64);

  // Base 3: count up, carrying; each digit k is worth 3^(37 - k) mirrored.
  for (int k = 0; k < kTernaryDigits; ++k) {
    const std::uint64_t weight = kPowersOfThree[static_cast<std::size_t>(kTernaryDigits - 1 - k)];
    auto& digit = ternary_digits_[static_cast<std::size_t>(k)];
    if (digit < 2) {
      ++digit;
      ternary_mirror_ += weight;
      break;
    }
    digit = 0;
    ternary_mirror_ -= 2 * weight;
  }
  return {x, ScaledTernary(ternary_mirror_, bound_)};
}

}  // namespace pidemo
