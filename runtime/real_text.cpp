#include "runtime/real_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "runtime/extended_arithmetic.h"
#include "runtime/ten_power_table.h"

namespace pidemo {
namespace {

constexpr int kSignificantDigits = 18;
constexpr int kMaxPrecision = 18;
// From this decimal exponent on, the fixed form is given up.
constexpr int kFixedFormExponentLimit = 36;

// D[0].D[1]D[2]... × 10^exponent, up to 18 digits.
struct DigitString {
  std::array<char, kSignificantDigits> digits{};
  int length = 0;
  int exponent = 0;
};

// The 18 significant digits of a finite x with a non-zero biased exponent.
//
// 1. Estimate the decimal exponent from the binary one:
//    E = floor(e2 × 19728 / 2^16), 19728 / 2^16 being just below log10(2).
//    The product fits in 32 bits (|e2| < 2^14), and an arithmetic shift is
//    the floor. For magnitudes of 10^−204 and more, E is the true decimal
//    exponent or one less; below that it can be one more, since the
//    shortfall of the constant grows with |e2|.
// 2. y = |x| × 10^(17 − E), rounded to an integer, to nearest-even. With E
//    true or one less, y lies in [10^17, 10^19): the scaling's few rounding
//    errors, far below 0.5 at this size, cannot take it below 10^17.
// 3. Where the estimate was one too high (only below 10^−204) y is below
//    10^17 and its first digit would be 0; take E one lower and scale again,
//    so that every magnitude gets 18 significant digits.
// 4. y ≥ 10^18: divide by 10 (rounded to 64 bits only, not to an integer)
//    and raise E. E was one less than the true exponent here, which bounds
//    |x| below 10^(E + 1.38) and so y / 10 below 2.4 × 10^17.
// 5. Round y to an integer again, now below 10^18 so it fits 64 bits
//    (this changes y only after the division), and write its 18 digits,
//    leading zeros kept.
DigitString SignificantDigits(ExtendedReal x, FloatingPointEnvironment& env) {
  const std::int32_t binary_exponent = x.BiasedExponent() - ExtendedReal::kExponentBias;
  int exponent = (binary_exponent * 19728) >> 16;
  const ExtendedReal magnitude = Abs(x);
  ExtendedReal y = RoundToIntegral(ScaleByPowerOfTen(magnitude, 17 - exponent, env), env);
  if (Compare(y, kTenToThe17, env) < 0) {
    --exponent;
    y = RoundToIntegral(ScaleByPowerOfTen(magnitude, 17 - exponent, env), env);
  }
  if (Compare(y, kTenToThe18, env) >= 0) {
    y = Divide(y, kTen, env);
    ++exponent;
  }
  std::int64_t integer = RoundToInt64(y, env);
  assert(integer >= 0 && integer < 1'000'000'000'000'000'000 && "18 digits at most");

  // Two halves of nine digits, each below 10^9, so that the two chains of
  // 32-bit divisions by ten run side by side instead of one 64-bit chain.
  DigitString string;
  auto high = static_cast<std::uint32_t>(integer / 1'000'000'000);
  auto low = static_cast<std::uint32_t>(integer % 1'000'000'000);
  for (std::size_t i = kSignificantDigits / 2; i-- > 0;) {
    string.digits[i] = static_cast<char>('0' + high % 10);
    string.digits[i + kSignificantDigits / 2] = static_cast<char>('0' + low % 10);
    high /= 10;
    low /= 10;
  }
  string.length = kSignificantDigits;
  string.exponent = exponent;
  return string;
}

// Cuts the string after `cut` digits and rounds half-up on the digit cut
// off: "5" or more adds one at the last kept digit. A digit that passes 9
// is dropped and the carry moves left; past the first digit the string
// becomes "1" one decade up. A negative cut leaves nothing; a cut at 18 or
// more leaves all.
void RoundDigitsHalfUp(DigitString& string, int cut) {
  if (cut < 0) {
    string.length = 0;
    return;
  }
  if (cut >= kSignificantDigits) return;
  const char first_dropped = string.digits[static_cast<std::size_t>(cut)];
  string.length = cut;
  if (first_dropped < '5') return;
  int position = cut - 1;
  while (position >= 0 && string.digits[static_cast<std::size_t>(position)] == '9') --position;
  if (position < 0) {
    string.digits[0] = '1';
    string.length = 1;
    ++string.exponent;
    return;
  }
  ++string.digits[static_cast<std::size_t>(position)];
  string.length = position + 1;
}

// Hands out the string's digits in order, then zeros.
class DigitReader {
 public:
  explicit DigitReader(const DigitString& string) : string_(string) {}

  char Next() {
    return next_ < string_.length ? string_.digits[static_cast<std::size_t>(next_++)] : '0';
  }

  // The next `count` characters (none for a count below one), in two runs.
  void AppendNext(int count, BoundedText<64>& text) {
    const int from_string = std::clamp(string_.length - next_, 0, std::max(count, 0));
    text.Append(
        std::string_view(string_.digits.data() + next_, static_cast<std::size_t>(from_string)));
    next_ += from_string;
    text.AppendRepeated('0', static_cast<std::size_t>(std::max(count - from_string, 0)));
  }

 private:
  const DigitString& string_;
  int next_ = 0;
};

void AppendFixed(bool negative, const DigitString& string, int decimals, BoundedText<64>& text) {
  DigitReader reader(string);
  if (negative) text.Append('-');
  if (string.exponent < 0) {
    text.Append('0');
  } else {
    reader.AppendNext(string.exponent + 1, text);
  }
  if (decimals == 0) return;
  text.Append('.');
  const int leading_zeros = string.exponent < 0 ? std::min(-string.exponent - 1, decimals) : 0;
  text.AppendRepeated('0', static_cast<std::size_t>(leading_zeros));
  reader.AppendNext(decimals - leading_zeros, text);
}

void AppendScientific(bool negative, const DigitString& string, int digits, BoundedText<64>& text) {
  DigitReader reader(string);
  text.Append(negative ? '-' : ' ');
  text.Append(reader.Next());
  if (digits > 1) {
    text.Append('.');
    reader.AppendNext(digits - 1, text);
  }
  text.Append('E');
  text.Append(string.exponent < 0 ? '-' : '+');
  int magnitude = std::abs(string.exponent);
  std::array<char, 4> exponent_digits{};
  for (int i = 3; i >= 0; --i) {
    exponent_digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  text.Append(std::string_view(exponent_digits.data(), exponent_digits.size()));
}

}  // namespace

ExtendedReal ScaleByPowerOfTen(ExtendedReal v, int n, FloatingPointEnvironment& env) {
  assert(n >= -8192 && n <= 8192 && "a wider scale needs more steps of 10^4096");
  constexpr int kLargestTablePower = 4096;
  if (n > kLargestTablePower) {
    v = Multiply(v, TenPowerTable[9], env);
    n -= kLargestTablePower;
  } else if (n < -kLargestTablePower) {
    v = Divide(v, TenPowerTable[9], env);
    n += kLargestTablePower;
  }
  if (n == 0) return v;
  const auto m = static_cast<unsigned>(std::abs(n));
  ExtendedReal power = ExtendedReal::FromInt64(kSmallTenPowers[m % 8]);
  std::size_t k = 0;
  for (unsigned bits = m / 8; bits != 0; bits >>= 1, ++k) {
    if ((bits & 1) != 0) power = Multiply(power, TenPowerTable[k], env);
  }
  return n > 0 ? Multiply(v, power, env) : Divide(v, power, env);
}

BoundedText<64> RealText(ExtendedReal x, int precision_code) {
  BoundedText<64> text;
  int precision = std::clamp(precision_code, -kMaxPrecision, kMaxPrecision);

  if (x.BiasedExponent() == ExtendedReal::kMaxBiasedExponent) {
    if ((x.Significand() >> 48) != 0x8000) {
      text.Append("NAN");
    } else {
      text.Append(x.SignBit() ? "-INF" : "INF");
    }
    return text;
  }
  if (x.Classify() == ExtendedReal::Kind::Unsupported) {
    text.Append("NAN");
    return text;
  }

  DigitString string;  // zero and denormals: no digits, exponent 0
  if (x.BiasedExponent() != 0) {
    FloatingPointEnvironment masked = FloatingPointEnvironment::AllMasked();
    string = SignificantDigits(x, masked);
    if (precision >= 0 && string.exponent >= kFixedFormExponentLimit) precision = -kMaxPrecision;
    RoundDigitsHalfUp(string, precision < 0 ? -precision : precision + string.exponent + 1);
  }

  if (precision >= 0) {
    AppendFixed(x.SignBit(), string, precision, text);
  } else {
    AppendScientific(x.SignBit(), string, -precision, text);
  }
  return text;
}

}  // namespace pidemo
