/*
 * Recomputes powers of ten as exact integers, rounds them to 64 significant bits and compares the
 * result with the table. BigInteger gives access to single bits and Nearest does the rounding from
 * them. One running power serves the whole table, multiplied by ten until it reaches the next
 * entry's exponent.
 */
#include "runtime/ten_power_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "tests/runtime/extended_bits.h"

namespace pidemo {
namespace {

// A non-negative integer as base-2^32 limbs, least significant first; just
// enough to hold 10^4096 (13607 bits) and read its top bits.
class BigInteger {
 public:
  explicit BigInteger(std::uint32_t value) : limbs_{value} {}

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      // The largest case, (2^32 - 1)^2 + (2^32 - 1), still fits in 64 bits.
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    // Appending just a nonzero carry keeps the top limb nonzero, which BitLength relies on.
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  int BitLength() const {
    const std::uint32_t top = limbs_.back();
    return static_cast<int>(32 * (limbs_.size() - 1)) + 32 - std::countl_zero(top);
  }

  bool Bit(int index) const {
    // Short numbers run out of bits: 10^8 has 27, so Nearest asks for the lower places of its
    // significand at negative indexes, which read as 0.
    if (index < 0) return false;
    const auto i = static_cast<std::size_t>(index);
    return ((limbs_[i / 32] >> (i % 32)) & 1) != 0;
  }

  bool AnyBitBelow(int index) const {
    for (int i = 0; i < index; ++i) {
      if (Bit(i)) return true;
    }
    return false;
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// The extended value nearest to an integer, ties to even, from its bits.
ExtendedReal Nearest(const BigInteger& n) {
  const int length = n.BitLength();
  std::uint64_t significand = 0;
  for (int i = 0; i < 64; ++i) significand = significand << 1 | (n.Bit(length - 1 - i) ? 1 : 0);
  const int round_bit = length - 65;
  auto exponent = static_cast<std::uint16_t>(ExtendedReal::kExponentBias + length - 1);
  if (n.Bit(round_bit) && (n.AnyBitBelow(round_bit) || (significand & 1) != 0)) {
    // All ones plus one wraps to 0, standing for 2^64: the significand restarts at its top bit and
    // the exponent grows by one.
    if (++significand == 0) {
      significand = ExtendedReal::kIntegerBit;
      ++exponent;
    }
  }
  return ExtendedReal::FromFields(false, exponent, significand);
}

TEST(TenPowerTableTest, EachEntryIsTheNearestExtendedValue) {
  BigInteger power(1);
  int decimal_exponent = 0;
  for (std::size_t k = 0; k < TenPowerTable.size(); ++k) {
    // Entry k is 10^(8 << k), so going from 10^8 to 10^16 takes 8 more multiplications.
    for (; decimal_exponent < 8 << k; ++decimal_exponent) power.MultiplyBy(10);
    EXPECT_EQ(TenPowerTable[k], Nearest(power)) << "10^" << decimal_exponent;
  }
}

TEST(TenPowerTableTest, SmallPowersAndTheDecadeBoundsAreExact) {
  std::int64_t power = 1;
  for (const std::int64_t entry : kSmallTenPowers) {
    EXPECT_EQ(entry, power);
    power *= 10;
  }
  // These three integers are below 2^64, so they fit the significand without rounding.
  EXPECT_EQ(kTen, Ext(0x4002, 0xA000000000000000));
  EXPECT_EQ(kTenToThe17, Ext(0x4037, 0xB1A2BC2EC5000000));
  EXPECT_EQ(kTenToThe18, Ext(0x403A, 0xDE0B6B3A76400000));
}

}  // namespace
}  // namespace pidemo
