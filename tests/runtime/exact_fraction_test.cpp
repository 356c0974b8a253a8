/*
 * Checks that fractions of 64-bit integers are reduced to lowest terms and written as decimals
 * with exact rounding, at lengths a double could not carry.
 */
#include "runtime/exact_fraction.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace pidemo {
namespace {

TEST(ExactFractionTest, KeepsLowestTerms) {
  EXPECT_EQ(ExactFraction::Reduced(6, 4), (ExactFraction{3, 2}));
  EXPECT_EQ(ExactFraction::Reduced(0, 7), (ExactFraction{0, 1}));
  // 16 × 312919678 is 2^5 × 156459839 with the second factor odd, so 2^5 cancels and 2^31 becomes
  // 2^26.
  EXPECT_EQ(ExactFraction::Reduced(16 * 312919678ULL, 1ULL << 31),
            (ExactFraction{156459839, 1ULL << 26}));
}

TEST(ExactFractionTest, DecimalTextRoundsHalvesAwayFromZero) {
  struct Case {
    std::uint64_t numerator, denominator;
    int decimals;
    const char* text;
  };
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // Rounding can carry into the whole part: 0.999 at two decimals is 1.00. For kMax / (kMax − 1),
  // long division reaches 10^20 at the twentieth decimal, past 64 bits.
  const Case cases[] = {
      {2, 3, 4, "0.6667"},
      {1, 3, 4, "0.3333"},
      {1, 8, 2, "0.13"},   // exactly halfway
      {1, 8, 3, "0.125"},  // exact
      {999, 1000, 2, "1.00"},
      {9999, 10, 0, "1000"},
      {1, 2, 0, "1"},
      {5, 1, 0, "5"},
      {0, 1, 3, "0.000"},
      {kMax, 1, 1, "18446744073709551615.0"},
      {kMax, kMax - 1, 20, "1.00000000000000000005"},
      {156459839, 1ULL << 26, 15, "2.331433281302452"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecimalText({c.numerator, c.denominator}, c.decimals), c.text)
        << c.numerator << "/" << c.denominator;
  }
}

}  // namespace
}  // namespace pidemo
