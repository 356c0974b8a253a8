// The software extended arithmetic against the x87 itself: random operands
// of every magnitude and class, and operands built to sit below, at and
// above the halfway points, must give the same result bits and the same
// exception flags. Only where long double is the x87's 80-bit format; other
// targets (ARM64 under qemu) skip it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/extended_arithmetic.h"

// Built only for x86 targets (see CMakeLists.txt): the hardware is the
// reference here.
#if !(LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__)))
#error "the differential test needs the x87's 80-bit long double"
#endif

namespace pidemo {
namespace {

using Flags = FloatingPointFlags;
__extension__ using UInt128 = unsigned __int128;

int BitLength(UInt128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? 128 - std::countl_zero(high)
                   : 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

ExtendedReal Field(bool negative, std::int32_t biased_exponent, std::uint64_t significand) {
  return ExtendedReal::FromFields(negative, static_cast<std::uint16_t>(biased_exponent),
                                  significand);
}

constexpr std::uint16_t kStatusExceptionBits = 0x3D;  // IE, ZE, OE, UE, PE; not DE

long double ToHardware(ExtendedReal x) {
  long double hardware = 0;
  const auto bytes = x.ToBytes();
  std::memcpy(&hardware, bytes.data(), bytes.size());
  return hardware;
}

ExtendedReal FromHardware(long double hardware) {
  std::array<std::uint8_t, 10> bytes{};
  std::memcpy(bytes.data(), &hardware, bytes.size());
  return ExtendedReal::FromBytes(bytes);
}

struct Outcome {
  ExtendedReal value;
  std::int64_t integer = 0;
  int order = 0;  // -1, 0, 1, or 2 for unordered
  Flags flags = Flags::None;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Flags FlagsOfStatus(std::uint16_t status) {
  return static_cast<Flags>(status & kStatusExceptionBits);
}

// Each instruction runs between FNCLEX and FNSTSW in one asm statement, so
// the flags read are that instruction's and nothing the compiler moved in.
// Operands: st(0) = a, st(1) = b; in AT&T syntax fsubp and fdivp then give
// a − b and a / b (checked below). asm takes its text only as a literal,
// hence a macro for the three binary ones.
#define PIDEMO_X87_BINARY(name, instruction)                    \
  Outcome name(ExtendedReal a, ExtendedReal b) {                \
    long double result;                                         \
    std::uint16_t status;                                       \
    asm volatile("fnclex\n\t" instruction "\n\tfnstsw %1"       \
                 : "=t"(result), "=a"(status)                   \
                 : "0"(ToHardware(a)), "u"(ToHardware(b))       \
                 : "st(1)");                                    \
    return {FromHardware(result), 0, 0, FlagsOfStatus(status)}; \
  }
PIDEMO_X87_BINARY(HardwareMultiply, "fmulp")
PIDEMO_X87_BINARY(HardwareDivide, "fdivp")
PIDEMO_X87_BINARY(HardwareSubtract, "fsubp")
#undef PIDEMO_X87_BINARY

Outcome HardwareRoundToIntegral(ExtendedReal x) {
  long double value = ToHardware(x);
  std::uint16_t status;
  asm volatile("fnclex\n\tfrndint\n\tfnstsw %1" : "+t"(value), "=a"(status));
  return {FromHardware(value), 0, 0, FlagsOfStatus(status)};
}

Outcome HardwareRoundToInt64(ExtendedReal x) {
  std::int64_t integer;
  std::uint16_t status;
  asm volatile("fnclex\n\tfistpll %0\n\tfnstsw %1"
               : "=m"(integer), "=a"(status)
               : "t"(ToHardware(x))
               : "st");
  return {ExtendedReal(), integer, 0, FlagsOfStatus(status)};
}

Outcome HardwareCompare(ExtendedReal a, ExtendedReal b) {
  std::uint16_t status;
  asm volatile("fnclex\n\tfcom %%st(1)\n\tfnstsw %0"
               : "=a"(status)
               : "t"(ToHardware(a)), "u"(ToHardware(b)));
  // Condition codes C3 (bit 14), C2 (bit 10), C0 (bit 8).
  const bool c3 = (status & 0x4000) != 0;
  const bool c2 = (status & 0x0400) != 0;
  const bool c0 = (status & 0x0100) != 0;
  const int order = c2 ? 2 : c3 ? 0 : c0 ? -1 : 1;
  return {ExtendedReal(), 0, order, FlagsOfStatus(status)};
}

int OrderCode(std::partial_ordering order) {
  if (order == std::partial_ordering::unordered) return 2;
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

template <typename Operation>
Outcome InSoftware(Operation operation) {
  FloatingPointEnvironment env = FloatingPointEnvironment::AllMasked();
  Outcome outcome;
  operation(outcome, env);
  outcome.flags = env.Raised();
  return outcome;
}

Outcome SoftwareMultiply(ExtendedReal a, ExtendedReal b) {
  return InSoftware(
      [&](Outcome& o, FloatingPointEnvironment& env) { o.value = Multiply(a, b, env); });
}
Outcome SoftwareDivide(ExtendedReal a, ExtendedReal b) {
  return InSoftware(
      [&](Outcome& o, FloatingPointEnvironment& env) { o.value = Divide(a, b, env); });
}
Outcome SoftwareSubtract(ExtendedReal a, ExtendedReal b) {
  return InSoftware(
      [&](Outcome& o, FloatingPointEnvironment& env) { o.value = Subtract(a, b, env); });
}
Outcome SoftwareRoundToIntegral(ExtendedReal x) {
  return InSoftware(
      [&](Outcome& o, FloatingPointEnvironment& env) { o.value = RoundToIntegral(x, env); });
}
Outcome SoftwareRoundToInt64(ExtendedReal x) {
  return InSoftware(
      [&](Outcome& o, FloatingPointEnvironment& env) { o.integer = RoundToInt64(x, env); });
}
Outcome SoftwareCompare(ExtendedReal a, ExtendedReal b) {
  return InSoftware(
      [&](Outcome& o, FloatingPointEnvironment& env) { o.order = OrderCode(Compare(a, b, env)); });
}

std::string Describe(ExtendedReal x) {
  std::ostringstream text;
  text << (x.SignBit() ? '-' : '+') << std::hex << std::uppercase << x.BiasedExponent() << ':'
       << x.Significand();
  return text.str();
}

std::string Describe(const Outcome& outcome) {
  std::ostringstream text;
  text << Describe(outcome.value) << " int " << outcome.integer << " order " << outcome.order
       << " flags " << std::hex << static_cast<unsigned>(outcome.flags);
  return text.str();
}

// Counts the disagreements of one operation and keeps the first few for the
// failure message.
class Comparison {
 public:
  explicit Comparison(const char* name) : name_(name) {}

  void Check(const Outcome& software, const Outcome& hardware, ExtendedReal a, ExtendedReal b) {
    ++cases_;
    if (software == hardware) return;
    if (++mismatches_ <= 8) {
      report_ << "\n  " << name_ << "(" << Describe(a) << ", " << Describe(b) << "): software "
              << Describe(software) << ", x87 " << Describe(hardware);
    }
  }

  ~Comparison() {
    EXPECT_EQ(mismatches_, 0) << mismatches_ << " of " << cases_ << " differ:" << report_.str();
  }

 private:
  const char* name_;
  long cases_ = 0;
  long mismatches_ = 0;
  std::ostringstream report_;
};

// Operands drawn to reach every path: any exponent, significands with long
// runs of ones and zeros (carries, borrows, ties), denormals and specials.
class OperandSource {
 public:
  std::uint64_t Bits() { return engine_(); }
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Bits() % bound); }

  // A significand with the integer bit set: random, sparse, or a run of
  // ones or zeros at either end.
  std::uint64_t Significand() {
    const std::uint64_t random = Bits();
    const unsigned run = Below(64);
    switch (Below(6)) {
      case 0:
        return ExtendedReal::kIntegerBit | (random & Bits() & Bits());  // sparse
      case 1:
        return ~std::uint64_t{0} << run;  // ones, then zeros
      case 2:                             // the integer bit, zeros, then ones
        return ExtendedReal::kIntegerBit | (~std::uint64_t{0} >> run >> 1) | (random & 1);
      case 3:
        return ExtendedReal::kIntegerBit | (random >> run);
      default:
        return ExtendedReal::kIntegerBit | random;
    }
  }

  ExtendedReal Normal(std::int32_t biased_exponent) {
    const auto clamped = static_cast<std::uint16_t>(std::clamp(biased_exponent, 1, 0x7FFE));
    return ExtendedReal::FromFields(Below(2) != 0, clamped, Significand());
  }

  ExtendedReal Denormal() {
    return ExtendedReal::FromFields(Below(2) != 0, 0, Significand() >> 1 >> Below(63));
  }

  // Any class: mostly normal numbers of any exponent, sometimes denormals,
  // zeros, infinities, NaNs and unsupported encodings.
  ExtendedReal Any() {
    switch (Below(40)) {
      case 0:
        return Denormal();
      case 1:
        return ExtendedReal::FromFields(Below(2) != 0, 0, 0);
      case 2:
        return ExtendedReal::Infinity(Below(2) != 0);
      case 3:
        return ExtendedReal::FromFields(Below(2) != 0, 0x7FFF, Significand() | Below(2));
      case 4:
        return ExtendedReal::FromFields(Below(2) != 0, static_cast<std::uint16_t>(Below(0x8000)),
                                        Bits() >> 1);
      default:
        return Normal(static_cast<std::int32_t>(Below(0x7FFF)) + 1);
    }
  }

  // A number near another's exponent, for cancellation and alignment.
  ExtendedReal Near(ExtendedReal x) {
    const std::int32_t distance = static_cast<std::int32_t>(Below(141)) - 70;
    return Normal(x.BiasedExponent() + distance);
  }

  // Two odd integers whose exact product has exactly bit_count bits
  // (bit_count ≤ 128), as significands with the integer bit set.
  std::pair<std::uint64_t, std::uint64_t> FactorsWithProductBits(int bit_count) {
    for (;;) {
      const int bits_a = 1 + static_cast<int>(Below(64));
      const int bits_b = bit_count - bits_a + static_cast<int>(Below(2));
      if (bits_b < 1 || bits_b > 64) continue;
      const std::uint64_t a = OddWithBits(bits_a);
      const std::uint64_t b = OddWithBits(bits_b);
      if (BitLength(UInt128{a} * b) != bit_count) continue;
      return {a << (64 - bits_a), b << (64 - bits_b)};
    }
  }

  std::uint64_t OddWithBits(int bit_count) {
    if (bit_count == 1) return 1;
    const std::uint64_t top = std::uint64_t{1} << (bit_count - 1);
    return top | (Bits() & (top - 1)) | 1;
  }

 private:
  std::mt19937_64 engine_{20240601};
};

std::vector<ExtendedReal> SpecialOperands() {
  std::vector<ExtendedReal> specials;
  const std::uint64_t kTop = ExtendedReal::kIntegerBit;
  const std::vector<std::pair<std::uint16_t, std::uint64_t>> fields = {
      {0, 0},                   // zero
      {0, 1},                   // smallest denormal
      {0, 0x7FFFFFFFFFFFFFFF},  // largest denormal
      {0, kTop},                // pseudo-denormals
      {0, kTop | 1},
      {1, kTop},  // smallest normal
      {1, ~std::uint64_t{0}},
      {0x3FFF, kTop},  // 1
      {0x3FFF, kTop | 1},
      {0x3FFE, ~std::uint64_t{0}},   // just below 1
      {0x403E, kTop},                // 2^63
      {0x7FFE, ~std::uint64_t{0}},   // largest finite
      {0x7FFF, kTop},                // infinity
      {0x7FFF, 0xC000000000000000},  // quiet NaNs
      {0x7FFF, 0xC000000000000001},
      {0x7FFF, 0xFFFFFFFFFFFFFFFF},
      {0x7FFF, 0x8000000000000001},  // signalling NaNs
      {0x7FFF, 0xBFFFFFFFFFFFFFFF},
      {0x7FFF, 0},                   // pseudo-infinity
      {0x7FFF, 0x4000000000000000},  // pseudo-NaN
      {0x0001, 0x4000000000000000},  // unnormals
      {0x4000, 0},
  };
  for (const auto& [exponent, significand] : fields) {
    specials.push_back(ExtendedReal::FromFields(false, exponent, significand));
    specials.push_back(ExtendedReal::FromFields(true, exponent, significand));
  }
  return specials;
}

class ExtendedArithmeticDifferentialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The comparison is only honest at 64-bit precision, rounding to
    // nearest, with every exception masked (the Linux default, 037Fh).
    std::uint16_t control;
    asm volatile("fnstcw %0" : "=m"(control));
    ASSERT_EQ(control & 0x0F3F, 0x033F) << "x87 control word " << std::hex << control;
  }

  OperandSource source_;
};

constexpr int kRandomCases = 60000;

TEST_F(ExtendedArithmeticDifferentialTest, HarnessKeepsTheOperandOrder) {
  const ExtendedReal six = ExtendedReal::FromInt64(6);
  const ExtendedReal three = ExtendedReal::FromInt64(3);
  EXPECT_EQ(HardwareSubtract(six, three).value, three);
  EXPECT_EQ(HardwareDivide(six, three).value, ExtendedReal::FromInt64(2));
  EXPECT_EQ(HardwareCompare(three, six).order, -1);
}

TEST_F(ExtendedArithmeticDifferentialTest, EveryPairOfSpecialOperands) {
  const std::vector<ExtendedReal> specials = SpecialOperands();
  Comparison multiply("Multiply");
  Comparison divide("Divide");
  Comparison subtract("Subtract");
  Comparison compare("Compare");
  for (const ExtendedReal a : specials) {
    for (const ExtendedReal b : specials) {
      multiply.Check(SoftwareMultiply(a, b), HardwareMultiply(a, b), a, b);
      divide.Check(SoftwareDivide(a, b), HardwareDivide(a, b), a, b);
      subtract.Check(SoftwareSubtract(a, b), HardwareSubtract(a, b), a, b);
      compare.Check(SoftwareCompare(a, b), HardwareCompare(a, b), a, b);
    }
  }
  Comparison integral("RoundToIntegral");
  Comparison int64("RoundToInt64");
  for (const ExtendedReal x : specials) {
    integral.Check(SoftwareRoundToIntegral(x), HardwareRoundToIntegral(x), x, x);
    int64.Check(SoftwareRoundToInt64(x), HardwareRoundToInt64(x), x, x);
  }
}

TEST_F(ExtendedArithmeticDifferentialTest, RandomOperandsOfEveryMagnitude) {
  Comparison multiply("Multiply");
  Comparison divide("Divide");
  Comparison subtract("Subtract");
  Comparison compare("Compare");
  for (int i = 0; i < kRandomCases; ++i) {
    const ExtendedReal a = source_.Any();
    const ExtendedReal b = source_.Below(4) == 0 ? source_.Near(a) : source_.Any();
    multiply.Check(SoftwareMultiply(a, b), HardwareMultiply(a, b), a, b);
    divide.Check(SoftwareDivide(a, b), HardwareDivide(a, b), a, b);
    subtract.Check(SoftwareSubtract(a, b), HardwareSubtract(a, b), a, b);
    compare.Check(SoftwareCompare(a, b), HardwareCompare(a, b), a, b);
    const ExtendedReal equal_or_negated = source_.Below(2) ? a : a.WithSign(!a.SignBit());
    subtract.Check(SoftwareSubtract(a, equal_or_negated), HardwareSubtract(a, equal_or_negated), a,
                   equal_or_negated);
    compare.Check(SoftwareCompare(a, equal_or_negated), HardwareCompare(a, equal_or_negated), a,
                  equal_or_negated);
  }
}

// Results around the smallest normal (denormals, underflow, the carry into
// the normal range) and the largest finite value (overflow).
TEST_F(ExtendedArithmeticDifferentialTest, ResultsAtTheEdgesOfTheExponentRange) {
  Comparison multiply("Multiply");
  Comparison divide("Divide");
  Comparison subtract("Subtract");
  for (int i = 0; i < kRandomCases; ++i) {
    const bool low = source_.Below(2) != 0;
    const std::int32_t target = low ? static_cast<std::int32_t>(source_.Below(72)) - 68
                                    : 0x7FFE - 3 + static_cast<std::int32_t>(source_.Below(6));
    const std::int32_t bias = ExtendedReal::kExponentBias;
    const ExtendedReal a = source_.Normal(static_cast<std::int32_t>(source_.Below(0x7FFE)) + 1);
    const ExtendedReal factor = source_.Normal(target - a.BiasedExponent() + bias);
    multiply.Check(SoftwareMultiply(a, factor), HardwareMultiply(a, factor), a, factor);
    const ExtendedReal divisor = source_.Normal(a.BiasedExponent() - target + bias);
    divide.Check(SoftwareDivide(a, divisor), HardwareDivide(a, divisor), a, divisor);
    const ExtendedReal x = low ? source_.Denormal() : source_.Normal(target);
    const ExtendedReal y =
        low ? (source_.Below(2) ? source_.Denormal() : source_.Normal(1)) : source_.Near(x);
    subtract.Check(SoftwareSubtract(x, y), HardwareSubtract(x, y), x, y);

    // Products just below the smallest normal whose 64-bit rounding carries
    // up to it, (2^64 − 2j)(2^63 + j) = 2^127 − 2j²: tiny or not depends on
    // when tininess is judged.
    const std::uint64_t j = 1 + source_.Below(0x7FFFFFFF);
    const ExtendedReal ones = Field(source_.Below(2) != 0, a.BiasedExponent(), 0 - 2 * j);
    const ExtendedReal nudge =
        Field(false, bias - a.BiasedExponent(), ExtendedReal::kIntegerBit | j);
    if (nudge.BiasedExponent() >= 1) {
      multiply.Check(SoftwareMultiply(ones, nudge), HardwareMultiply(ones, nudge), ones, nudge);
    }
  }
}

// Exact results one, two and three bits longer than the precision at hand
// (64 bits for a normal result, 63 + e for a denormal one of biased exponent
// e ≤ 0): the dropped bits are exactly half, or just below or above it.
TEST_F(ExtendedArithmeticDifferentialTest, ResultsBelowAtAndAboveHalfway) {
  Comparison multiply("Multiply");
  Comparison divide("Divide");
  Comparison subtract("Subtract");
  const std::int32_t bias = ExtendedReal::kExponentBias;
  for (int i = 0; i < kRandomCases; ++i) {
    // The biased exponent of the result's leading bit.
    const bool denormal = source_.Below(2) != 0;
    const std::int32_t result_exponent = denormal
                                             ? -static_cast<std::int32_t>(source_.Below(62))
                                             : 1 + static_cast<std::int32_t>(source_.Below(0x7FFD));
    const int precision = denormal ? 63 + result_exponent : 64;
    const int exact_bits = precision + 1 + static_cast<int>(source_.Below(3));
    const bool negative_a = source_.Below(2) != 0;
    const bool negative_b = source_.Below(2) != 0;

    // Products: the leading bit of sa × sb is worth 2^(ea + eb − 2 × bias),
    // twice that when the significands' product reaches 2^127.
    const auto [sa, sb] = source_.FactorsWithProductBits(exact_bits);
    const std::int32_t carry = BitLength(UInt128{sa} * sb) == 128 ? 1 : 0;
    const std::int32_t exponent_a = 1 + static_cast<std::int32_t>(source_.Below(0x7FFE));
    const std::int32_t exponent_b = result_exponent + bias - exponent_a - carry;
    if (exponent_b >= 1 && exponent_b <= 0x7FFE) {
      const ExtendedReal a = Field(negative_a, exponent_a, sa);
      const ExtendedReal b = Field(negative_b, exponent_b, sb);
      multiply.Check(SoftwareMultiply(a, b), HardwareMultiply(a, b), a, b);
    }

    // Quotients: an odd quotient q times an odd divisor d is the dividend,
    // when it fits in 64 bits. Normalised, the quotient's leading bit is
    // worth 2^(bits(q) − 1 + shift(dividend) − shift(divisor) + ea − eb).
    if (denormal && exact_bits < 64) {
      const std::uint64_t quotient = source_.OddWithBits(exact_bits);
      const int divisor_bits =
          1 + static_cast<int>(source_.Below(static_cast<std::uint32_t>(64 - exact_bits)));
      const std::uint64_t divisor = source_.OddWithBits(divisor_bits);
      const std::uint64_t dividend = quotient * divisor;
      const int dividend_shift = std::countl_zero(dividend);
      const int divisor_shift = 64 - divisor_bits;
      const std::int32_t exponent_divisor = 1 + static_cast<std::int32_t>(source_.Below(0x7FFE));
      const std::int32_t exponent_dividend = exponent_divisor + result_exponent - bias -
                                             (exact_bits - 1) - dividend_shift + divisor_shift;
      if (exponent_dividend >= 1 && exponent_dividend <= 0x7FFE) {
        const ExtendedReal a = Field(negative_a, exponent_dividend, dividend << dividend_shift);
        const ExtendedReal b = Field(negative_b, exponent_divisor, divisor << divisor_shift);
        divide.Check(SoftwareDivide(a, b), HardwareDivide(a, b), a, b);
      }
    }

    // Sums: the smaller operand's last set bit one place below the larger
    // one's last bit makes the exact sum a tie (or, after a carry or a
    // cancellation, one of its neighbours).
    const std::int32_t distance = 1 + static_cast<std::int32_t>(source_.Below(64));
    const std::int32_t exponent_x = 1 + static_cast<std::int32_t>(source_.Below(0x7FFE));
    const std::int32_t exponent_y = exponent_x - distance;
    if (exponent_y >= 1) {
      const std::uint64_t low_bit = std::uint64_t{1} << (distance - 1);
      const std::uint64_t sy = (source_.Significand() | low_bit) & ~(low_bit - 1);
      const ExtendedReal x = source_.Normal(exponent_x);
      const ExtendedReal y = Field(negative_b, exponent_y, sy);
      subtract.Check(SoftwareSubtract(x, y), HardwareSubtract(x, y), x, y);
      subtract.Check(SoftwareSubtract(y, x), HardwareSubtract(y, x), y, x);
    }
  }
}

TEST_F(ExtendedArithmeticDifferentialTest, RoundingToIntegersAroundHalves) {
  Comparison integral("RoundToIntegral");
  Comparison int64("RoundToInt64");
  const std::int32_t bias = ExtendedReal::kExponentBias;
  for (int i = 0; i < kRandomCases; ++i) {
    // Exponents from well below one half up to beyond 2^64.
    const std::int32_t exponent = bias - 3 + static_cast<std::int32_t>(source_.Below(70));
    ExtendedReal x = source_.Normal(exponent);
    if (source_.Below(2) != 0 && exponent < bias + 63 && exponent >= bias - 1) {
      // An exact half: the bit worth 1/2 set, nothing below it, maybe nudged
      // by one unit either way.
      const auto half_bit = static_cast<unsigned>(bias + 62 - exponent);
      const std::uint64_t half = std::uint64_t{1} << half_bit;
      std::uint64_t significand = (x.Significand() | half) & ~(half - 1);
      if (half_bit < 63) significand |= ExtendedReal::kIntegerBit;
      significand += static_cast<std::uint64_t>(static_cast<std::int64_t>(source_.Below(3)) - 1);
      x = ExtendedReal::FromFields(x.SignBit(), x.BiasedExponent(), significand);
    }
    if (source_.Below(50) == 0) x = source_.Any();
    integral.Check(SoftwareRoundToIntegral(x), HardwareRoundToIntegral(x), x, x);
    int64.Check(SoftwareRoundToInt64(x), HardwareRoundToInt64(x), x, x);
  }
}

TEST_F(ExtendedArithmeticDifferentialTest, ConversionFromInt64IsTheHardwareOne) {
  int mismatches = 0;
  for (int i = 0; i < kRandomCases; ++i) {
    const std::uint64_t magnitude = source_.Bits() >> source_.Below(64);
    const auto signed_value =
        static_cast<std::int64_t>(source_.Below(2) != 0 ? magnitude : 0 - magnitude);
    if (ExtendedReal::FromInt64(signed_value) !=
        FromHardware(static_cast<long double>(signed_value))) {
      ++mismatches;
    }
  }
  EXPECT_EQ(ExtendedReal::FromInt64(INT64_MIN), FromHardware(static_cast<long double>(INT64_MIN)));
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace pidemo
