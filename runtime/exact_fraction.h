#pragma once

#include <cstdint>
#include <string>

namespace pidemo {

// A non-negative rational number kept exactly, always in lowest terms with
// a positive denominator. 64 bits are enough for every value we report:
// 16 x a count of at most 2^32 points over at most 2^32.
//
//   ExactFraction::Reduced(6, 4)                  // 3 / 2
//   DecimalText(ExactFraction::Reduced(2, 3), 4)  // "0.6667"
struct ExactFraction {
  std::uint64_t Numerator = 0;
  std::uint64_t Denominator = 1;

  // numerator / denominator in lowest terms; the denominator must not be 0.
  static ExactFraction Reduced(std::uint64_t numerator, std::uint64_t denominator);

  double ToDouble() const {
    return static_cast<double>(Numerator) / static_cast<double>(Denominator);
  }

  friend bool operator==(const ExactFraction&, const ExactFraction&) = default;
};

// The fraction in decimal with exactly `decimals` digits after the point,
// rounded to nearest with halves away from zero, computed in integers (no
// floating point between the fraction and the text).
std::string DecimalText(const ExactFraction& fraction, int decimals);

}  // namespace pidemo
