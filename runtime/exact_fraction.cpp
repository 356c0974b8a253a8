#include "runtime/exact_fraction.h"

#include <cassert>
#include <numeric>

namespace pidemo {
namespace {

__extension__ using Wide = unsigned __int128;

}  // namespace

ExactFraction ExactFraction::Reduced(std::uint64_t numerator, std::uint64_t denominator) {
  assert(denominator != 0 && "a fraction needs a non-zero denominator");
  const std::uint64_t divisor = std::gcd(numerator, denominator);
  return {.Numerator = numerator / divisor, .Denominator = denominator / divisor};
}

std::string DecimalText(const ExactFraction& fraction, int decimals) {
  assert(decimals >= 0);
  // Long division, one digit past the last for the rounding. The remainder
  // stays below the denominator, so ten times it fits in 128 bits.
  const Wide denominator = fraction.Denominator;
  Wide whole = fraction.Numerator / fraction.Denominator;
  Wide remainder = fraction.Numerator % fraction.Denominator;
  std::string digits;
  for (int i = 0; i < decimals; ++i) {
    remainder *= 10;
    digits += static_cast<char>('0' + static_cast<int>(remainder / denominator));
    remainder %= denominator;
  }
  // Round half away from zero: up when twice the rest reaches the divisor.
  if (remainder * 2 >= denominator) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
    } else {
      ++whole;
    }
  }
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
    whole /= 10;
  } while (whole != 0);
  if (decimals > 0) text += "." + digits;
  return text;
}

}  // namespace pidemo
