/*
 * Checks the ten-byte extended real bit by bit: its layout in memory, the sorting of bit patterns
 * into kinds, and the pattern an integer converts to. Values are built with Ext from their raw
 * fields, so an expectation fixes the whole encoding and not just the number. Equality compares
 * bits, which lets even a NaN pattern be matched with EXPECT_EQ.
 */
#include "runtime/extended_real.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/runtime/extended_bits.h"

namespace pidemo {
namespace {

using Kind = ExtendedReal::Kind;
using Bytes = std::array<std::uint8_t, 10>;

TEST(ExtendedRealTest, TenBytesLeastSignificantFirstWithTheSignOnTop) {
  const ExtendedReal pi = Ext(0x4000, 0xC90FDAA22168C235);
  const Bytes pi_bytes = {0x35, 0xC2, 0x68, 0x21, 0xA2, 0xDA, 0x0F, 0xC9, 0x00, 0x40};
  EXPECT_EQ(pi.ToBytes(), pi_bytes);
  EXPECT_EQ(ExtendedReal::FromBytes(pi_bytes), pi);

  // The last two bytes form the word 0xBFFF, low byte first. Its top bit is the sign, so
  // BiasedExponent must strip that and give 0x3FFF.
  const Bytes minus_one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF};
  EXPECT_EQ(ExtendedReal::FromBytes(minus_one), Ext(0xBFFF, 0x8000000000000000));
  EXPECT_TRUE(ExtendedReal::FromBytes(minus_one).SignBit());
  EXPECT_EQ(ExtendedReal::FromBytes(minus_one).BiasedExponent(), 0x3FFF);
}

TEST(ExtendedRealTest, EveryEncodingHasAKind) {
  struct Case {
    ExtendedReal x;
    Kind kind;
  };
  // Under exponent 0x7FFF with bit 63 set, a zero remainder means infinity; otherwise bit 62
  // separates quiet NaNs (0xC000...) from signaling ones (0xBFFF...).
  const std::vector<Case> cases = {
      {Ext(0x0000, 0), Kind::Zero},
      {Ext(0x8000, 0), Kind::Zero},
      {Ext(0x0000, 1), Kind::Denormal},
      {Ext(0x8000, 0x8000000000000000), Kind::Denormal},  // pseudo-denormal
      {Ext(0x0001, 0x8000000000000000), Kind::Normal},
      {Ext(0xFFFE, 0xFFFFFFFFFFFFFFFF), Kind::Normal},
      {Ext(0x3FFF, 0x7FFFFFFFFFFFFFFF), Kind::Unsupported},  // unnormal
      {Ext(0x7FFF, 0x8000000000000000), Kind::Infinity},
      {Ext(0xFFFF, 0x8000000000000000), Kind::Infinity},
      {Ext(0x7FFF, 0xC000000000000000), Kind::QuietNaN},
      {Ext(0xFFFF, 0xFFFFFFFFFFFFFFFF), Kind::QuietNaN},
      {Ext(0x7FFF, 0x8000000000000001), Kind::SignalingNaN},
      {Ext(0x7FFF, 0xBFFFFFFFFFFFFFFF), Kind::SignalingNaN},
      {Ext(0x7FFF, 0x0000000000000000), Kind::Unsupported},  // pseudo-infinity
      {Ext(0x7FFF, 0x4000000000000000), Kind::Unsupported},  // pseudo-NaN
  };
  for (const Case& c : cases) EXPECT_EQ(c.x.Classify(), c.kind) << ::testing::PrintToString(c.x);
}

TEST(ExtendedRealTest, EveryInt64ConvertsExactly) {
  struct Case {
    std::int64_t value;
    ExtendedReal expected;
  };
  // The exponent is 0x3FFF plus the position of the magnitude's top bit: 2500 is 0x9C4, top bit
  // 11, so 0x400A, with the digits shifted up to bit 63. The minimum's magnitude, 2^63, does not
  // fit in int64_t.
  const std::vector<Case> cases = {
      {0, Ext(0x0000, 0)},
      {1, Ext(0x3FFF, 0x8000000000000000)},
      {-3, Ext(0xC000, 0xC000000000000000)},
      {2500, Ext(0x400A, 0x9C40000000000000)},
      {std::numeric_limits<std::int64_t>::max(), Ext(0x403D, 0xFFFFFFFFFFFFFFFE)},
      {std::numeric_limits<std::int64_t>::min(), Ext(0xC03E, 0x8000000000000000)},
      {-std::numeric_limits<std::int64_t>::max(), Ext(0xC03D, 0xFFFFFFFFFFFFFFFE)},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtendedReal::FromInt64(c.value), c.expected) << c.value;
}

TEST(ExtendedRealTest, NamedValues) {
  EXPECT_EQ(ExtendedReal(), Ext(0x0000, 0));
  EXPECT_EQ(ExtendedReal::Indefinite(), Ext(0xFFFF, 0xC000000000000000));
  EXPECT_EQ(ExtendedReal::Infinity(true), Ext(0xFFFF, 0x8000000000000000));
  EXPECT_EQ(Ext(0x3FFF, 0x8000000000000000).WithSign(true), Ext(0xBFFF, 0x8000000000000000));
  EXPECT_NE(Ext(0x0000, 0), Ext(0x8000, 0)) << "== compares bits; -0 is not +0";
}

}  // namespace
}  // namespace pidemo
