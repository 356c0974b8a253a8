// The Halton points, against their digits computed afresh.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/halton_sequence.h"
#include "runtime/halton_tables.h"
#include "tests/runtime/halton_reference.h"

namespace pidemo {
namespace {

TEST(HaltonPointsTest, FirstPointsAreTheMirroredDigitsScaled) {
  // Index 1..8: base 2 gives 1/2, 1/4, 3/4, 1/8, 5/8, 3/8, 7/8, 1/16;
  // base 3 gives 1/3, 2/3, 1/9, 4/9, 7/9, 2/9, 5/9, 8/9; times 47801,
  // rounded down.
  const std::vector<HaltonPoints::Point> expected = {
      {23900, 15933}, {11950, 31867}, {35850, 5311},  {5975, 21244},
      {29875, 37178}, {17925, 10622}, {41825, 26556}, {2987, 42489},
  };
  // With no second argument the sequence begins at index 1, so the point 0, 0 of index 0 is not
  // the first one returned.
  HaltonPoints halton(47801);
  for (const auto& point : expected) EXPECT_EQ(halton.Next(), point) << halton.Index();
}

TEST(HaltonPointsTest, AgreesWithTheDigitsComputedAfreshAtEveryIndex) {
  // Each fraction is below 1, so bound 1 must scale every point to 0, 0.
  for (const std::uint16_t bound : {std::uint16_t{47801}, std::uint16_t{65501}, std::uint16_t{1}}) {
    HaltonPoints halton(bound);
    // The run is long enough for carries through 20 binary digits (2^19 is 524288) and 13 ternary
    // ones (3^12 is 531441).
    for (std::uint64_t index = 1; index <= 600'000; ++index) {
      const HaltonPoints::Point point = halton.Next();
      // ASSERT ends the test at the first mismatch, where EXPECT could print hundreds of
      // thousands.
      ASSERT_EQ(point.X, testing::HaltonReference(index, 2, bound)) << index;
      ASSERT_EQ(point.Y, testing::HaltonReference(index, 3, bound)) << index;
    }
  }
}

TEST(HaltonPointsTest, StartsAfterAnyNumberOfPointsWhereTheSequenceIsThen) {
  // 6560 is 3^8 - 1 and the last value 3^37 - 1, so the next index turns a whole run of ternary 2s
  // into 0s and carries into a new digit.
  for (const std::uint64_t drawn :
       {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{2500},
        std::uint64_t{6560}, std::uint64_t{1'000'000'007},
        std::uint64_t{450'283'905'890'997'362}}) {
    HaltonPoints halton(47801, drawn);
    // The second constructor argument counts points already drawn, so the first Next gives index
    // drawn + 1.
    for (std::uint64_t index = drawn + 1; index <= drawn + 3; ++index) {
      const HaltonPoints::Point point = halton.Next();
      ASSERT_EQ(point.X, testing::HaltonReference(index, 2, 47801)) << index;
      ASSERT_EQ(point.Y, testing::HaltonReference(index, 3, 47801)) << index;
    }
  }
}

// The tables give the points of the sequence from any index on, across the
// places where the low digits in either base wrap (multiples of 2^16 and
// of 3^11, where the carry from the higher digits changes) and far out.
TEST(HaltonTablesTest, FillTheSequencesPointsFromAnyIndex) {
  struct Case {
    std::uint64_t first;
    std::size_t count;
  };
  constexpr std::uint64_t kTernary = HaltonTables::kTernaryBlock;
  // The stretches run across the wraps: the second starts 5 below 2^32 and goes on past 2^32 +
  // 65536, and the fourth passes 3^37 after one point.
  const Case cases[] = {
      {1, 600'000},
      {(std::uint64_t{1} << 32) - 5, 70'000},
      {kTernary * kTernary - 3, 10},
      {450'283'905'890'997'362, 200'000},
      {(std::uint64_t{1} << 48) * 3 - 100, 200},
  };
  for (const std::uint16_t bound :
       {std::uint16_t{47801}, std::uint16_t{65535}, std::uint16_t{1}, std::uint16_t{34801}}) {
    const HaltonTables& tables = HaltonTables::For(bound);
    for (const Case& c : cases) {
      std::vector<std::uint16_t> xs(c.count);
      std::vector<std::uint16_t> ys(c.count);
      // Unlike the constructor's count, the first argument is itself the index of the first point,
      // so slot k holds index first + k.
      tables.Fill(c.first, c.count, xs.data(), ys.data());
      for (std::size_t k = 0; k < c.count; ++k) {
        const std::uint64_t index = c.first + k;
        ASSERT_EQ(xs[k], testing::HaltonReference(index, 2, bound)) << bound << ", " << index;
        ASSERT_EQ(ys[k], testing::HaltonReference(index, 3, bound)) << bound << ", " << index;
      }
    }
  }
}

}  // namespace
}  // namespace pidemo
