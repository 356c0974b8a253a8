/*
 * Checks how an extended value becomes decimal text, and tests scaling by powers of ten on its own
 * further down. The text cases are tables of bit patterns run through ExpectAll, so the inputs do
 * not depend on how a decimal literal would be rounded. A value yields at most 18 significant
 * digits, and the rounding to the requested length works on those digits, not on the binary value.
 * Scaling results are compared bit for bit, because the order of the multiplications can show in
 * the last bit.
 */
#include "runtime/real_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/extended_arithmetic.h"
#include "runtime/ten_power_table.h"
#include "tests/runtime/extended_bits.h"

namespace pidemo {
namespace {

constexpr ExtendedReal kPi = Ext(0x4000, 0xC90FDAA22168C235);

struct Case {
  const char* what;
  ExtendedReal x;
  // Zero or more asks for fixed form with that many decimals; a negative code asks for scientific
  // form with that many significant digits. Both counts stop at 18.
  int precision_code;
  std::string expected;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the label tells which row
    // failed.
    EXPECT_EQ(RealText(c.x, c.precision_code).View(), c.expected) << c.what;
  }
}

TEST(RealTextTest, FixedFormRoundsHalfUpOnTheDigitString) {
  // The 2.675 row shows two roundings: the value is less than 10^-19 too small, so its 18 digits
  // read 2.67500000000000000, and the half then goes up to 2.68. The 56 characters of the longest
  // text are the sign, 36 integer digits, the point and 18 decimals.
  ExpectAll({
      {"pi: 18 significant digits, then a zero", kPi, 18, "3.141592653589793240"},
      {"decimals above 18 act as 18", kPi, 20, "3.141592653589793240"},
      {"0.125 with 2 decimals", Ext(0x3FFC, 0x8000000000000000), 2, "0.13"},
      {"the nearest value to 2.675 (just below it)", Ext(0x4000, 0xAB33333333333333), 2, "2.68"},
      {"9.999 carries into a new digit", Ext(0x4002, 0x9FFBE76C8B439581), 2, "10.00"},
      {"0.5 without decimals", Ext(0x3FFE, 0x8000000000000000), 0, "1"},
      {"2.5 without decimals", Ext(0x4000, 0xA000000000000000), 0, "3"},
      {"1234.5 without decimals", Ext(0x4009, 0x9A50000000000000), 0, "1235"},
      {"0.0001 is below the last decimal", Ext(0x3FF1, 0xD1B71758E219652C), 2, "0.00"},
      {"-0.0001 keeps its sign", Ext(0xBFF1, 0xD1B71758E219652C), 2, "-0.00"},
      {"0.006 rounds up to the last decimal", Ext(0x3FF7, 0xC49BA5E353F7CED9), 2, "0.01"},
      {"beyond 18 digits come zeros", Ext(0x4041, 0xD629D3F025E6CD87), 0, "123456789012345679000"},
      {"the longest fixed text, 56 characters", Ext(0xC076, 0xBE371E1EAC64A43B), 18,
       "-987654321987654321000000000000000000.000000000000000000"},
      {"zero", Ext(0x0000, 0), 3, "0.000"},
      {"-0", Ext(0x8000, 0), 1, "-0.0"},
      {"a denormal reads as zero", Ext(0x0000, 0x0000000012345678), 2, "0.00"},
      {"so does a pseudo-denormal", Ext(0x8000, 0x8000000000000000), 2, "-0.00"},
  });
}

TEST(RealTextTest, ScientificForm) {
  // The count includes the digit before the point, so -12 gives eleven decimals. With one digit,
  // 9.5 rounds to 10, which is written as 1 with the exponent raised to 1. Where the fixed form is
  // given up, the requested decimals are ignored and 18 significant digits appear.
  ExpectAll({
      {"12 digits", kPi, -12, " 3.14159265359E+0000"},
      {"beyond 18 digits acts as 18", kPi, -30, " 3.14159265358979324E+0000"},
      {"one digit has no point", Ext(0x4000, 0xC90FCF80DC33721D), -1, " 3E+0000"},
      {"one digit carries", Ext(0x4002, 0x9800000000000000), -1, " 1E+0001"},
      {"two digits", Ext(0x4000, 0xC90FCF80DC33721D), -2, " 3.1E+0000"},
      {"the exponent carries", Ext(0x4002, 0x9FFFFFFFFFF73433), -12, " 1.00000000000E+0001"},
      {"negative exponent", Ext(0xBFFC, 0x8000000000000000), -18, "-1.25000000000000000E-0001"},
      {"zero", Ext(0x0000, 0), -12, " 0.00000000000E+0000"},
      {"-0", Ext(0x8000, 0), -3, "-0.00E+0000"},
      {"from 10^36 on the fixed form is given up", Ext(0x4076, 0xC097CE7BC90715B3), 2,
       " 1.00000000000000000E+0036"},
      {"10^40 with 2 decimals", Ext(0x4083, 0xEB194F8E1AE525FD), 2, " 1.00000000000000000E+0040"},
      // 2^289 × 1.157...: the estimate with 19728 / 2^16 is one short here
      // (19729 would not be), and y / 10 gives the last digit 4 where scaling
      // by one power less would give 3.
      {"the digits after the division by ten", Ext(0x4120, 0x9413B446E6A16A3B), -18,
       " 1.15065808966195294E+0087"},
      {"the smallest normal", Ext(0x0001, 0x8000000000000000), -18, " 3.36210314311209351E-4932"},
      {"the largest finite", Ext(0x7FFE, 0xFFFFFFFFFFFFFFFF), 18, " 1.18973149535723176E+4932"},
      // 2^-16374: the exponent estimate is one too high this far down, and
      // the digits are normalised rather than led by a zero.
      {"a tiny value gets 18 significant digits", Ext(0x0009, 0x8000000000000000), -18,
       " 8.60698404636695938E-4930"},
  });
}

TEST(RealTextTest, InfinitiesAndNaNs) {
  // With exponent 7FFFh the upper 16 bits of the significand tell INF from NAN. An unnormal has an
  // ordinary exponent but a clear top bit and also gives NAN, while a clear top bit under exponent
  // 0 reads as zero in the fixed-form test.
  ExpectAll({
      {"infinity", Ext(0x7FFF, 0x8000000000000000), 2, "INF"},
      {"-infinity", Ext(0xFFFF, 0x8000000000000000), -12, "-INF"},
      {"top 16 bits 8000h with more below is still INF", Ext(0x7FFF, 0x8000000000000001), 2, "INF"},
      {"a quiet NaN", Ext(0x7FFF, 0xC000000000000000), 2, "NAN"},
      {"a negative NaN has no sign", Ext(0xFFFF, 0xC000000000000000), -12, "NAN"},
      {"a pseudo-infinity", Ext(0x7FFF, 0x0000000000000000), 2, "NAN"},
      {"an unnormal has no value", Ext(0x3FFF, 0x4000000000000000), 2, "NAN"},
  });
}

TEST(ScaleByPowerOfTenTest, PowersAreBuiltFromTheTableStepByStep) {
  struct ScaleCase {
    int n;
    ExtendedReal expected;
  };
  const ExtendedReal one = Ext(0x3FFF, 0x8000000000000000);
  // The lowest three bits of n select a small power and the higher bits select table entries, as
  // in 27 = 3 + 8 + 16. Entry 9 is 10^4096, since 8 << 9 = 4096.
  const std::vector<ScaleCase> cases = {
      {0, one},
      {7, Ext(0x4016, 0x9896800000000000)},   // 10^7, exact
      {27, Ext(0x4058, 0xCECB8F27F4200F3A)},  // 10^27 = 10^3 × 10^8 × 10^16, exact
      {-4, Ext(0x3FF1, 0xD1B71758E219652C)},  // one division: the nearest to 10^-4
      // 10^33 = 10^1 × 10^32: the table's 10^32 is rounded, and the product
      // is one unit above the nearest value to 10^33 (…305).
      {33, Ext(0x406C, 0xC5371912364CE306)},
      {4096, TenPowerTable[9]},
  };
  for (const ScaleCase& c : cases) {
    // A new environment for each row keeps flags raised by one scaling out of the next. The 10^-4
    // row is inexact and still returns, so this setting lets rounding pass.
    FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
    EXPECT_EQ(ScaleByPowerOfTen(one, c.n, env), c.expected) << "10^" << c.n;
  }
  // Beyond 4096 the value takes a step of 10^4096 on its own first:
  // (3 × 10^4096) × 10, not 3 × (10 × 10^4096), which differ in the last bit.
  const ExtendedReal three = Ext(0x4000, 0xC000000000000000);
  FloatingPointEnvironment env = FloatingPointEnvironment::ProgramSetting();
  EXPECT_EQ(ScaleByPowerOfTen(three, 4097, env), Ext(0x752A, 0xB81A4CE2617E8E21));
  EXPECT_EQ(ScaleByPowerOfTen(three, -4097, env), Ext(0x0AD6, 0xC83C6C24302B263E));
}

TEST(ScaleByPowerOfTenTest, RunsUnderTheCallersEnvironment) {
  const ExtendedReal largest = Ext(0x7FFE, 0xFFFFFFFFFFFFFFFF);
  // With exceptions masked, the overflow returns infinity and is recorded in the flags.
  FloatingPointEnvironment masked = FloatingPointEnvironment::AllMasked();
  EXPECT_EQ(ScaleByPowerOfTen(largest, 1, masked), Ext(0x7FFF, 0x8000000000000000));
  EXPECT_EQ(masked.Raised(), FloatingPointFlags::Overflow | FloatingPointFlags::Precision);

  // Here overflow is not masked, so the same scaling throws instead of returning.
  FloatingPointEnvironment program = FloatingPointEnvironment::ProgramSetting();
  EXPECT_THROW(ScaleByPowerOfTen(largest, 1, program), ProgramTermination);
}

}  // namespace
}  // namespace pidemo
