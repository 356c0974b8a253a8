/*
 * Checks the conversion between 80-bit extended values and 6-byte reals, and the widening of the
 * latter to a double. The six bytes hold the exponent first, then the fraction from its low byte
 * up, with the sign in the top bit of the last byte. The exponent fields differ by 3F7Eh, so 3FFFh
 * becomes 81h, and the leading 1 of the significand is not stored. Packing drops 24 bits and fails
 * on values that are too large; unpacking loses nothing.
 */
#include "runtime/real48.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runtime/extended_bits.h"

namespace pidemo {
namespace {

using Bytes = std::array<std::uint8_t, 6>;

struct PackCase {
  const char* what;
  ExtendedReal value;
  Bytes expected;
};

TEST(Real48Test, PackRoundsOnTheFirstDroppedBitAlone) {
  // Bit 23 is the first dropped bit. For 7856 / 2500 the dropped part D35A86h has it set, so BCh
  // becomes BDh; C9h loses its leading 1 and is stored as 49h.
  const std::vector<PackCase> cases = {
      {"1", Ext(0x3FFF, 0x8000000000000000), {0x81, 0, 0, 0, 0, 0}},
      {"-1", Ext(0xBFFF, 0x8000000000000000), {0x81, 0, 0, 0, 0, 0x80}},
      {"1 + 2^-40, halfway, rounds away from zero",
       Ext(0x3FFF, 0x8000000000800000),
       {0x81, 0x01, 0, 0, 0, 0}},
      {"-(1 + 2^-40) as well", Ext(0xBFFF, 0x8000000000800000), {0x81, 0x01, 0, 0, 0, 0x80}},
      {"1 + 2^-41 rounds down", Ext(0x3FFF, 0x8000000000400000), {0x81, 0, 0, 0, 0, 0}},
      {"just below halfway rounds down", Ext(0x3FFF, 0x80000000007FFFFF), {0x81, 0, 0, 0, 0, 0}},
      {"2 - 2^-41 carries to 2", Ext(0x3FFF, 0xFFFFFFFFFFC00000), {0x82, 0, 0, 0, 0, 0}},
      {"16", Ext(0x4003, 0x8000000000000000), {0x85, 0, 0, 0, 0, 0}},
      {"7856 / 2500", Ext(0x4000, 0xC91D14E3BCD35A86), {0x82, 0xBD, 0xE3, 0x14, 0x1D, 0x49}},
      {"2^-128, the smallest", Ext(0x3F7F, 0x8000000000000000), {0x01, 0, 0, 0, 0, 0}},
      {"2^-129 underflows to zero", Ext(0x3F7E, 0x8000000000000000), {0, 0, 0, 0, 0, 0}},
      {"just below 2^-128 is zero, not rounded up",
       Ext(0x3F7E, 0xFFFFFFFFFFFFFFFF),
       {0, 0, 0, 0, 0, 0}},
      {"-0 is zero without a sign", Ext(0x8000, 0), {0, 0, 0, 0, 0, 0}},
      {"a denormal is zero", Ext(0x8000, 0x4000000000000000), {0, 0, 0, 0, 0, 0}},
      {"the largest, 2^127 - 2^87",
       Ext(0x407D, 0xFFFFFFFFFF000000),
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const PackCase& c : cases) EXPECT_EQ(PackReal48(c.value).Bytes, c.expected) << c.what;
}

TEST(Real48Test, PackOfTwoToThe127OrMoreIsRunTimeError205) {
  // The upper limit applies after rounding: in the third value the carry lifts the exponent from
  // 407Dh to 407Eh, which would need 100h in a single byte.
  const std::vector<ExtendedReal> too_large = {
      Ext(0x407E, 0x8000000000000000),  // 2^127
      Ext(0xC07E, 0x8000000000000000),  // -2^127
      Ext(0x407D, 0xFFFFFFFFFF800000),  // 2^127 - 2^86, which rounds up to 2^127
      Ext(0x7FFE, 0xFFFFFFFFFFFFFFFF), Ext(0x7FFF, 0x8000000000000000),  // infinity
      Ext(0xFFFF, 0xC000000000000000),                                   // NaN
  };
  for (const ExtendedReal value : too_large) {
    // Catching by hand, unlike EXPECT_THROW, lets the exit status and the first 20 characters of
    // the message be compared.
    try {
      PackReal48(value);
      ADD_FAILURE() << ::testing::PrintToString(value) << " packed";
    } catch (const ProgramTermination& termination) {
      EXPECT_EQ(termination.ExitStatus(), 205);
      EXPECT_EQ(termination.Message().substr(0, 20), "Runtime error 205 at");
    }
  }
}

TEST(Real48Test, UnpackIsExactAndHasNoNegativeZero) {
  EXPECT_EQ(UnpackReal48({{0x82, 0xBD, 0xE3, 0x14, 0x1D, 0x49}}), Ext(0x4000, 0xC91D14E3BD000000));
  EXPECT_EQ(UnpackReal48({{0x01, 0, 0, 0, 0, 0x80}}), Ext(0xBF7F, 0x8000000000000000));
  EXPECT_EQ(UnpackReal48({{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}), Ext(0x407D, 0xFFFFFFFFFF000000));
  // An exponent byte of 0 means zero whatever the other bytes hold, so the set sign bit is lost.
  EXPECT_EQ(UnpackReal48({{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}), Ext(0x0000, 0));
}

TEST(Real48Test, EveryExponentAndSignSurvivesARoundTrip) {
  // Exponent 0 is left out because it unpacks to zero, and the other bytes could not come back.
  for (unsigned exponent = 1; exponent <= 255; ++exponent) {
    for (const std::uint8_t top : {std::uint8_t{0x00}, std::uint8_t{0x5A}, std::uint8_t{0xFF}}) {
      const Real48 real{{static_cast<std::uint8_t>(exponent), 0x01, 0x23, 0x45, 0x67, top}};
      EXPECT_EQ(PackReal48(UnpackReal48(real)), real) << exponent;
    }
  }
}

TEST(Real48Test, WidensExactlyToADouble) {
  // A double has 53 significand bits against 40 here and a wider exponent range, so exact
  // comparison is right.
  EXPECT_EQ(Real48ToDouble({{0x82, 0xBD, 0xE3, 0x14, 0x1D, 0x49}}),
            3.14240000000063446350395679473876953125);
  EXPECT_EQ(Real48ToDouble({{0x01, 0, 0, 0, 0, 0x80}}), -0x1p-128);
  EXPECT_EQ(Real48ToDouble({{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}), 0x1.fffffffffep126);
  EXPECT_EQ(Real48ToDouble({{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}), 0.0);
}

}  // namespace
}  // namespace pidemo
